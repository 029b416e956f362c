#pragma once
// The byte forms of values kept in settings messages.
#include "foundation/geometry.h"
#include "foundation/string.h"
#include "foundation/vector.h"

// A u32 as 4 bytes, little-endian.
string packData(unsigned int value);
// A bool as 1 byte, 1 or 0 (getBool reads it).
string packBool(bool value);
string packData(const string& value);
// False when the value is missing; else copies it into out.
bool unpackData(string* value, string& out);
// False (out unchanged) unless the value is exactly 1 byte.
bool getBool(string* value, bool* out);
// False (out unchanged) unless the value is exactly 4 bytes.
bool getU32(string* value, unsigned int* out);
// The low 16 bits of each element, little-endian / the low 8 bits.
string packArray16(const vector<unsigned int>& values);
string packArray8(const vector<unsigned int>& values);
// False when missing; else one element per complete pair / per byte.
bool unpackArray16(string* value, vector<unsigned int>& out);
bool unpackArray8(string* value, vector<unsigned int>& out);
// Left, top, right, bottom as 16-bit little-endian values.
string packRect(const Rect& rect);
// False unless the value is exactly 8 bytes; coordinates are sign-extended.
[[nodiscard]] bool unpackRect(const string* value, Rect& out);
