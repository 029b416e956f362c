/*
 * Restores pixel bytes row by row from the top and left to right, an order it depends on: the
 * predictors read neighbours from out, which must already be restored, not from the filtered
 * input. The byte that leads each row picks the predictor for the whole row, and type 0 adds
 * nothing.
 */
#include "kwt/png/png_defilter.h"

#include <stddef.h>

namespace {

const uint32_t BYTES_PER_PIXEL = 4;

// Picks the neighbour nearest to a + b - c, with ties going to a, then b: for 10, 20 and 15 the
// estimate is 15, so c wins.
unsigned int paeth(unsigned int a, unsigned int b, unsigned int c)
{
    int p = (int)a + (int)b - (int)c;
    int pa = p > (int)a ? p - (int)a : (int)a - p;
    int pb = p > (int)b ? p - (int)b : (int)b - p;
    int pc = p > (int)c ? p - (int)c : (int)c - p;
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

} // namespace

bool defilterPNG(const unsigned char* raw, unsigned char* out, uint32_t width, uint32_t height)
{
    // Sizes were checked to fit 32 bits before the buffers were made.
    const uint32_t stride = width * BYTES_PER_PIXEL;
    for (uint32_t row = 0; row < height; ++row) {
        const unsigned char* in = raw + (size_t)row * (stride + 1);
        unsigned char* line = out + (size_t)row * stride;
        const unsigned char* above = row > 0 ? line - stride : 0;
        const unsigned int type = *in++;
        if (type > 4)
            return false;
        for (uint32_t x = 0; x < stride; ++x) {
            // Neighbours beyond the left or top edge count as 0.
            unsigned int a = x >= BYTES_PER_PIXEL ? line[x - BYTES_PER_PIXEL] : 0;
            unsigned int b = above ? above[x] : 0;
            unsigned int c = above && x >= BYTES_PER_PIXEL ? above[x - BYTES_PER_PIXEL] : 0;
            unsigned int predictor = 0;
            switch (type) {
            case 1: predictor = a; break;
            case 2: predictor = b; break;
            case 3: predictor = (a + b) / 2; break;
            case 4: predictor = paeth(a, b, c); break;
            default: break;
            }
            // The sum wraps at 256: 200 + 100 gives 44.
            line[x] = (unsigned char)(in[x] + predictor);
        }
    }
    return true;
}
