/*
 * Does unsigned arithmetic on arrays of 32-bit limbs, least significant first, for callers that
 * supply all the storage. The basic loops hand back the final carry or borrow, and the caller must
 * store or propagate it. The general product and square are built from rows of limbsMulSmallAdd.
 * The fixed 256-bit versions have two implementations, one on 64-bit words and one on column sums,
 * chosen by whether the compiler has a 128-bit integer.
 */
#include "net/crypto/limbs.h"

uint32_t limbsAdd(uint32_t* r, const uint32_t* a, const uint32_t* b, uint32_t n)
{
    uint64_t carry = 0;
    for (uint32_t i = 0; i < n; ++i) {
        carry += static_cast<uint64_t>(a[i]) + b[i];
        r[i] = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
    return static_cast<uint32_t>(carry);
}

uint32_t limbsAddSmall(uint32_t* r, const uint32_t* a, uint32_t n, uint32_t k)
{
    // The carry starts as k itself, so with n = 0 the whole of k is returned.
    uint64_t carry = k;
    for (uint32_t i = 0; i < n; ++i) {
        carry += a[i];
        r[i] = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
    return static_cast<uint32_t>(carry);
}

uint32_t limbsSub(uint32_t* r, const uint32_t* a, const uint32_t* b, uint32_t n)
{
    uint32_t borrow = 0;
    for (uint32_t i = 0; i < n; ++i) {
        // A negative difference wraps to a value with bit 63 set: 0 - 1 gives the limb 0xffffffff
        // and a borrow of 1. The lowest possible difference is -2^32, so that bit is a reliable
        // sign.
        uint64_t d = static_cast<uint64_t>(a[i]) - b[i] - borrow;
        r[i] = static_cast<uint32_t>(d);
        borrow = static_cast<uint32_t>(d >> 63);
    }
    return borrow;
}

uint32_t limbsMulSmall(uint32_t* r, const uint32_t* a, uint32_t n, uint32_t k)
{
    uint64_t carry = 0;
    for (uint32_t i = 0; i < n; ++i) {
        // (2^32 - 1)^2 + (2^32 - 1) < 2^64
        carry += static_cast<uint64_t>(a[i]) * k;
        r[i] = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
    return static_cast<uint32_t>(carry);
}

uint32_t limbsMulSmallAdd(uint32_t* r, const uint32_t* a, uint32_t n, uint32_t k)
{
    uint64_t carry = 0;
    for (uint32_t i = 0; i < n; ++i) {
        // (2^32 - 1)^2 + 2 * (2^32 - 1) = 2^64 - 1
        carry += static_cast<uint64_t>(a[i]) * k + r[i];
        r[i] = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
    return static_cast<uint32_t>(carry);
}

int limbsCompare(const uint32_t* a, const uint32_t* b, uint32_t n)
{
    // The highest differing limb decides, so the scan runs from the top down.
    while (n-- > 0) {
        if (a[n] != b[n])
            return a[n] < b[n] ? -1 : 1;
    }
    return 0;
}

// Schoolbook product, one row for each limb of a. Row i stores its carry at r[i + nb], a limb no
// earlier row has reached. r must not overlap a or b, as it is cleared before they are read.
void limbsMul(uint32_t* r, const uint32_t* a, uint32_t na, const uint32_t* b, uint32_t nb)
{
    for (uint32_t i = 0; i < na + nb; ++i)
        r[i] = 0;
    for (uint32_t i = 0; i < na; ++i)
        r[i + nb] = limbsMulSmallAdd(r + i, b, nb, a[i]);
}

// Each cross product is computed once, about half the multiplications of limbsMul. For limbs {3,
// 5} the cross sum is 15 at limb 1, doubled to 30; adding 9 at limb 0 and 25 at limb 2 gives {9,
// 30, 25, 0}. r must not overlap a.
void limbsSqr(uint32_t* r, const uint32_t* a, uint32_t n)
{
    for (uint32_t i = 0; i < 2 * n; ++i)
        r[i] = 0;
    // Cross products a[i] * a[j], i < j, once ...
    for (uint32_t i = 0; i + 1 < n; ++i)
        r[i + n] = limbsMulSmallAdd(r + 2 * i + 1, a + i + 1, n - i - 1, a[i]);
    // ... then doubled, and the squares a[i]^2 added at limb 2i.
    uint32_t top = 0;
    // No bit is lost at the top: twice the cross sum is at most the square, which fits in 2n
    // limbs.
    for (uint32_t i = 0; i < 2 * n; ++i) {
        uint32_t v = r[i];
        r[i] = (v << 1) | top;
        top = v >> 31;
    }
    uint64_t carry = 0;
    for (uint32_t i = 0; i < n; ++i) {
        uint64_t s = static_cast<uint64_t>(a[i]) * a[i];
        carry += static_cast<uint64_t>(r[2 * i]) + static_cast<uint32_t>(s);
        r[2 * i] = static_cast<uint32_t>(carry);
        carry >>= 32;
        carry += static_cast<uint64_t>(r[2 * i + 1]) + (s >> 32);
        r[2 * i + 1] = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
}

#if defined(__SIZEOF_INT128__)

// Where the compiler has a 128-bit integer, the 256-bit products run on four
// 64-bit words: a 64 x 64 product plus two words stays below 2^128.
namespace {

typedef unsigned __int128 Wide;

// Pairs are joined by value, not by copying memory, so the result does not depend on the machine's
// byte order.
inline void toWords(uint64_t* w, const uint32_t* a)
{
    for (int i = 0; i < 4; ++i)
        w[i] = static_cast<uint64_t>(a[2 * i]) | (static_cast<uint64_t>(a[2 * i + 1]) << 32);
}

inline void fromWords(uint32_t* r, const uint64_t* w)
{
    for (int i = 0; i < 8; ++i) {
        r[2 * i] = static_cast<uint32_t>(w[i]);
        r[2 * i + 1] = static_cast<uint32_t>(w[i] >> 32);
    }
}

} // namespace

void wordsMul4(uint64_t* w, const uint64_t* x, const uint64_t* y)
{
    for (int i = 0; i < 8; ++i)
        w[i] = 0;
    for (int i = 0; i < 4; ++i) {
        Wide carry = 0;
        for (int j = 0; j < 4; ++j) {
            carry += static_cast<Wide>(x[i]) * y[j] + w[i + j];
            w[i + j] = static_cast<uint64_t>(carry);
            carry >>= 64;
        }
        // Row i is the first to reach word i + 4, so the carry can be assigned and not added.
        w[i + 4] = static_cast<uint64_t>(carry);
    }
}

// The doubling shift runs from word 7 down, because each word needs the top bit of its lower
// neighbour before that neighbour is shifted. Word 7 is still zero then and takes only the bit
// leaving word 6.
void wordsSqr4(uint64_t* w, const uint64_t* x)
{
    for (int i = 0; i < 8; ++i)
        w[i] = 0;
    // Cross products x[i] * x[j], i < j, once: they reach word 6 at most.
    for (int i = 0; i < 3; ++i) {
        Wide carry = 0;
        for (int j = i + 1; j < 4; ++j) {
            carry += static_cast<Wide>(x[i]) * x[j] + w[i + j];
            w[i + j] = static_cast<uint64_t>(carry);
            carry >>= 64;
        }
        w[i + 4] = static_cast<uint64_t>(carry);
    }
    // Doubled, then the squares added at word 2i.
    for (int k = 7; k > 0; --k)
        w[k] = (w[k] << 1) | (w[k - 1] >> 63);
    w[0] <<= 1;
    Wide carry = 0;
    for (int i = 0; i < 4; ++i) {
        Wide sq = static_cast<Wide>(x[i]) * x[i];
        carry += static_cast<Wide>(w[2 * i]) + static_cast<uint64_t>(sq);
        w[2 * i] = static_cast<uint64_t>(carry);
        carry >>= 64;
        carry += static_cast<Wide>(w[2 * i + 1]) + static_cast<uint64_t>(sq >> 64);
        w[2 * i + 1] = static_cast<uint64_t>(carry);
        carry >>= 64;
    }
}

// The product is built in w and copied out last, so here r could overlap an input; the column
// version below does not allow that.
void limbsMul8(uint32_t* r, const uint32_t* a, const uint32_t* b)
{
    uint64_t x[4], y[4], w[8];
    toWords(x, a);
    toWords(y, b);
    wordsMul4(w, x, y);
    fromWords(r, w);
}

void limbsSqr8(uint32_t* r, const uint32_t* a)
{
    uint64_t x[4], w[8];
    toWords(x, a);
    wordsSqr4(w, x);
    fromWords(r, w);
}

#else

namespace {

// A 96-bit column sum: a column of the 8-by-8 product holds at most eight
// products below 2^64 plus the carry of the previous column, below 2^67.
struct Column {
    uint64_t low;
    uint32_t high;

    void add(uint64_t v)
    {
        low += v;
        // An unsigned sum smaller than its addend has wrapped, which is a carry into the high
        // part.
        high += low < v;
    }
    // Emits the lowest 32 bits and shifts the sum down by one limb.
    uint32_t shift()
    {
        uint32_t out = static_cast<uint32_t>(low);
        // The carry part moves into the upper half of low, so high can restart at zero for the
        // next column.
        low = (low >> 32) | (static_cast<uint64_t>(high) << 32);
        high = 0;
        return out;
    }
};

inline uint64_t product(uint32_t a, uint32_t b) { return static_cast<uint64_t>(a) * b; }

} // namespace

// Column k sums the products whose limb indices add up to k; for k = 9, i runs from 2 to 7. r[0]
// is written while a[0] and b[0] are still needed, so r must not overlap either input.
void limbsMul8(uint32_t* r, const uint32_t* a, const uint32_t* b)
{
    Column c = {0, 0};
    for (int k = 0; k < 15; ++k) {
        int from = k < 8 ? 0 : k - 7;
        int to = k < 8 ? k : 7;
        for (int i = from; i <= to; ++i)
            c.add(product(a[i], b[k - i]));
        r[k] = c.shift();
    }
    // The product fits in 16 limbs, so what is left after column 14 is a single limb.
    r[15] = static_cast<uint32_t>(c.low);
}

void limbsSqr8(uint32_t* r, const uint32_t* a)
{
    Column c = {0, 0};
    for (int k = 0; k < 15; ++k) {
        int from = k < 8 ? 0 : k - 7;
        int to = k < 8 ? k : 7;
        // Cross products i < j of this column, summed once and then doubled:
        // at most four of them, below 2^66, so the doubled sum is below 2^67.
        Column cross = {0, 0};
        // Stopping at i < k - i takes each pair once: column 8 sums (1,7), (2,6) and (3,5), and
        // a[4] squared is added separately below. Odd columns have no square.
        for (int i = from; i < k - i && i <= to; ++i)
            cross.add(product(a[i], a[k - i]));
        // The top bit of low must be moved into high before low is shifted, or the doubling would
        // lose it.
        cross.high = (cross.high << 1) | static_cast<uint32_t>(cross.low >> 63);
        cross.low <<= 1;
        c.add(cross.low);
        c.high += cross.high;
        if ((k & 1) == 0)
            c.add(product(a[k / 2], a[k / 2]));
        r[k] = c.shift();
    }
    r[15] = static_cast<uint32_t>(c.low);
}

#endif
