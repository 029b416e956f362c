/*
 * Computes the client's public value, then the shared secret, and keys the two record ciphers from
 * that secret. A start must precede each finish, because finish uses up the exponent whether it
 * succeeds or fails. Numbers go in and out as 248 bytes, most significant first.
 */
#include "net/legacy/legacy_exchange.h"

#include <string.h>
// The library is C without linkage markers.
extern "C" {
#include <tfm.h>
}

#include "net/crypto/feedback_rc4.h"
#include "net/crypto/wipe.h"

namespace {

void readNumber(fp_int* n, const unsigned char* bytes, uint32_t length)
{
    fp_init(n);
    fp_read_unsigned_bin(n, bytes, static_cast<int>(length));
}

// Writes n left-padded into exactly LEGACY_NUMBER_LENGTH bytes; refuses a
// number that needs more.
bool placeNumber(fp_int* n, unsigned char* out)
{
    int size = fp_unsigned_bin_size(n);
    if (size < 0 || static_cast<uint32_t>(size) > LEGACY_NUMBER_LENGTH)
        return false;
    // The library writes no leading zeros, so a 246-byte number gets two zero bytes in front.
    uint32_t pad = LEGACY_NUMBER_LENGTH - static_cast<uint32_t>(size);
    memset(out, 0, pad);
    fp_to_unsigned_bin(n, out + pad);
    return true;
}

void wipeNumber(fp_int* n) { wipe(n, sizeof *n); }

} // namespace

LegacyExchange::LegacyExchange() : hasExponent(false) { memset(exponent, 0, sizeof exponent); }

LegacyExchange::~LegacyExchange() { forget(); }

void LegacyExchange::forget()
{
    wipe(exponent, sizeof exponent);
    hasExponent = false;
}

const char* LegacyExchange::start(const unsigned char* random, unsigned char* publicValue)
{
    // All 248 random bytes become the exponent, without reduction.
    memcpy(exponent, random, LEGACY_NUMBER_LENGTH);
    hasExponent = true;
    fp_int g, r, m, a;
    fp_init(&g);
    fp_set(&g, LEGACY_GENERATOR);
    readNumber(&r, exponent, LEGACY_NUMBER_LENGTH);
    readNumber(&m, getLegacyModulus(), LEGACY_NUMBER_LENGTH);
    fp_init(&a);
    const char* failure = nullptr;
    if (fp_exptmod(&g, &r, &m, &a) != FP_OKAY)
        failure = "g**r mod m failed";
    else if (!placeNumber(&a, publicValue))
        failure = "placing k failed";
    // This is a second copy of the exponent. The member survives only on success, so after a
    // failure started() is false again.
    wipeNumber(&r);
    if (failure)
        forget();
    return failure;
}

const char* LegacyExchange::finish(const unsigned char* peerValue, uint32_t length, unsigned char* secret)
{
    if (!hasExponent || length != LEGACY_NUMBER_LENGTH) {
        forget();
        return "recvd bogus data";
    }
    fp_int b, r, m, s, top;
    readNumber(&b, peerValue, length);
    readNumber(&m, getLegacyModulus(), LEGACY_NUMBER_LENGTH);
    fp_init(&top);
    // The upper bound is M-1, itself excluded: with a modulus of 23, the values 2 to 21 would
    // pass.
    fp_sub_d(&m, 1, &top);
    // 0, 1 and M-1 give a secret of 0, 1 or +-1; M and beyond are not residues.
    if (fp_cmp_d(&b, 1) != FP_GT || fp_cmp(&b, &top) != FP_LT) {
        forget();
        return "recvd bogus data";
    }
    readNumber(&r, exponent, LEGACY_NUMBER_LENGTH);
    // The working copy is enough from here on, so the member is gone before any later return.
    forget();
    fp_init(&s);
    const char* failure = nullptr;
    if (fp_exptmod(&b, &r, &m, &s) != FP_OKAY)
        failure = "k**r mod m failed";
    else if (!placeNumber(&s, secret))
        failure = "placing s failed";
    wipeNumber(&r);
    wipeNumber(&s);
    return failure;
}

void keyLegacyStates(const unsigned char* secret, FeedbackRc4& clientSend, FeedbackRc4& clientReceive)
{
    // Keys are given as begin and end: bytes 0 to 123 for sending, 124 to 247 for receiving, so
    // the directions share no key byte.
    clientSend.init(secret, secret + LegacyExchange::HALF, LegacyExchange::KEY_DROP);
    clientReceive.init(secret + LegacyExchange::HALF, secret + LEGACY_NUMBER_LENGTH, LegacyExchange::KEY_DROP);
}
