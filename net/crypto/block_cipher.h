#pragma once

// One block in, one block out; in and out may be the same buffer.
class BlockCipher {
public:
    virtual ~BlockCipher() {}
    virtual unsigned int blockLength() const = 0;
    virtual void encryptBlock(const unsigned char* in, unsigned char* out) const = 0;
    virtual void decryptBlock(const unsigned char* in, unsigned char* out) const = 0;
};
