#pragma once
// Byte-order loads and stores for the cryptographic code. Written byte by byte
// so that they need no alignment; compilers turn them into single moves.
#include <stdint.h>

inline uint32_t load32be(const unsigned char* p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3];
}

inline uint32_t load32le(const unsigned char* p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

inline void store32be(unsigned char* p, uint32_t v)
{
    p[0] = (unsigned char)(v >> 24);
    p[1] = (unsigned char)(v >> 16);
    p[2] = (unsigned char)(v >> 8);
    p[3] = (unsigned char)v;
}

inline void store32le(unsigned char* p, uint32_t v)
{
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
    p[2] = (unsigned char)(v >> 16);
    p[3] = (unsigned char)(v >> 24);
}

inline void store64be(unsigned char* p, uint64_t v)
{
    store32be(p, (uint32_t)(v >> 32));
    store32be(p + 4, (uint32_t)v);
}

inline void store64le(unsigned char* p, uint64_t v)
{
    store32le(p, (uint32_t)v);
    store32le(p + 4, (uint32_t)(v >> 32));
}

inline uint32_t rotl32(uint32_t v, unsigned int n) { return (v << n) | (v >> ((32 - n) & 31)); }

inline uint32_t rotr32(uint32_t v, unsigned int n) { return (v >> n) | (v << ((32 - n) & 31)); }
