#pragma once
#include "foundation/string.h"
#include <stdint.h>

// RC4. Kept for the encrypted files and the address book, whose format fixes
// it; the first key-stream bytes are biased, hence the discard after keying.
class Rc4 {
public:
    Rc4();
    ~Rc4();
    void setKey(const unsigned char* key, uint32_t keyLength);
    // Keys with SHA-1(nonce | text) and drops the first 768 key-stream bytes.
    void initHashed(const unsigned char* nonce32, const string& text);
    void crypt(const unsigned char* in, unsigned char* out, uint32_t count);
    void discard(uint32_t count);

private:
    unsigned char s[256];
    uint32_t i;
    uint32_t j;
};
