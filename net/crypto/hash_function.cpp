/*
 * Input gathers in buffer until a block is full, and whole blocks that follow are compressed
 * straight from the caller's memory. The count also tells whether a message is under way: at 0,
 * the next update or pad calls init. After the last block pad sets it back to 0, so the object can
 * take another message.
 */
#include "net/crypto/hash_function.h"
#include "net/crypto/endian.h"
#include "net/crypto/wipe.h"
#include <string.h>

HashFunction::~HashFunction() { wipe(buffer, sizeof buffer); }

void HashFunction::transform() { compress(buffer, 1); }

void HashFunction::update(const void* data, uint32_t length)
{
    if (count == 0)
        init();
    if (length == 0)
        return;
    const unsigned char* p = (const unsigned char*)data;
    const uint32_t block = blockLength();
    // The mask needs a power-of-two block length. With 64-byte blocks, 10 bytes waiting and 200
    // arriving, 54 complete the buffer, 128 are compressed directly and 18 are kept.
    uint32_t used = (uint32_t)(count & (block - 1));
    count += length;
    if (used != 0) {
        uint32_t take = block - used;
        if (take > length)
            take = length;
        memcpy(buffer + used, p, take);
        p += take;
        length -= take;
        if (used + take < block)
            return;
        compress(buffer, 1);
    }
    if (length >= block) {
        compress(p, length / block);
        p += length - length % block;
        length %= block;
    }
    if (length != 0)
        memcpy(buffer, p, length);
}

void HashFunction::pad(bool bigEndianLength)
{
    if (count == 0)
        init();
    const uint32_t block = blockLength();
    uint32_t used = (uint32_t)(count & (block - 1));
    buffer[used++] = 0x80;
    // With 64-byte blocks, a 55-byte message leaves exactly 8 bytes for the length; 56 bytes leave
    // 7, so the length moves to an extra block.
    if (block - used < lengthFieldSize()) {
        memset(buffer + used, 0, block - used);
        compress(buffer, 1);
        used = 0;
    }
    memset(buffer + used, 0, block - 8 - used);
    if (bigEndianLength)
        store64be(buffer + block - 8, count * 8);
    else
        store64le(buffer + block - 8, count * 8);
    compress(buffer, 1);
    count = 0;
}

void HashFunction::update(const string& text) { update(text.data(), text.length()); }

void HashFunction::update(const vector<unsigned char>& bytes) { update(bytes.data(), bytes.size()); }

string HashFunction::digest()
{
    unsigned char out[64];
    final(out);
    string result((const char*)out, digestLength());
    wipe(out, sizeof out);
    return result;
}
