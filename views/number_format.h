#pragma once
// The number texts of the convertors, written without the C library's printf
// family so that every build prints the same bytes.
#include <stdint.h>

#include "foundation/string.h"

// Decimal digits of an unsigned number, at least minDigits of them
// (zero-padded, as "%0*u" and "%2.2d" pad).
void appendDecimal(string& out, uint64_t value, uint32_t minDigits = 1);

// Writers of a text made of several pieces in one buffer, back to front, so
// that the text is made in one block: each writes its piece just before
// `end` and answers where the piece starts. A decimal takes at most
// DECIMAL_ROOM characters (20 digits, padding up to that), a one-decimal
// text ONE_DECIMAL_ROOM.
const uint32_t DECIMAL_ROOM = 24;
const uint32_t ONE_DECIMAL_ROOM = DECIMAL_ROOM + 2;
char* decimalBefore(char* end, uint64_t value, uint32_t minDigits = 1);
char* oneDecimalBefore(char* end, uint64_t value, uint32_t shift);
// "%d" / "%lld": a "-" and the magnitude.
void appendSigned(string& out, int64_t value);
// "%x": lower-case hexadecimal without prefix.
void appendHex(string& out, uint64_t value);

string decimalText(uint64_t value);
string signedText(int64_t value);

// "%.1f" of value / 2^shift, the exact half rounded up.
void appendOneDecimal(string& out, uint64_t value, uint32_t shift);

// The number of digits of the whole part of log10(scale): 0 for 1 to 9, 1 for
// 10 to 99 and so on; the width of the fraction of a fixed-point text.
uint32_t fractionDigits(uint32_t scale);
