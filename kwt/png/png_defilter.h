#pragma once
#include <stdint.h>

// Undoes the PNG row filters of 4-byte pixels: raw holds height rows of one
// filter-type byte and width * 4 filtered bytes, out receives height rows of
// width * 4 bytes. Answers false at the first filter type above 4. The caller
// guarantees both buffers are that large.
bool defilterPNG(const unsigned char* raw, unsigned char* out, uint32_t width, uint32_t height);
