// Device-served icon sheets go through the PNG reader: any bytes must give
// either null or a buffer of exactly width * height * 4 initialised bytes.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include "foundation/stream.h"
#include "kwt/png/png_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Log lines go to a buffer emptied for every input.
    stringbuf sink;
    streambuf* console = logStream.rdbuf(&sink);
    unsigned int width = 0, height = 0;
    unsigned char* pixels = decodePNG(data, (unsigned int)size, &width, &height);
    if (pixels) {
        // Touch every byte so the sanitizers see any read past the buffer.
        volatile unsigned int sum = 0;
        for (size_t i = 0; i < (size_t)width * height * 4; ++i)
            sum = sum + pixels[i];
        if (width == 0 || height == 0)
            abort();
        free(pixels);
    }
    logStream.rdbuf(console);
    return 0;
}
