#pragma once
// Counted descriptors of member values: the size of a value inside a record
// and its conversion to a byte string and back. Built-in types live for the
// whole run; composite types live while a member holds them.
#include <stdint.h>

#include "foundation/string.h"

struct member_type {
    uint32_t refs;
    uint32_t size;
    // Sets the value from a byte string (a string used as a byte container).
    void (*fromBytes)(member_type* type, void* value, const string& bytes);
    string (*toBytes)(member_type* type, const void* value);
    // Called when refs drops to 0; null for static types.
    void (*dispose)(member_type* type);
};

// Two u32 numbers, first then second.
struct NumberPair {
    uint32_t first;
    uint32_t second;
};

// One generic type per size, made on first use and kept.
member_type* mbr_type_generic(uint32_t n);

extern member_type mbr_type_string;
extern member_type mbr_type_Raw;
extern member_type mbr_type_Array;
extern member_type mbr_type_BigArray;
extern member_type mbr_type_NumberPair;

void addTypeRef(member_type* type);
void releaseType(member_type* type);

// The pair framing of two byte strings: a 2-byte little-endian length of a,
// then a, then b.
string framePair(const string& a, const string& b);
// Splits a framed byte string; when the length prefix is missing or runs past
// the end, a is the whole string and b is empty. Two bytes of length 0 are
// two empty parts, so a pair of empty values reads back as it was written.
void splitPair(const string& s, string& a, string& b);
