#pragma once
#include <stdint.h>

// The value of each byte as a hexadecimal digit of either case, -1 for
// every other byte.
extern const int8_t HEX_DIGIT_VALUES[256];

// The value of a hexadecimal digit of either case, or -1 for any other char.
// One load, no branch on the byte: descriptors hold their field ids and
// addresses as hexadecimal texts, tens of thousands of digits a load.
inline int hexDigit(char c) { return HEX_DIGIT_VALUES[static_cast<unsigned char>(c)]; }
