#pragma once
#include <stdint.h>

// The feedback variant of RC4 that the legacy session's peer speaks: the
// previous plaintext byte feeds into j, and every record ends with a stir of
// the permutation and a 10-byte check value.
class FeedbackRc4 {
public:
    enum { TAG_LENGTH = 10, STATE_LENGTH = 259 };

    FeedbackRc4();
    ~FeedbackRc4();
    // Keys with the bytes [begin, end) and drops drop key-stream steps.
    void init(const unsigned char* begin, const unsigned char* end, uint32_t drop);
    // Decrypts the record in place; answers whether its check value matches
    // the tag. The state advances either way.
    bool decryptAndCheck(const unsigned char* tag, unsigned char* data, uint32_t length);
    // Encrypts the record in place and writes its check value to tag.
    void encryptAndTag(unsigned char* data, uint32_t length, unsigned char* tag);

    // The state as 259 bytes (permutation, i, j, f), as a handed-over session carries it.
    void saveState(unsigned char* out) const;
    void loadState(const unsigned char* in);

private:
    void crypt(unsigned char* data, uint32_t length, bool decrypt);
    void finish(unsigned char* tag);

    unsigned char s[256];
    unsigned char i;
    unsigned char j;
    unsigned char f;
};
