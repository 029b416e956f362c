/*
 * Adds signed numbers by adding magnitudes when the signs agree, and otherwise subtracting the
 * smaller magnitude from the larger.
 */
#include "net/crypto/signed_bigint.h"

void SignedBigInt::addSigned(const BigInt& other, bool otherNegative)
{
    if (negative == otherNegative) {
        ::add(magnitude, other);
    } else if (lessThan(magnitude, other)) {
        // For 3 plus -5, d becomes 5 - 3 = 2 and the result takes the other operand's sign, giving
        // -2.
        BigInt d(other);
        ::subtract(d, magnitude);
        magnitude.swap(d);
        negative = otherNegative;
    } else {
        ::subtract(magnitude, other);
    }
    if (magnitude.isZero())
        negative = false;
}
