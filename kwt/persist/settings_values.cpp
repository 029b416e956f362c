/*
 * Turns numbers, flags, arrays and rectangles into byte strings and back. Multi-byte values go out
 * through append16 and come in through byteAt, so the layout does not depend on the machine's byte
 * order. Readers of fixed-size values check the exact length before they index; readers of arrays
 * take any length and replace what out held.
 */
#include "kwt/persist/settings_values.h"

#include <stdint.h>

namespace {

// Without the cast a signed char of 0xFF would widen to 0xFFFFFFFF and spoil the bytes it is
// combined with.
unsigned int byteAt(const string& s, uint32_t i) { return (unsigned char)s[i]; }

void append16(string& out, unsigned int v)
{
    out += (char)(v & 0xFF);
    out += (char)((v >> 8) & 0xFF);
}

} // namespace

string packData(unsigned int value)
{
    string out;
    // Low half first: 0x12345678 becomes 78 56 34 12.
    append16(out, value & 0xFFFF);
    append16(out, value >> 16);
    return out;
}

string packData(const string& value) { return value; }

bool unpackData(string* value, string& out)
{
    if (!value)
        return false;
    if (value != &out)
        out = *value;
    return true;
}

// The length is given because "\x00" alone would read as an empty C string.
string packBool(bool value) { return string(value ? "\x01" : "\x00", 1); }

bool getBool(string* value, bool* out)
{
    if (!value || value->length() != 1)
        return false;
    *out = (*value)[0] != 0;
    return true;
}

bool getU32(string* value, unsigned int* out)
{
    if (!value || value->length() != 4)
        return false;
    *out = byteAt(*value, 0) | (byteAt(*value, 1) << 8) | (byteAt(*value, 2) << 16) | (byteAt(*value, 3) << 24);
    return true;
}

string packArray16(const vector<unsigned int>& values)
{
    string out;
    for (uint32_t i = 0; i < values.size(); ++i)
        append16(out, values[i] & 0xFFFF);
    return out;
}

string packArray8(const vector<unsigned int>& values)
{
    string out;
    for (uint32_t i = 0; i < values.size(); ++i)
        out += (char)(values[i] & 0xFF);
    return out;
}

bool unpackArray16(string* value, vector<unsigned int>& out)
{
    if (!value)
        return false;
    out.clear();
    for (uint32_t i = 0; i + 1 < value->length(); i += 2)
        out.add(byteAt(*value, i) | (byteAt(*value, i + 1) << 8));
    return true;
}

bool unpackArray8(string* value, vector<unsigned int>& out)
{
    if (!value)
        return false;
    out.clear();
    for (uint32_t i = 0; i < value->length(); ++i)
        out.add(byteAt(*value, i));
    return true;
}

string packRect(const Rect& rect)
{
    string out;
    // The mask keeps 16 bits, so -5 is stored as FB FF and only -32768 to 32767 survive a round
    // trip.
    append16(out, (unsigned int)rect.left & 0xFFFF);
    append16(out, (unsigned int)rect.top & 0xFFFF);
    append16(out, (unsigned int)rect.right & 0xFFFF);
    append16(out, (unsigned int)rect.bottom & 0xFFFF);
    return out;
}

bool unpackRect(const string* value, Rect& out)
{
    if (!value || value->length() != 8)
        return false;
    int32_t c[4];
    // Going through int16_t restores the sign: FB FF gives 0xFFFB, then -5.
    for (uint32_t i = 0; i < 4; ++i)
        c[i] = (int16_t)(uint16_t)(byteAt(*value, 2 * i) | (byteAt(*value, 2 * i + 1) << 8));
    out = Rect(c[0], c[1], c[2], c[3]);
    return true;
}
