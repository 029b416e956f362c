#pragma once
// Text into a fixed byte buffer that never grows: what does not fit is cut
// off silently and the position stays at the capacity.
#include <stdint.h>

class BufferWriter {
public:
    BufferWriter(void* buffer, uint32_t capacity) : bytes(static_cast<unsigned char*>(buffer)), cap(capacity), pos(0) {}

    void write(const void* data, uint32_t n);
    // A NUL-terminated text, without its terminator.
    void writeText(const char* text);
    // Lowercase hexadecimal with leading zeros: 2 digits; "0x" and 8 digits;
    // "0x" and 16 digits (high half first).
    void writeHex8(uint8_t value);
    void writeHex32(uint32_t value);
    void writeHex64(uint64_t value);
    // Eight groups of 4 hex digits separated by ':', no zero shortening.
    void writeAddress(const unsigned char* address16);

    uint32_t capacity() const { return cap; }
    uint32_t position() const { return pos; }
    const unsigned char* data() const { return bytes; }

private:
    unsigned char* bytes;
    uint32_t cap;
    uint32_t pos;
};
