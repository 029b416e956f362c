#pragma once
// The legacy session's Diffie-Hellman exchange of 248-byte numbers and the
// two feedback cipher states that its secret keys. The failures are answered
// as the reasons the session closes the connection with.
#include <stdint.h>

#include "net/legacy/legacy_config.h"

class FeedbackRc4;

class LegacyExchange {
public:
    enum : uint32_t { KEY_DROP = 3072, HALF = LEGACY_NUMBER_LENGTH / 2 };

    LegacyExchange();
    ~LegacyExchange();

    // Takes the secret exponent from random (LEGACY_NUMBER_LENGTH bytes) and
    // writes g^r mod M to publicValue (LEGACY_NUMBER_LENGTH bytes, big-endian,
    // left-padded). Answers null, or the reason of the failure.
    const char* start(const unsigned char* random, unsigned char* publicValue);
    bool started() const { return hasExponent; }

    // Takes the peer's public value and writes the shared secret
    // (LEGACY_NUMBER_LENGTH bytes, left-padded); the exponent is wiped either
    // way. A value of the wrong length, or one outside 2..M-2 (which would
    // give a secret anyone knows), is bogus. Answers null or the reason.
    const char* finish(const unsigned char* peerValue, uint32_t length, unsigned char* secret);

    void forget();

private:
    LegacyExchange(const LegacyExchange&) = delete;
    LegacyExchange& operator=(const LegacyExchange&) = delete;

    unsigned char exponent[LEGACY_NUMBER_LENGTH];
    bool hasExponent;
};

// Keys the two states from the secret: the first half keys the client's
// sending direction, the second its receiving one; the device swaps them.
void keyLegacyStates(const unsigned char* secret, FeedbackRc4& clientSend, FeedbackRc4& clientReceive);
