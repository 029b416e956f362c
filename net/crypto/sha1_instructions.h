#pragma once
// SHA-1 blocks through the processor's SHA instructions. The portable rounds
// (sha1.cpp) take about 22 instructions a byte, most of a sealed record's
// cost; these take a few. The state is the five words h0..h4 in order.
#include <stddef.h>
#include <stdint.h>

// Whether this processor has the SHA instructions (with the SSSE3 and SSE4.1
// ones they need) and they are allowed.
bool sha1InstructionsUsable();
// For tests and benchmarks: with false, SHA-1 takes the portable rounds.
void allowSha1Instructions(bool allowed);

// Runs count 64-byte blocks from blocks through the compression function.
void sha1InstructionsCompress(uint32_t* state, const unsigned char* blocks, size_t count);
