#include "kwt/png/png_reader.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

#include "foundation/stream.h"
#include "kwt/png/png_defilter.h"
#include "kwt/png/png_input.h"

// Invariants of this reader, whatever the bytes say:
// - no read goes past the input: every read asks the input for an exact count;
// - a chunk length never sizes an allocation: image data is fed to inflate in
//   pieces of at most IDAT_PIECE bytes and other chunks are skipped unread;
// - the raw and output sizes are computed in 64 bits and refused unless they
//   fit 32 bits; the raw buffer grows only as inflated bytes arrive and never
//   beyond the raw size, so memory follows the data actually present;
// - rows are defiltered only when inflate filled the whole raw buffer, so no
//   uninitialised byte reaches the pixels;
// - every failure frees what was allocated and ends the zlib stream.

namespace {

const unsigned char SIGNATURE[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
const uint32_t IDAT_PIECE = 65536;
const uint32_t FIRST_RAW_CAPACITY = 65536;

uint32_t load32be(const unsigned char* p)
{
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
}

bool isType(const unsigned char* header, const char* type) { return memcmp(header + 4, type, 4) == 0; }

class PngReader {
public:
    PngReader(PngInput& input, unsigned int* width, unsigned int* height) : input(input), width(width), height(height)
    {
    }
    ~PngReader();

    unsigned char* run();
    bool header();

private:
    bool walk(bool headerOnly);
    bool readHeader(uint32_t length);
    bool readImageData(uint32_t length);
    bool feed(const unsigned char* data, uint32_t length);
    bool growRaw();
    unsigned char* finish();

    PngInput& input;
    unsigned int* width;
    unsigned int* height;
    z_stream stream;
    bool streamOpen = false;
    bool streamEnded = false;
    unsigned char* raw = 0;
    uint32_t rawSize = 0; // 0 until a header was read
    uint32_t rawCapacity = 0;
    unsigned char* piece = 0;
};

PngReader::~PngReader()
{
    if (streamOpen)
        inflateEnd(&stream);
    free(raw);
    free(piece);
}

unsigned char* PngReader::run() { return walk(false) ? finish() : 0; }

bool PngReader::header() { return walk(true); }

// Walks the chunks up to the end mark, or up to the header alone.
bool PngReader::walk(bool headerOnly)
{
    *width = 0;
    *height = 0;
    unsigned char signature[8];
    if (!input.read(signature, 8) || memcmp(signature, SIGNATURE, 8) != 0)
        return false;
    memset(&stream, 0, sizeof stream);
    if (inflateInit(&stream) != Z_OK)
        return false;
    streamOpen = true;
    for (;;) {
        unsigned char header[8];
        if (!input.read(header, 8)) {
            logStream << "ERROR: could not read chunk header" << endl;
            return false;
        }
        const uint32_t length = load32be(header);
        if (isType(header, "IHDR")) {
            if (!readHeader(length))
                return false;
            if (headerOnly)
                return true;
        } else if (isType(header, "IDAT")) {
            if (!readImageData(length))
                return false;
        } else if (isType(header, "IEND")) {
            return !headerOnly;
        } else {
            input.skip(length);
            input.skip(4);
        }
    }
}

bool PngReader::readHeader(uint32_t length)
{
    if (length != 13) {
        logStream << "ERROR: bad png header size" << endl;
        return false;
    }
    unsigned char ihdr[13];
    if (!input.read(ihdr, 13)) {
        logStream << "ERROR: could not read inline png header" << endl;
        return false;
    }
    *width = load32be(ihdr);
    *height = load32be(ihdr + 4);
    const unsigned int depth = ihdr[8], colorType = ihdr[9], compression = ihdr[10], filter = ihdr[11],
                       interlace = ihdr[12];
    // A repeated header starts the image over, stream included, so that no
    // pointer into the old buffer survives it.
    free(raw);
    raw = 0;
    rawSize = rawCapacity = 0;
    stream.next_out = 0;
    stream.avail_out = 0;
    streamEnded = false;
    if (inflateReset(&stream) != Z_OK)
        return false;
    const uint64_t rawBytes = ((uint64_t)*width * 4 + 1) * *height;
    const uint64_t outBytes = (uint64_t)*width * *height * 4;
    if (*width == 0 || *height == 0 || rawBytes > 0xFFFFFFFFu || outBytes > 0xFFFFFFFFu) {
        logStream << "ERROR: bad png image size width=" << *width << ", height=" << *height << endl;
        return false;
    }
    rawSize = (uint32_t)rawBytes;
    if (depth != 8 || colorType != 6 || compression != 0 || filter != 0 || interlace != 0) {
        logStream << "ERROR: unsupported png format" << endl;
        logStream << "depth=" << depth << ", color-type=" << colorType << ", compression=" << compression
                  << ", filter=" << filter << ", interlace=" << interlace << endl;
        return false;
    }
    input.skip(4);
    return true;
}

bool PngReader::readImageData(uint32_t length)
{
    if (rawSize == 0)
        return false;
    if (!piece) {
        piece = (unsigned char*)malloc(IDAT_PIECE);
        if (!piece)
            return false;
    }
    while (length > 0) {
        const uint32_t n = length < IDAT_PIECE ? length : IDAT_PIECE;
        if (!input.read(piece, n))
            return false;
        if (!feed(piece, n))
            return false;
        length -= n;
    }
    input.skip(4);
    return true;
}

bool PngReader::feed(const unsigned char* data, uint32_t length)
{
    stream.next_in = const_cast<unsigned char*>(data);
    stream.avail_in = length;
    while (stream.avail_in > 0 && !streamEnded) {
        const bool full = stream.total_out >= rawSize;
        if (stream.avail_out == 0 && !full && !growRaw())
            return false;
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            streamEnded = true;
        } else if (result == Z_BUF_ERROR && full) {
            // More data than the image holds: the rest is ignored.
            break;
        } else if (result != Z_OK) {
            logStream << "png gunzip failed" << endl;
            return false;
        }
    }
    stream.avail_in = 0;
    stream.next_in = 0;
    return true;
}

bool PngReader::growRaw()
{
    uint32_t capacity = rawCapacity == 0 ? FIRST_RAW_CAPACITY : rawCapacity;
    if (rawCapacity != 0)
        capacity = rawCapacity > rawSize / 2 ? rawSize : rawCapacity * 2;
    if (capacity > rawSize)
        capacity = rawSize;
    unsigned char* grown = (unsigned char*)realloc(raw, capacity);
    if (!grown) {
        logStream << "ERROR: png out of memory" << endl;
        return false;
    }
    const uint32_t produced = (uint32_t)stream.total_out;
    raw = grown;
    rawCapacity = capacity;
    stream.next_out = raw + produced;
    stream.avail_out = capacity - produced;
    return true;
}

unsigned char* PngReader::finish()
{
    inflateEnd(&stream);
    streamOpen = false;
    if (rawSize == 0)
        return 0;
    if (stream.total_out < rawSize) {
        logStream << "ERROR: png image data incomplete" << endl;
        return 0;
    }
    unsigned char* out = (unsigned char*)malloc((size_t)*width * *height * 4);
    if (!out) {
        logStream << "ERROR: png out of memory" << endl;
        return 0;
    }
    if (!defilterPNG(raw, out, *width, *height)) {
        logStream << "png defilter failed" << endl;
        free(out);
        return 0;
    }
    return out;
}

} // namespace

unsigned char* loadPNG(FILE* file, unsigned int* width, unsigned int* height)
{
    FilePngInput input(file);
    PngReader reader(input, width, height);
    return reader.run();
}

unsigned char* decodePNG(const unsigned char* data, unsigned int length, unsigned int* width, unsigned int* height)
{
    MemoryPngInput input(data, length);
    PngReader reader(input, width, height);
    return reader.run();
}

bool readPNGHeader(const unsigned char* data, unsigned int length, unsigned int* width, unsigned int* height)
{
    MemoryPngInput input(data, length);
    PngReader reader(input, width, height);
    return reader.header();
}
