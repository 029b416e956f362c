// Opening sealed records from arbitrary bytes, framed as the receiving side
// frames them: body length (2 bytes, most significant first), IV, body. The
// first input byte picks between opening the rest as a record and sealing the
// rest as a plaintext, which must open again to the same bytes.
#include "net/crypto/aes.h"
#include "net/crypto/cbc_hmac_cipher.h"
#include "net/crypto/hmac.h"
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {

unsigned char keys[36];

CbcHmacCipher* makeCipher()
{
    for (int k = 0; k < 36; ++k)
        keys[k] = (unsigned char)k;
    return new CbcHmacCipher(new Aes128(keys), new HmacSha1(keys + 16, 20));
}

void openRecord(const uint8_t* data, size_t size)
{
    static CbcHmacCipher* cipher = makeCipher();
    if (size < 18)
        return;
    uint32_t n = (uint32_t)data[0] << 8 | data[1];
    if (size < 18 + (size_t)n)
        return;
    cipher->setIV(data + 2, 16);
    // Exactly sized copies, so that any read or write past them is caught.
    unsigned char* body = (unsigned char*)malloc(n ? n : 1);
    unsigned char* out = (unsigned char*)malloc(n ? n : 1);
    memcpy(body, data + 18, n);
    uint32_t length = cipher->decrypt(body, n, out);
    if (length != CbcHmacCipher::REFUSED && length > n)
        abort();
    free(body);
    free(out);
}

void roundTrip(const uint8_t* data, size_t size)
{
    static CbcHmacCipher* sender = makeCipher();
    static CbcHmacCipher* receiver = makeCipher();
    if (size < 16)
        return;
    const uint8_t* iv = data;
    const uint8_t* plain = data + 16;
    uint32_t n = (uint32_t)(size - 16);
    uint32_t sealedSize = sender->outputSize(n);
    if (sealedSize % 16 != 0 || sealedSize < n + 21 || sealedSize > n + 36)
        abort();
    unsigned char* sealed = (unsigned char*)malloc(sealedSize);
    unsigned char* back = (unsigned char*)malloc(sealedSize);
    sender->setIV(iv, 16);
    sender->encrypt(plain, n, sealed);
    receiver->setIV(iv, 16);
    if (receiver->decrypt(sealed, sealedSize, back) != n || memcmp(back, plain, n) != 0)
        abort();
    // Any flipped bit must be refused.
    uint32_t at = n == 0 ? 0 : (uint32_t)plain[0] * 7919u % sealedSize;
    sealed[at] ^= (unsigned char)(1u << (iv[0] & 7));
    receiver->setIV(iv, 16);
    if (receiver->decrypt(sealed, sealedSize, back) != CbcHmacCipher::REFUSED)
        abort();
    free(sealed);
    free(back);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1)
        roundTrip(data + 1, size - 1);
    else
        openRecord(data + 1, size - 1);
    return 0;
}
