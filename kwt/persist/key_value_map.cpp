/*
 * Looks up typed values in a map of byte strings and writes the map out as length-prefixed
 * records. Lookups fall back to the caller's default, while writing carries on past a failed piece
 * after reporting it, and leaves out records whose lengths do not fit their fields.
 */
#include "kwt/persist/key_value_map.h"

#include <stdint.h>
#include <string.h>

#include "foundation/platform.h"
#include "net/crypto/file_writer.h"

namespace {

void report(const char* line) { platformWrite(PLATFORM_STDOUT, line, (uint32_t)strlen(line)); }

// The writer refuses empty pieces; an empty key or value has nothing to
// write and is not a failure.
bool writePiece(FileWriter& writer, const void* data, uint32_t length)
{
    return length == 0 || writer.write(data, length);
}

} // namespace

string KeyValueMap::getString(const string& key, const string& fallback) const
{
    const string* value = values.find(key);
    return value ? *value : fallback;
}

bool KeyValueMap::getBool(const string& key, bool fallback) const
{
    const string* value = values.find(key);
    if (!value || value->length() != 1)
        return fallback;
    // The byte itself is tested, not its meaning as text: the character "0" is a nonzero byte and
    // gives true.
    return (*value)[0] != 0;
}

unsigned int KeyValueMap::write(FileWriter& writer) const
{
    uint32_t total = 0;
    for (StringMap::iterator it = values.begin(); it != values.end(); ++it) {
        const uint32_t keyLen = it->key.length(), valueLen = it->value.length();
        // Counts the key length byte, the key and the value, but not its own two bytes: a 4-byte
        // key with a 3-byte value gives 8 and takes 10 bytes in the file. It is at least 1, so a
        // zero length can serve as the terminator.
        const uint32_t len = keyLen + valueLen + 1;
        if (keyLen > 255 || len > 0xFFFF)
            continue; // its lengths would wrap and spoil the rest of the file
        const unsigned char header[2] = {(unsigned char)len, (unsigned char)(len >> 8)};
        const unsigned char keyLength = (unsigned char)keyLen;
        if (!writePiece(writer, header, 2))
            report("ERROR: could not write msg header\n");
        if (!writePiece(writer, &keyLength, 1))
            report("ERROR: could not write keyLen\n");
        if (!writePiece(writer, it->key.data(), keyLen))
            report("ERROR: could not write msg key\n");
        if (!writePiece(writer, it->value.data(), valueLen))
            report("ERROR: could not write msg value\n");
        total += len + 2;
    }
    const unsigned char terminator[2] = {0, 0};
    writePiece(writer, terminator, 2);
    return total + 2;
}
