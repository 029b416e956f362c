#pragma once
// The orders and groups of the text convertors, none of which allocates.
#include <stdint.h>

#include "foundation/string.h"
#include "views/version_word.h"

// Digit runs that start with 1 to 9 at the same place in both texts compare
// as numbers (ether2 < ether10); everything else in string order. A run that
// reads as 0xFFFFFFFF (an overflow or that very number) falls back to string
// order on the whole texts.
bool naturalLess(textref a, textref b);

// major << 24 | minor << 16 | kind letter << 8 | low part, or 0 for a text
// that is no version ("6.41rc1", "6.40.1", "6.41test").
inline uint32_t versionNumber(textref text);
// The same for every text, one byte at a time.
uint32_t versionNumberByBytes(textref text);

// Both texts addresses that differ: the smaller 16 bytes; else string order.
bool addressLess(textref a, textref b);
// 0 for the empty text, the /24 (IPv4) or /32 (IPv6) network as stored for
// an address or an address with a port, else the first letter in upper case.
uint32_t addressCategory(textref text);
string addressCategoryName(textref text);

// The first character, a to z in upper case, or 0 for the empty text.
uint32_t firstLetterCategory(textref text);
string firstLetterName(textref text);

inline uint32_t versionNumber(textref text)
{
    uint32_t number;
    return versionNumberOfWord(text.data(), text.length(), number) ? number : versionNumberByBytes(text);
}
