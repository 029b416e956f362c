#pragma once
// Texts that every convertor shares: numbers in a base, base words and the
// wording of a bounded quantity in describe texts.
#include <stdint.h>

#include "foundation/string.h"

// Lower-case hexadecimal without prefix for base 16, unsigned decimal for
// every other base.
string number2string(unsigned int value, unsigned int base);
string integer2string(int value);
// "decimal", "hexadecimal", "binary", else the base and " base".
string baseName(unsigned int base);

// The noun alone, "<noun> greater than <lower - 1>" or "<noun> in range
// [<lower>;<upper>]". Bounds print as signed 32-bit numbers, as the describe
// texts always have, so an unsigned bound above 2147483647 shows negative.
string describeBounded(const string& noun, uint32_t lower, uint32_t upper, uint32_t noLower, uint32_t noUpper);
// The same with 64-bit signed printing.
string describeBounded64(const string& noun, uint64_t lower, uint64_t upper);
