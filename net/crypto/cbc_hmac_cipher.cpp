/*
 * Seals a record by laying out plaintext, MAC and padding in the output buffer and encrypting it
 * there; opens one by decrypting first, then checking MAC and padding together. Both directions
 * advance the same chain, so unless setIV is called in between, records must be opened in the
 * order they were sealed.
 */
#include "net/crypto/cbc_hmac_cipher.h"
#include "foundation/base.h"
#include "net/crypto/cbc.h"
#include "net/crypto/constant_time.h"
#include "net/crypto/wipe.h"
#include <string.h>

namespace {
const uint32_t MAX_MAC = 64;
}

CbcHmacCipher::CbcHmacCipher(BlockCipher* cipher, MessageDigest* mac) : cipher(cipher), mac(mac)
{
    if (cipher->blockLength() > sizeof chain)
        fatalStop("CbcHmacCipher: block length above 16");
    if (mac->digestLength() > MAX_MAC)
        fatalStop("CbcHmacCipher: digest length above 64");
    memset(chain, 0, sizeof chain);
}

CbcHmacCipher::~CbcHmacCipher()
{
    delete mac;
    delete cipher;
    wipe(chain, sizeof chain);
}

uint32_t CbcHmacCipher::outputSize(uint32_t length) const
{
    const uint32_t b = cipher->blockLength();
    const uint32_t m = mac->digestLength();
    // Padding is 1 to b bytes, never none: with b = 16 and m = 20, a plaintext of 20 bytes seals
    // to 48 with 8 of padding, and one of 12 also to 48 with 16.
    return length + m + (b - (length + m) % b);
}

void CbcHmacCipher::setIV(const unsigned char* bytes, uint32_t count)
{
    const uint32_t b = cipher->blockLength();
    memset(chain, 0, sizeof chain);
    memcpy(chain, bytes, count < b ? count : b);
}

void CbcHmacCipher::encrypt(const unsigned char* in, uint32_t length, unsigned char* out)
{
    const uint32_t m = mac->digestLength();
    const uint32_t total = outputSize(length);
    unsigned char tag[MAX_MAC];
    mac->update(in, length);
    mac->final(tag);
    // The MAC is already taken and memmove copes with overlap, so in and out may be the same
    // buffer.
    if (length != 0)
        memmove(out, in, length);
    memcpy(out + length, tag, m);
    const uint32_t pad = total - length - m;
    memset(out + length + m, (int)(pad - 1), pad);
    cbcEncrypt(*cipher, chain, out, total, out);
    wipe(tag, sizeof tag);
}

uint32_t CbcHmacCipher::decrypt(const unsigned char* in, uint32_t length, unsigned char* out)
{
    const uint32_t b = cipher->blockLength();
    const uint32_t m = mac->digestLength();
    if (length == 0 || length % b != 0 || length < m + 1)
        return REFUSED;
    cbcDecrypt(*cipher, chain, in, length, out);

    // Invariants: length >= m + 1, so out[length - 1] exists and the MAC
    // window [plain, plain + m) always lies inside the record.
    const uint32_t last = out[length - 1];
    // A pad length too large for the record becomes 0, and padDiff then starts at 1, so the record
    // is refused whatever the MAC says. With m = 20, length = 32 and last = 15, pad 16 exceeds the
    // 12 bytes left.
    uint32_t pad = last + 1;
    if (length - m < pad)
        pad = 0;
    const uint32_t plain = length - m - pad;
    unsigned char tag[MAX_MAC];
    mac->update(out, plain);
    mac->final(tag);
    // Both checks run whatever the first answers, and the answer is one value.
    bool good = constantTimeEqual(tag, out + plain, m);
    unsigned char padDiff = pad == last + 1 ? 0 : 1;
    for (uint32_t k = length - pad; k < length; ++k)
        padDiff |= (unsigned char)(out[k] ^ last);
    good = good && padDiff == 0;
    wipe(tag, sizeof tag);
    if (!good) {
        wipe(out, length);
        return REFUSED;
    }
    return plain;
}
