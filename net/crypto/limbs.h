#pragma once
// Kernels on little-endian arrays of 32-bit limbs. Products and carries go
// through 64-bit integers only, so the same code is exact on 32-bit targets.
#include <stdint.h>

// r = a + b over n limbs; answers the carry (0 or 1). r may alias a or b.
uint32_t limbsAdd(uint32_t* r, const uint32_t* a, const uint32_t* b, uint32_t n);
// r = a + k over n limbs; answers the carry. r may alias a.
uint32_t limbsAddSmall(uint32_t* r, const uint32_t* a, uint32_t n, uint32_t k);
// r = a - b over n limbs; answers the borrow (0 or 1). r may alias a or b.
uint32_t limbsSub(uint32_t* r, const uint32_t* a, const uint32_t* b, uint32_t n);
// r = a * k over n limbs; answers the limb carried out. r may alias a.
uint32_t limbsMulSmall(uint32_t* r, const uint32_t* a, uint32_t n, uint32_t k);
// r += a * k over n limbs; answers the limb carried out of r[n - 1].
uint32_t limbsMulSmallAdd(uint32_t* r, const uint32_t* a, uint32_t n, uint32_t k);
// -1, 0 or 1 as a is below, equal to or above b, both n limbs.
int limbsCompare(const uint32_t* a, const uint32_t* b, uint32_t n);

// Schoolbook r[na + nb] = a * b; r must not overlap a or b; na, nb >= 1.
void limbsMul(uint32_t* r, const uint32_t* a, uint32_t na, const uint32_t* b, uint32_t nb);
// Schoolbook r[2n] = a^2 with each cross product counted twice; r must not
// overlap a; n >= 1.
void limbsSqr(uint32_t* r, const uint32_t* a, uint32_t n);

// Column-wise (comba) 256-bit products: r[16] = a[8] * b[8], r[16] = a[8]^2.
// r must not overlap the inputs.
void limbsMul8(uint32_t* r, const uint32_t* a, const uint32_t* b);
void limbsSqr8(uint32_t* r, const uint32_t* a);

#if defined(__SIZEOF_INT128__)
// The same 256-bit products on four 64-bit words: r[8] = a[4] * b[4],
// r[8] = a[4]^2; r must not overlap the inputs.
void wordsMul4(uint64_t* r, const uint64_t* a, const uint64_t* b);
void wordsSqr4(uint64_t* r, const uint64_t* a);
#endif
