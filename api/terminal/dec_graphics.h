#pragma once
// The DEC special graphics set: what a byte 0x60-0x7F shows as while the
// active G set is graphics. Bytes below 0x60 show as themselves.
#include <stdint.h>

// 0x60-0x7F in order.
extern const uint16_t DEC_GRAPHICS_SET[32];

// Inline: the screen calls it for every byte of line drawing.
inline uint16_t decGraphicsCharacter(unsigned char byte)
{
    return byte < 0x60 || byte > 0x7F ? byte : DEC_GRAPHICS_SET[byte - 0x60];
}

// The ASCII stand-in of a character for plain 8-bit text: the character
// itself below 0x100, the nearest of - | + for line drawing, '?' otherwise.
char asciiStandIn(uint16_t character);
