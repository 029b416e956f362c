/*
 * Keeps settings in one ordered map and converts it to and from two byte forms, one for memory
 * buffers and one for files. Both put a one-byte length before the key. The buffer form stores the
 * value's length high byte first and ends with the buffer, while the file form stores the whole
 * record's length low byte first and ends with a zero length. The readers differ on duplicates:
 * unpack replaces a value already present, read keeps it.
 */
#include "kwt/persist/settings_message.h"

#include <stddef.h>
#include <stdint.h>

#include "foundation/maps.h"

namespace {

// The longest key and record the 8- and 16-bit lengths of the forms can carry.
const uint32_t MAX_KEY = 255;
// Limits the key length byte, key and value together, so with a 255-byte key a value can have at
// most 65279 bytes in a file, whereas the buffer form limits the value alone.
const uint32_t MAX_FILE_RECORD = 0xFFFF;
const uint32_t MAX_BUFFER_VALUE = 0xFFFF;

// Zero bytes count as success without touching the file, so empty keys and values need no special
// case.
bool writeBytes(FILE* file, const void* data, uint32_t n) { return n == 0 || fwrite(data, 1, n, file) == n; }

bool readBytes(FILE* file, void* data, uint32_t n) { return n == 0 || fread(data, 1, n, file) == n; }

class SettingsMessage : public IMessage {
public:
    void add(const string& key, const string& value) override
    {
        if (!entries.find(key))
            entries.set(key, value);
    }

    // The key is looked up first, so an absent one answers null and the index operator runs only
    // for a key that exists. The pointer leads into the map, so changes through it change the
    // message.
    string* get(const string& key) override { return entries.find(key) ? &entries[key] : nullptr; }

    void remove(const string& key) override { entries.erase(key); }

    void set(const string& key, const string& value) override { entries.set(key, value); }

    unsigned int pack(unsigned char* buffer, unsigned int capacity) override;
    bool unpack(const unsigned char* buffer, unsigned int length) override;
    unsigned int write(FILE* file) override;
    unsigned int read(FILE* file) override;
    void dump(ostream& out) override;
    unsigned int count() override { return entries.size(); }

private:
    StringMap entries;
};

unsigned int SettingsMessage::pack(unsigned char* buffer, unsigned int capacity)
{
    uint32_t at = 0;
    for (StringMap::iterator e = entries.begin(); e != entries.end(); ++e) {
        const uint32_t keyLen = e->key.length(), valueLen = e->value.length();
        // A record must end strictly before the end of the buffer; lengths
        // that the form cannot carry do not fit either.
        const uint64_t end = (uint64_t)at + keyLen + valueLen + 3;
        // The 3 in end stands for the key length byte and the two value length bytes. A 2-byte key
        // with a 3-byte value at the start ends at 8, so capacity 8 is refused and 9 accepted. The
        // 64-bit sum cannot wrap.
        if (keyLen > MAX_KEY || valueLen > MAX_BUFFER_VALUE || end >= capacity) {
            logStream << "shit: " << e->key << ", " << e->value << endl;
            return 0xFFFFFFFFu;
        }
        buffer[at++] = (unsigned char)keyLen;
        for (uint32_t i = 0; i < keyLen; ++i)
            buffer[at++] = (unsigned char)e->key[i];
        // High byte first: a length of 300 is stored as 1, 44.
        buffer[at++] = (unsigned char)(valueLen >> 8);
        buffer[at++] = (unsigned char)valueLen;
        for (uint32_t i = 0; i < valueLen; ++i)
            buffer[at++] = (unsigned char)e->value[i];
    }
    return at;
}

// Records taken before a broken one stay in the map when this answers false. An empty buffer is
// also refused.
bool SettingsMessage::unpack(const unsigned char* buffer, unsigned int length)
{
    // Each record is taken only when it lies wholly inside the buffer.
    uint32_t at = 0;
    if (length == 0)
        return false;
    while (at < length) {
        const uint32_t keyLen = buffer[at];
        // The key and both value length bytes must lie inside the buffer before they are read: a
        // 3-byte key at offset 0 needs at least 6 bytes.
        if ((uint64_t)at + 1 + keyLen + 2 > length)
            return false;
        const uint32_t keyAt = at + 1;
        const uint32_t valueLen = ((uint32_t)buffer[keyAt + keyLen] << 8) | buffer[keyAt + keyLen + 1];
        const uint32_t valueAt = keyAt + keyLen + 2;
        if ((uint64_t)valueAt + valueLen > length)
            return false;
        set(string(reinterpret_cast<const char*>(buffer + keyAt), keyLen),
            string(reinterpret_cast<const char*>(buffer + valueAt), valueLen));
        at = valueAt + valueLen;
    }
    return true;
}

unsigned int SettingsMessage::write(FILE* file)
{
    uint32_t written = 0;
    for (StringMap::iterator e = entries.begin(); e != entries.end(); ++e) {
        const uint32_t keyLen = e->key.length(), valueLen = e->value.length();
        const uint64_t len = (uint64_t)keyLen + valueLen + 1;
        if (keyLen > MAX_KEY || len > MAX_FILE_RECORD) {
            // Its lengths would wrap and make the rest of the file unreadable.
            logStream << "WARNING: settings record too long, not saved: " << e->key << endl;
            // Leaving out one oversized record does not fail the write; the others are still
            // saved.
            continue;
        }
        // A 4-byte key with a 10-byte value gives len 15 and the head 15, 0, 4; the record takes
        // 17 bytes, since len leaves out its own two.
        unsigned char head[3] = {(unsigned char)len, (unsigned char)(len >> 8), (unsigned char)keyLen};
        if (!writeBytes(file, head, 3) || !writeBytes(file, e->key.data(), keyLen) ||
            !writeBytes(file, e->value.data(), valueLen))
            return 0;
        written += (uint32_t)len + 2;
    }
    static const unsigned char terminator[2] = {0, 0};
    if (!writeBytes(file, terminator, 2))
        return 0;
    // Even an empty message answers 2 for its terminator, so 0 is free to mean an error.
    return written + 2;
}

unsigned int SettingsMessage::read(FILE* file)
{
    // Every read asks for an exact count bounded by the 16-bit record length;
    // a record is added only when all its bytes arrived.
    uint32_t consumed = 0;
    for (;;) {
        unsigned char lenBytes[2];
        const size_t got = fread(lenBytes, 1, 2, file);
        if (got != 2) {
            // Ending exactly between records is accepted silently; a single stray byte or a read
            // error is logged.
            if (got != 0 || !feof(file))
                logStream << "len read failed" << endl;
            return consumed;
        }
        const uint32_t len = lenBytes[0] | ((uint32_t)lenBytes[1] << 8);
        // Reading stops right behind the terminator, so a following message in the same file can
        // be read by the next call.
        if (len == 0)
            return consumed + 2;
        unsigned char keyLen;
        if (!readBytes(file, &keyLen, 1)) {
            logStream << "keyLen read failed" << endl;
            return consumed;
        }
        // len includes the key length byte, so the key can have at most len - 1 bytes; a key of
        // exactly that length has an empty value.
        if (keyLen >= len) {
            logStream << "bad record - skipping" << endl;
            // The key length byte has already been read, so len - 1 bytes remain before the next
            // record.
            fseek(file, (long)(len - 1), SEEK_CUR);
            continue;
        }
        string key(keyLen, '\0');
        if (!readBytes(file, key.data(), keyLen)) {
            logStream << "key read failed" << endl;
            return consumed;
        }
        string value(len - keyLen - 1, '\0');
        if (!readBytes(file, value.data(), value.length())) {
            logStream << "value read failed" << endl;
            return consumed;
        }
        // A key that is already present, from earlier in the file or from before the call, keeps
        // its value.
        add(key, value);
        consumed += len + 2;
    }
}

void SettingsMessage::dump(ostream& out)
{
    for (StringMap::iterator e = entries.begin(); e != entries.end(); ++e) {
        out << e->key << "=";
        // Values longer than 31 bytes are shown only as # and their length, to keep the lines
        // short.
        if (e->value.length() > 31) {
            out << "#" << e->value.length();
        } else {
            // Going through unsigned char prints high bytes as 128 to 255 instead of sign-extended
            // numbers.
            for (uint32_t i = 0; i < e->value.length(); ++i)
                out << " " << (uint32_t)(unsigned char)e->value[i];
        }
        out << endl;
    }
}

} // namespace

IMessage* createMessage() { return new SettingsMessage(); }
