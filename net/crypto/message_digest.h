#pragma once
#include <stddef.h>
#include <stdint.h>

// A streaming digest: feed bytes with update, take the result with final,
// which also makes the object ready for the next message.
class MessageDigest {
public:
    virtual unsigned int lengthFieldSize() const = 0;
    virtual ~MessageDigest() {}
    virtual void update(const void* data, uint32_t length) = 0;
    virtual unsigned int blockLength() const = 0;
    virtual unsigned int digestLength() const = 0;
    virtual void final(unsigned char* out) = 0;
};
