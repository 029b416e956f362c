#include "net/crypto/bigint.h"

namespace {

void deliver(BigInt& q, BigInt& r, BigInt* quotient, BigInt* remainder)
{
    q.normalise();
    r.normalise();
    if (quotient)
        quotient->swap(q);
    if (remainder)
        remainder->swap(r);
}

// One-limb divisor: each step divides a 64-bit value whose top limb is the
// previous remainder (< d), so every quotient limb fits in 32 bits.
void divideSmall(const BigInt& a, uint32_t d, BigInt& q, BigInt& r)
{
    uint32_t n = a.size();
    q.resizeLimbs(n);
    uint64_t rest = 0;
    for (uint32_t i = n; i-- > 0;) {
        uint64_t num = (rest << 32) | a.data()[i];
        q.data()[i] = static_cast<uint32_t>(num / d);
        rest = num % d;
    }
    r.set(static_cast<unsigned int>(rest));
}

// Long division (Knuth's algorithm D) for divisors of two limbs or more.
// Invariant at step j: the window u[j .. j+n] is below v * 2^32, so its top
// limb never exceeds v's top limb and the estimate fits in 32 bits.
void divideLong(const BigInt& a, const BigInt& b, BigInt& q, BigInt& r)
{
    uint32_t n = b.size();
    uint32_t m = a.size() - n;
    uint32_t top = b.data()[n - 1];
    uint32_t s = 0;
    while ((top & 0x80000000u) == 0) {
        top <<= 1;
        ++s;
    }
    BigInt v(b);
    shiftLeft(v, s);
    BigInt u(a);
    shiftLeft(u, s);
    u.resizeLimbs(m + n + 1); // the shift may or may not have added the top limb
    unsigned int* up = u.data();
    const unsigned int* vp = v.data();
    q.resizeLimbs(m + 1);
    const uint64_t v1 = vp[n - 1];
    const uint64_t v2 = vp[n - 2];
    for (uint32_t j = m + 1; j-- > 0;) {
        uint64_t num = (static_cast<uint64_t>(up[j + n]) << 32) | up[j + n - 1];
        uint64_t qhat;
        uint64_t rhat;
        if (up[j + n] == v1) {
            qhat = 0xFFFFFFFFu;
            rhat = num - qhat * v1; // = u[j+n-1] + v1, below 2^33
        } else {
            qhat = num / v1;
            rhat = num % v1;
        }
        // The three-limb test: at most two corrections.
        while (rhat <= 0xFFFFFFFFu && qhat * v2 > ((rhat << 32) | up[j + n - 2])) {
            --qhat;
            rhat += v1;
        }
        // u[j .. j+n] -= qhat * v; products plus carry stay below 2^64.
        uint64_t carry = 0;
        uint32_t borrow = 0;
        for (uint32_t i = 0; i < n; ++i) {
            uint64_t p = qhat * vp[i] + carry;
            carry = p >> 32;
            uint64_t t = static_cast<uint64_t>(up[i + j]) - static_cast<uint32_t>(p) - borrow;
            up[i + j] = static_cast<uint32_t>(t);
            borrow = static_cast<uint32_t>(t >> 63);
        }
        uint64_t t = static_cast<uint64_t>(up[j + n]) - carry - borrow;
        up[j + n] = static_cast<uint32_t>(t);
        if ((t >> 63) != 0) {
            // The estimate was one too large: add v back.
            --qhat;
            uint64_t c = 0;
            for (uint32_t i = 0; i < n; ++i) {
                c += static_cast<uint64_t>(up[i + j]) + vp[i];
                up[i + j] = static_cast<uint32_t>(c);
                c >>= 32;
            }
            up[j + n] += static_cast<uint32_t>(c);
        }
        q.data()[j] = static_cast<uint32_t>(qhat);
    }
    r.assign(up, n);
    shiftRight(r, s);
}

} // namespace

bool divmod(const BigInt& a, const BigInt& b, BigInt* quotient, BigInt* remainder)
{
    BigInt q;
    BigInt r;
    if (b.isZero()) {
        r = a;
        deliver(q, r, quotient, remainder);
        return false;
    }
    if (lessThan(a, b))
        r = a;
    else if (b.size() == 1)
        divideSmall(a, b.data()[0], q, r);
    else
        divideLong(a, b, q, r);
    deliver(q, r, quotient, remainder);
    return true;
}
