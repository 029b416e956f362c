#include "api/terminal/dec_graphics.h"

const uint16_t DEC_GRAPHICS_SET[32] = {
    0x2666, 0x2592, 'H',    'F',    'C',    'L',    0x00B0, 0x00B1, // ` a b c d e f g
    'N',    'V',    0x2518, 0x2510, 0x250C, 0x2514, 0x253C, 0x00AF, // h i j k l m n o
    0x00AF, 0x2500, '_',    '_',    0x251C, 0x2524, 0x2534, 0x252C, // p q r s t u v w
    0x2502, 0x2264, 0x2265, 0x00B6, 0x2260, 0x00A3, 0x2219, ' ',    // x y z { | } ~ DEL
};

char asciiStandIn(uint16_t character)
{
    if (character < 0x100)
        return static_cast<char>(character);
    switch (character) {
    case 0x2500: return '-';
    case 0x2502: return '|';
    case 0x2518:
    case 0x2510:
    case 0x250C:
    case 0x2514:
    case 0x253C:
    case 0x251C:
    case 0x2524:
    case 0x2534:
    case 0x252C: return '+';
    case 0x2592: return '#';
    case 0x2666: return '*';
    case 0x2264: return '<';
    case 0x2265: return '>';
    case 0x2260: return '#';
    case 0x2219: return '.';
    default: return '?';
    }
}
