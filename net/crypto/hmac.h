#pragma once
#include "net/crypto/hash_function.h"
#include "net/crypto/sha1.h"

// HMAC (RFC 2104) over any of the hash functions. The same object
// authenticates message after message under one key.
class Hmac : public MessageDigest {
public:
    enum { MAX_BLOCK = 128 };
    // The inner digest is not owned and must outlive the HMAC.
    Hmac(HashFunction* inner, const unsigned char* key, uint32_t keyLength);
    Hmac(HashFunction* inner, const char* key);
    Hmac(HashFunction* inner, const string& key);
    ~Hmac() override;

    unsigned int lengthFieldSize() const override { return inner->lengthFieldSize(); }
    void update(const void* data, uint32_t length) override;
    unsigned int blockLength() const override { return inner->blockLength(); }
    unsigned int digestLength() const override { return inner->digestLength(); }
    void final(unsigned char* out) override;

private:
    Hmac(const Hmac&) = delete;
    Hmac& operator=(const Hmac&) = delete;
    void setKey(const unsigned char* key, uint32_t keyLength);
    void feedPad(unsigned char value);

    HashFunction* inner;
    bool started;
    unsigned char key[MAX_BLOCK];
    uint32_t keyLength;
};

namespace detail {
// Gives HmacSha1 its Sha1 before the Hmac base is built, which may already
// hash a long key with it.
struct Sha1Holder {
    Sha1 sha1;
};
} // namespace detail

class HmacSha1 : private detail::Sha1Holder, public Hmac {
public:
    HmacSha1(const unsigned char* key, uint32_t keyLength) : Hmac(&sha1, key, keyLength) {}
    ~HmacSha1() override;
};
