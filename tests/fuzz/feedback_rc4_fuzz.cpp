// Checking legacy-session records from arbitrary bytes: a drop count byte,
// the 10-byte tag, then the record. Every input is also sealed by one state
// and checked by a twin, which must restore it and accept the tag.
#include "net/crypto/feedback_rc4.h"
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 11)
        return 0;
    static const unsigned char key[] = "legacy session key";
    const uint32_t drop = (uint32_t)data[0] * 16;
    const uint8_t* tag = data + 1;
    const uint32_t n = (uint32_t)(size - 11);
    unsigned char* record = (unsigned char*)malloc(n ? n : 1);
    unsigned char* copy = (unsigned char*)malloc(n ? n : 1);
    memcpy(record, data + 11, n);
    memcpy(copy, data + 11, n);

    FeedbackRc4 receiver;
    receiver.init(key, key + sizeof key - 1, drop);
    receiver.decryptAndCheck(tag, record, n);

    FeedbackRc4 a, b;
    a.init(key, key + sizeof key - 1, drop);
    b.init(key, key + sizeof key - 1, drop);
    unsigned char sealedTag[FeedbackRc4::TAG_LENGTH];
    a.encryptAndTag(copy, n, sealedTag);
    if (!b.decryptAndCheck(sealedTag, copy, n) || memcmp(copy, data + 11, n) != 0)
        abort();
    unsigned char sa[FeedbackRc4::STATE_LENGTH], sb[FeedbackRc4::STATE_LENGTH];
    a.saveState(sa);
    b.saveState(sb);
    if (memcmp(sa, sb, sizeof sa) != 0)
        abort();
    free(record);
    free(copy);
    return 0;
}
