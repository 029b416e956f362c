/*
 * Implements unsigned integers of any length as 32-bit limbs, least significant first:
 * conversions, comparison, addition, subtraction and shifts. A value has at least one limb and no
 * zero limb on top unless it is the only one. compare and bitLength rely on this, so operations
 * that can leave a zero limb on top end in normalise. Most of the arithmetic changes its first
 * argument in place.
 */
#include "net/crypto/bigint.h"

#include "net/crypto/limbs.h"

#include <stdio.h>

BigInt::BigInt(const unsigned int* first, const unsigned int* last)
{
    if (first == last)
        limbs.add(0);
    else
        limbs.insert(limbs.begin(), first, last);
    normalise();
}

void BigInt::set(unsigned int value)
{
    limbs.resize(1, 0);
    limbs[0] = value;
}

void BigInt::assign(const unsigned int* p, uint32_t n)
{
    if (n == 0) {
        set(0);
        return;
    }
    limbs.resize(n, 0);
    for (uint32_t i = 0; i < n; ++i)
        limbs[i] = p[i];
    normalise();
}

void BigInt::normalise()
{
    uint32_t n = limbs.size();
    if (n == 0) {
        limbs.add(0);
        return;
    }
    while (n > 1 && limbs[n - 1] == 0)
        --n;
    limbs.resize(n, 0);
}

BigInt BigInt::fromBytes(const unsigned char* bytes, uint32_t length)
{
    BigInt r;
    // Leading zero bytes add nothing; skipping them keeps the limb count
    // within ceil(significant bytes / 4).
    while (length > 0 && *bytes == 0) {
        ++bytes;
        --length;
    }
    if (length == 0)
        return r;
    r.limbs.resize((length + 3) / 4, 0);
    // The bytes come most significant first: 01 02 03 04 05 gives limb 0 = 0x02030405 and limb 1 =
    // 0x01.
    for (uint32_t i = 0; i < length; ++i) {
        uint32_t from = length - 1 - i; // byte i counted from the end
        r.limbs[i / 4] |= static_cast<unsigned int>(bytes[from]) << (8 * (i % 4));
    }
    r.normalise();
    return r;
}

BigInt BigInt::fromBytes(const vector<unsigned char>& bytes) { return fromBytes(bytes.data(), bytes.size()); }

vector<unsigned char> BigInt::toBytes() const
{
    // Zero has bit length 0 and so gives an empty vector.
    uint32_t length = (bitLength(*this) + 7) / 8;
    return toBytes(length);
}

vector<unsigned char> BigInt::toBytes(uint32_t length) const
{
    uint32_t needed = (bitLength(*this) + 7) / 8;
    vector<unsigned char> out;
    // A value that does not fit gives an empty vector, not a cut one; a shorter value gets zero
    // bytes in front.
    if (needed > length)
        return out;
    out.resize(length, 0);
    for (uint32_t i = 0; i < needed; ++i)
        out[length - 1 - i] = static_cast<unsigned char>(limbs[i / 4] >> (8 * (i % 4)));
    return out;
}

string BigInt::toHex() const
{
    string out;
    for (uint32_t i = limbs.size(); i-- > 0;) {
        char digits[9];
        // Each limb gives eight digits, the top one first: 2^32 reads 00000001.00000000.
        snprintf(digits, sizeof(digits), "%.8x", limbs[i]);
        if (i + 1 != limbs.size())
            out += ".";
        out += digits;
    }
    return out;
}

bool lessThan(const BigInt& a, const BigInt& b) { return compare(a, b) < 0; }

int compare(const BigInt& a, const BigInt& b)
{
    // With no zero limbs on top, the number with more limbs is the larger.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return limbsCompare(a.data(), b.data(), a.size());
}

uint32_t bitLength(const BigInt& a)
{
    uint32_t n = a.size();
    uint32_t top = a.data()[n - 1];
    // For 2^32 there are two limbs and top is 1, so the result is 32 + 1 = 33.
    uint32_t bits = 32 * (n - 1);
    while (top != 0) {
        ++bits;
        top >>= 1;
    }
    return bits;
}

uint32_t lowestSetBit(const BigInt& a)
{
    const unsigned int* p = a.data();
    for (uint32_t i = 0; i < a.size(); ++i) {
        if (p[i] != 0) {
            uint32_t bit = 0;
            while (((p[i] >> bit) & 1) == 0)
                ++bit;
            return 32 * i + bit;
        }
    }
    // Zero has no set bit and gives 0, as an odd number does.
    return 0;
}

void add(BigInt& a, const BigInt& b)
{
    // Doubling goes through a shift, since resizing a would resize b with it.
    if (&a == &b) {
        shiftLeft(a, 1);
        return;
    }
    uint32_t na = a.size();
    uint32_t nb = b.size();
    uint32_t n = na > nb ? na : nb;
    a.resizeLimbs(n + 1);
    unsigned int* p = a.data();
    uint32_t carry = limbsAdd(p, p, b.data(), nb);
    // The carry from the low nb limbs runs on through the rest, and what remains lands in the
    // extra limb.
    p[n] = limbsAddSmall(p + nb, p + nb, n - nb, carry);
    a.normalise();
}

void addSmall(BigInt& a, unsigned int k)
{
    uint32_t n = a.size();
    a.resizeLimbs(n + 1);
    unsigned int* p = a.data();
    p[n] = limbsAddSmall(p, p, n, k);
    a.normalise();
}

bool subtract(BigInt& a, const BigInt& b)
{
    // There are no negative values: a larger b leaves zero in a, and only the return value tells
    // this from a true zero.
    if (lessThan(a, b)) {
        a.setZero();
        return false;
    }
    uint32_t nb = b.size();
    unsigned int* p = a.data();
    // Copying b's limb pointer is safe for a == b: each limb is read before it
    // is written.
    uint32_t borrow = limbsSub(p, p, b.data(), nb);
    // A zero limb wraps to 0xFFFFFFFF and passes the borrow on. The loop stays inside a because a
    // >= b guarantees a non-zero limb that absorbs it.
    for (uint32_t i = nb; borrow != 0; ++i) {
        borrow = p[i] == 0;
        --p[i];
    }
    a.normalise();
    return true;
}

void shiftLeftLimbs(BigInt& a, uint32_t count)
{
    // Zero must stay a single limb; moving it up would leave zero limbs on top.
    if (count == 0 || a.isZero())
        return;
    uint32_t n = a.size();
    a.resizeLimbs(n + count);
    unsigned int* p = a.data();
    // Runs from the top down because source and target overlap.
    for (uint32_t i = n; i-- > 0;)
        p[i + count] = p[i];
    for (uint32_t i = 0; i < count; ++i)
        p[i] = 0;
}

void shiftRightLimbs(BigInt& a, uint32_t count)
{
    if (count == 0)
        return;
    uint32_t n = a.size();
    if (count >= n) {
        a.setZero();
        return;
    }
    unsigned int* p = a.data();
    for (uint32_t i = 0; i + count < n; ++i)
        p[i] = p[i + count];
    a.resizeLimbs(n - count);
}

void shiftLeft(BigInt& a, uint32_t bits)
{
    shiftLeftLimbs(a, bits / 32);
    uint32_t s = bits % 32;
    // Besides saving work, this keeps 32 - s below 32, as a shift by the full width is undefined.
    if (s == 0)
        return;
    uint32_t n = a.size();
    a.resizeLimbs(n + 1);
    unsigned int* p = a.data();
    p[n] = 0;
    for (uint32_t i = n + 1; i-- > 1;)
        p[i] = (p[i] << s) | (p[i - 1] >> (32 - s));
    p[0] <<= s;
    a.normalise();
}

void shiftRight(BigInt& a, uint32_t bits)
{
    shiftRightLimbs(a, bits / 32);
    uint32_t s = bits % 32;
    if (s == 0)
        return;
    uint32_t n = a.size();
    unsigned int* p = a.data();
    // Runs upward, so that p[i + 1] still has its old bits when p[i] takes them.
    for (uint32_t i = 0; i + 1 < n; ++i)
        p[i] = (p[i] >> s) | (p[i + 1] << (32 - s));
    p[n - 1] >>= s;
    a.normalise();
}

BigInt shifted(const BigInt& x, uint32_t bits)
{
    if (x.isOne()) {
        BigInt r;
        r.resizeLimbs(bits / 32 + 1);
        r.data()[bits / 32] = 1u << (bits % 32);
        return r;
    }
    BigInt r(x);
    shiftLeft(r, bits);
    return r;
}

void halve(BigInt& a) { shiftRight(a, 1); }

void truncate(BigInt& a, uint32_t bits)
{
    // Rounded up to keep a partly used limb: bits = 40 keeps two limbs and masks the upper one
    // with 0xFF.
    uint32_t keep = (bits + 31) / 32;
    if (keep > a.size())
        return;
    if (keep == 0) {
        a.setZero();
        return;
    }
    a.resizeLimbs(keep);
    if (bits % 32 != 0)
        a.data()[keep - 1] &= (1u << (bits % 32)) - 1;
    a.normalise();
}
