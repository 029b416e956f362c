/*
 * Appends text to a fixed buffer. The formatters build their digits in a local array and pass them
 * to write, which alone moves the position and cuts at the capacity.
 */
#include "foundation/buffer_writer.h"

#include <string.h>

namespace {

const char digits[] = "0123456789abcdef";

} // namespace

void BufferWriter::write(const void* data, uint32_t n)
{
    // pos never passes cap, so this cannot wrap. With cap 10 and pos 8, a write of 4 stores 2
    // bytes.
    uint32_t room = cap - pos;
    if (n > room)
        n = room;
    if (n) {
        memcpy(bytes + pos, data, n);
        pos += n;
    }
}

void BufferWriter::writeText(const char* text) { write(text, static_cast<uint32_t>(strlen(text))); }

void BufferWriter::writeHex8(uint8_t value)
{
    char out[2] = {digits[value >> 4], digits[value & 0xF]};
    write(out, 2);
}

void BufferWriter::writeHex32(uint32_t value)
{
    char out[10] = {'0', 'x'};
    for (int i = 0; i < 8; ++i)
        out[2 + i] = digits[(value >> (28 - 4 * i)) & 0xF];
    write(out, 10);
}

void BufferWriter::writeHex64(uint64_t value)
{
    char out[18] = {'0', 'x'};
    for (int i = 0; i < 16; ++i)
        out[2 + i] = digits[(value >> (60 - 4 * i)) & 0xF];
    write(out, 18);
}

void BufferWriter::writeAddress(const unsigned char* a)
{
    // 8 groups of 4 digits and 7 colons make 39.
    char out[39];
    char* p = out;
    for (int g = 0; g < 8; ++g) {
        if (g)
            *p++ = ':';
        unsigned char hi = a[2 * g];
        unsigned char lo = a[2 * g + 1];
        *p++ = digits[hi >> 4];
        *p++ = digits[hi & 0xF];
        *p++ = digits[lo >> 4];
        *p++ = digits[lo & 0xF];
    }
    write(out, 39);
}
