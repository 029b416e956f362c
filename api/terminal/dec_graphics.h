#pragma once
// The DEC special graphics set: what a byte 0x60-0x7F shows as while the
// active G set is graphics. Bytes below 0x60 show as themselves.
#include <stdint.h>

uint16_t decGraphicsCharacter(unsigned char byte);

// The ASCII stand-in of a character for plain 8-bit text: the character
// itself below 0x100, the nearest of - | + for line drawing, '?' otherwise.
char asciiStandIn(uint16_t character);
