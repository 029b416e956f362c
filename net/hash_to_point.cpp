/*
 * Hashes the input to a number, then hashes that number and its successors until one gives a valid
 * point.
 */
#include "net/hash_to_point.h"

#include "net/crypto/sha256.h"

EcPoint hashToPoint(const EcCurve& curve, const unsigned char* data, uint32_t length)
{
    unsigned char digest[Sha256::DIGEST_LENGTH];
    Sha256 sha;
    sha.update(data, length);
    sha.final(digest);
    BigInt n = BigInt::fromBytes(digest, sizeof digest);
    for (;;) {
        // The one hasher serves each round, so final must leave it ready for new input.
        vector<unsigned char> bytes = n.toBytes();
        sha.update(bytes);
        sha.final(digest);
        EcPoint p = curve.liftX(BigInt::fromBytes(digest, sizeof digest), false);
        if (curve.isValid(p))
            return p;
        addSmall(n, 1);
    }
}
