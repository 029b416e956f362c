#pragma once
// The number readers of the convertors, with one behaviour in every build:
// the rules of the 32-bit Windows runtime's strtoul family, over counted
// texts that may hold NUL. Leading blanks (space, \t, \n, \v, \f, \r) and one
// sign are skipped; base 0 picks 16 for "0x", 8 for a leading 0, else 10;
// base 16 also takes a "0x" prefix. With no digit the end is the start of the
// text, also after "0x" alone. Each reader writes its end position (the index
// of the first byte not used) and never looks at or beyond text + length.
#include <stdint.h>

#include "foundation/string.h"

// The magnitude read, wrapped to nothing: overflow says it passed 64 bits.
struct NumberScan {
    uint64_t magnitude;
    uint32_t end;
    bool digits;
    bool negative;
    bool overflow;
};

NumberScan scanNumber(const char* text, uint32_t length, uint32_t base);

// strtoul: above 0xFFFFFFFF clamps to it; a "-" negates in 32 bits.
uint32_t readStrtoul(const char* text, uint32_t length, uint32_t base, uint32_t* end);
// strtoull: the same in 64 bits.
uint64_t readStrtoull(const char* text, uint32_t length, uint32_t base, uint32_t* end);
// strtol and strtoll: clamp to the signed range.
int32_t readStrtol(const char* text, uint32_t length, uint32_t base, uint32_t* end);
int64_t readStrtoll(const char* text, uint32_t length, uint32_t base, uint32_t* end);

// Whole-text forms: true when the reader used the text up to its length (the
// empty text reads as 0, as the runtime reads it).
bool readWholeU64(const string& text, uint32_t base, uint64_t* value);
bool readWholeI64(const string& text, int64_t* value);

// Decimal digits only, at least one, up to 18446744073709551615; a longer
// number fails instead of wrapping.
bool readDigits64(const char* text, uint32_t length, uint64_t* value);

inline bool isBlankChar(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool isDigitChar(char c) { return c >= '0' && c <= '9'; }
// ASCII lower case of one byte; other bytes stay.
inline char lowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// The unit reading: an unsigned decimal number of at most 32 bits, then
// nothing, or one "k"/"K" (x1000, number below 4294968) or "m"/"M"
// (x1000000, number at most 4294). The empty text reads as 0.
bool readUnitText(const char* text, uint32_t length, uint32_t* value);
// The 64-bit unit reading: digits, optionally ended by k, m or g in either
// case (x1000, x1000000, x1000000000, wrapping in 64 bits). Empty fails.
bool readBigUnitText(const char* text, uint32_t length, uint64_t* value);
// The decimal reading with a scale: a signed integer times the scale, then
// optionally "." and fraction digits while the scale allows them (digits past
// its precision are ignored). "1.5" with scale 100 reads 150; the empty text
// reads 0. Works in 32 bits, wrapping unsigned. A scale of 0 counts as 1.
bool readScaledDecimal(const char* text, uint32_t length, uint32_t scale, int32_t* value);
