/*
 * Runs AES rounds on the x86 instructions and tells whether they can be used.
 * aesInstructionsUsable joins a processor check with a switch that allowAesInstructions sets. The
 * encrypt and decrypt functions do not check for themselves, so a caller needs a true answer from
 * it first; on other processors they have empty bodies.
 */
#include "net/crypto/aes_instructions.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <wmmintrin.h>
#endif

namespace {

bool& allowed()
{
    static bool value = true;
    return value;
}

bool processorHasThem()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned int a = 0, b = 0, c = 0, d = 0;
    // Fails when the processor does not offer CPUID leaf 1, which holds the feature bits.
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    // ECX bit 25: AES; EDX bit 26: SSE2, which a 32-bit processor may lack.
    return (c & (1u << 25)) != 0 && (d & (1u << 26)) != 0;
#else
    return false;
#endif
}

} // namespace

bool aesInstructionsUsable()
{
    // The processor is asked only once, while the switch is read on each call.
    static const bool present = processorHasThem();
    return present && allowed();
}

void allowAesInstructions(bool value) { allowed() = value; }

#if defined(__x86_64__) || defined(__i386__)

// The target attribute enables the instructions for this function alone, so the rest of the
// program need not be built for them.
__attribute__((target("aes,sse2"))) void aesInstructionsEncrypt(const unsigned char* keys, unsigned int rounds,
                                                                const unsigned char* in, unsigned char* out)
{
    const __m128i* k = reinterpret_cast<const __m128i*>(keys);
    // The unaligned loads are needed because plain byte pointers promise no 16-byte alignment.
    __m128i s = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), _mm_loadu_si128(k));
    for (unsigned int r = 1; r < rounds; ++r)
        s = _mm_aesenc_si128(s, _mm_loadu_si128(k + r));
    s = _mm_aesenclast_si128(s, _mm_loadu_si128(k + rounds));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), s);
}

__attribute__((target("aes,sse2"))) void aesInstructionsDecrypt(const unsigned char* keys, unsigned int rounds,
                                                                const unsigned char* in, unsigned char* out)
{
    const __m128i* k = reinterpret_cast<const __m128i*>(keys);
    __m128i s = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), _mm_loadu_si128(k));
    for (unsigned int r = 1; r < rounds; ++r)
        s = _mm_aesdec_si128(s, _mm_loadu_si128(k + r));
    s = _mm_aesdeclast_si128(s, _mm_loadu_si128(k + rounds));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), s);
}

#else

// Never called: aesInstructionsUsable() is false here.
void aesInstructionsEncrypt(const unsigned char*, unsigned int, const unsigned char*, unsigned char*) {}
void aesInstructionsDecrypt(const unsigned char*, unsigned int, const unsigned char*, unsigned char*) {}

#endif
