/*
 * Decides whether the processor can run SHA-1 in hardware and, if so, puts whole 64-byte blocks
 * through those instructions. sha1InstructionsUsable combines a CPUID probe with a switch set by
 * allowSha1Instructions. Callers need a true answer from it before calling
 * sha1InstructionsCompress, which makes no check of its own. The compressor keeps four state words
 * in one register and the fifth in another, and writes them back after the last block.
 */
#include "net/crypto/sha1_instructions.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

// A function-local static is initialised on first use, so the switch works even when it is called
// from another file's static initialiser.
bool& allowed()
{
    static bool value = true;
    return value;
}

bool processorHasThem()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned int a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    // ECX bit 9: SSSE3, bit 19: SSE4.1.
    if ((c & (1u << 9)) == 0 || (c & (1u << 19)) == 0)
        return false;
    // Leaf 7 may be read only if the processor reports it. __cpuid_count makes no such check, and
    // an unsupported leaf could return unrelated bits that look like the SHA flag.
    if (__get_cpuid_max(0, nullptr) < 7)
        return false;
    __cpuid_count(7, 0, a, b, c, d);
    // EBX bit 29: SHA.
    return (b & (1u << 29)) != 0;
#else
    return false;
#endif
}

} // namespace

bool sha1InstructionsUsable()
{
    // The probe runs once, but the switch is read on each call, so it can be flipped at run time.
    // Setting it to true cannot enable instructions the processor lacks.
    static const bool present = processorHasThem();
    return present && allowed();
}

void allowSha1Instructions(bool value) { allowed() = value; }

#if defined(__x86_64__) || defined(__i386__)

// Four rounds per group g (0..19) over the message ring m[0..3]: the group's
// words are m[g % 4]; the schedule of later words runs three groups ahead
// (sha1msg1, then an xor, then sha1msg2), and the fifth word (e) alternates
// between e0 and e1.
#define SHA1_GROUP(g)                                                                                                  \
    do {                                                                                                               \
        if ((g) == 0) {                                                                                                \
            e0 = _mm_add_epi32(e0, m[0]);                                                                              \
            e1 = abcd;                                                                                                 \
            abcd = _mm_sha1rnds4_epu32(abcd, e0, 0);                                                                   \
        } else if ((g) % 2 == 1) {                                                                                     \
            e1 = _mm_sha1nexte_epu32(e1, m[(g) % 4]);                                                                  \
            e0 = abcd;                                                                                                 \
            if ((g) >= 3 && (g) <= 18)                                                                                 \
                m[((g) + 1) % 4] = _mm_sha1msg2_epu32(m[((g) + 1) % 4], m[(g) % 4]);                                   \
            abcd = _mm_sha1rnds4_epu32(abcd, e1, (g) / 5);                                                             \
        } else {                                                                                                       \
            e0 = _mm_sha1nexte_epu32(e0, m[(g) % 4]);                                                                  \
            e1 = abcd;                                                                                                 \
            if ((g) >= 3 && (g) <= 18)                                                                                 \
                m[((g) + 1) % 4] = _mm_sha1msg2_epu32(m[((g) + 1) % 4], m[(g) % 4]);                                   \
            abcd = _mm_sha1rnds4_epu32(abcd, e0, (g) / 5);                                                             \
        }                                                                                                              \
        if ((g) >= 1 && (g) <= 16)                                                                                     \
            m[((g) + 3) % 4] = _mm_sha1msg1_epu32(m[((g) + 3) % 4], m[(g) % 4]);                                       \
        if ((g) >= 2 && (g) <= 17)                                                                                     \
            m[((g) + 2) % 4] = _mm_xor_si128(m[((g) + 2) % 4], m[(g) % 4]);                                            \
    } while (0)

// The target attribute lets this one function use the SHA intrinsics while the rest of the program
// is built for older processors. Running it on a processor without them raises an illegal
// instruction. The loads are unaligned, so p needs no alignment. With count 0 the state is written
// back unchanged.
__attribute__((target("sha,sse4.1,ssse3"))) void sha1InstructionsCompress(uint32_t* state, const unsigned char* p,
                                                                          size_t count)
{
    // Each 32-bit word of a block is big-endian; the whole block's words go
    // into the lanes in reverse order.
    const __m128i order = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    // 0x1B reverses the four lanes, because the SHA instructions expect h0 (a) in the highest lane
    // while the load puts it in the lowest.
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    // The fifth word sits in the top lane, where sha1nexte and sha1rnds4 look for it; the other
    // lanes stay zero so that adding m[0] leaves those message words intact.
    __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
    for (; count != 0; --count, p += 64) {
        const __m128i abcdBefore = abcd;
        const __m128i eBefore = e0;
        __m128i e1;
        __m128i m[4];
        for (int k = 0; k < 4; ++k)
            m[k] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k)), order);
        // Group 0 adds e directly, since the state supplies it. Later groups derive e with
        // sha1nexte from the a of four rounds earlier, which is why abcd is saved before each
        // group's rounds.
        SHA1_GROUP(0);
        // Example of the schedule: m[0] gets sha1msg1 in group 1, the xor in group 2 and sha1msg2
        // in group 3, and then holds words 16 to 19 for group 4. The groups must therefore run in
        // ascending order.
        SHA1_GROUP(1);
        SHA1_GROUP(2);
        SHA1_GROUP(3);
        SHA1_GROUP(4);
        SHA1_GROUP(5);
        SHA1_GROUP(6);
        // The round function selector must be a compile-time constant, so the groups are written
        // out with literal numbers. Here 7 / 5 = 1 selects the second function, for rounds 28 to
        // 31.
        SHA1_GROUP(7);
        SHA1_GROUP(8);
        SHA1_GROUP(9);
        SHA1_GROUP(10);
        SHA1_GROUP(11);
        SHA1_GROUP(12);
        SHA1_GROUP(13);
        SHA1_GROUP(14);
        SHA1_GROUP(15);
        SHA1_GROUP(16);
        SHA1_GROUP(17);
        SHA1_GROUP(18);
        SHA1_GROUP(19);
        // Group 19 left the abcd from before its rounds in e0, so this one step both rotates that
        // a into the final e and adds the block's starting e.
        e0 = _mm_sha1nexte_epu32(e0, eBefore);
        abcd = _mm_add_epi32(abcd, abcdBefore);
    }
    // The same lane reversal undoes itself, putting h0 back at state[0].
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}

#undef SHA1_GROUP

#else

// Lets callers link on other processors. It leaves the state untouched, and sha1InstructionsUsable
// answers false there.
void sha1InstructionsCompress(uint32_t*, const unsigned char*, size_t) {}

#endif
