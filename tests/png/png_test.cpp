// The PNG reader against fixtures written by tests/data/png/make_png_fixtures.py
// (an independent encoder: Python's zlib and its own row filters) and against
// images built here byte by byte.
#include <gtest/gtest.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "kwt/png/png_reader.h"
#include "tests/support/log_capture.h"

namespace {

// Checks PNG decoding to 8-bit RGBA, from memory and from a file, along with the cheaper
// header-only check. Small helpers assemble images chunk by chunk, so a test can break one thing
// at a time: order, length, size, filter or compressed data. The fromMemory and fromFile helpers
// run the reader and copy its result into a Decoded, which the tests compare with reference pixels
// or with another decode. For refused input the tests mostly look at the captured log and the
// reported size as well, since these tell one refusal from another.
typedef std::vector<unsigned char> Bytes;

std::string dataPath(const char* name) { return std::string(ZV_TEST_DATA_DIR) + "/png/" + name; }

// A file that cannot be opened gives an empty vector. Tests that expect a refusal must rule that
// out first, because empty input is refused too.
Bytes readFile(const char* name)
{
    Bytes bytes;
    FILE* f = fopen(dataPath(name).c_str(), "rb");
    if (!f)
        return bytes;
    unsigned char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(f);
    return bytes;
}

struct Decoded {
    Bytes pixels;
    bool ok = false;
    // Start values that no test expects, so a size the reader failed to set does not pass for a
    // reported 0.
    unsigned int width = 0xDEAD, height = 0xBEEF;
};

// The reader hands over a buffer of width * height * 4 bytes that the caller releases with free.
// The size is taken from the reported width and height, so these must be right whenever the
// pointer is not null.
Decoded fromMemory(const Bytes& bytes)
{
    Decoded d;
    unsigned char* p = decodePNG(bytes.data(), (unsigned int)bytes.size(), &d.width, &d.height);
    if (p) {
        d.ok = true;
        // Widening the first factor makes the whole product size_t, so it is not computed in 32
        // bits.
        d.pixels.assign(p, p + (size_t)d.width * d.height * 4);
        free(p);
    }
    return d;
}

// The file is closed here, after loadPNG. A missing fixture also gives ok false, but it leaves the
// start sizes and an empty log, which is how the refusal tests notice it.
Decoded fromFile(const char* name)
{
    Decoded d;
    FILE* f = fopen(dataPath(name).c_str(), "rb");
    if (!f)
        return d;
    unsigned char* p = loadPNG(f, &d.width, &d.height);
    fclose(f);
    if (p) {
        d.ok = true;
        d.pixels.assign(p, p + (size_t)d.width * d.height * 4);
        free(p);
    }
    return d;
}

// PNG numbers are big-endian: 13 becomes 00 00 00 0D.
void put32(Bytes& out, uint32_t v)
{
    out.push_back((unsigned char)(v >> 24));
    out.push_back((unsigned char)(v >> 16));
    out.push_back((unsigned char)(v >> 8));
    out.push_back((unsigned char)v);
}

// CRCs are written as zero: the reader does not check them.
void putChunk(Bytes& out, const char* type, const Bytes& data, uint32_t claimedLength)
{
    // The claimed length is separate from the data, so a chunk can announce more than it holds.
    put32(out, claimedLength);
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, 0);
}

void putChunk(Bytes& out, const char* type, const Bytes& data) { putChunk(out, type, data, (uint32_t)data.size()); }

Bytes signature()
{
    static const unsigned char sig[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    return Bytes(sig, sig + 8);
}

// Makes the 13 bytes of an IHDR: two 4-byte sizes, then depth, colour type, compression, filter
// and interlace. The defaults, depth 8 and colour type 6, are the RGBA form the reader accepts.
Bytes header(uint32_t width, uint32_t height, unsigned char depth = 8, unsigned char colour = 6)
{
    Bytes h;
    put32(h, width);
    put32(h, height);
    h.push_back(depth);
    h.push_back(colour);
    h.push_back(0);
    h.push_back(0);
    h.push_back(0);
    return h;
}

Bytes deflate(const Bytes& raw)
{
    // compressBound gives the worst case. compress2 then replaces `size` with the length really
    // used, and the vector is cut to that.
    uLongf size = compressBound((uLong)raw.size());
    Bytes out(size);
    EXPECT_EQ(Z_OK, compress2(out.data(), &size, raw.data(), (uLong)raw.size(), 9));
    out.resize(size);
    return out;
}

// Unfiltered rows (filter type 0) of a width x height image.
Bytes plainRows(uint32_t width, uint32_t height, unsigned char seed)
{
    Bytes raw;
    for (uint32_t y = 0; y < height; ++y) {
        // Every row starts with its filter byte, so a row takes 1 + width * 4 bytes.
        raw.push_back(0);
        for (uint32_t x = 0; x < width * 4; ++x)
            raw.push_back((unsigned char)(seed + x * 3 + y * 29));
    }
    return raw;
}

// A complete file with one IDAT; `raw` may be too short, too long or wrongly filtered, as the test
// needs.
Bytes image(uint32_t width, uint32_t height, const Bytes& raw)
{
    Bytes png = signature();
    putChunk(png, "IHDR", header(width, height));
    putChunk(png, "IDAT", deflate(raw));
    putChunk(png, "IEND", Bytes());
    return png;
}

TEST(PngReader, DecodesFixturesToTheReferencePixels)
{
    const Bytes reference = readFile("rgba8.rgba");
    // Also catches a missing reference file, which would have size 0.
    ASSERT_EQ(13u * 11u * 4u, reference.size());
    // One IDAT; seven IDATs with ancillary chunks before them and bad CRCs.
    for (const char* name : {"rgba8.png", "rgba8_split.png"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        Decoded file = fromFile(name);
        ASSERT_TRUE(file.ok);
        EXPECT_EQ(13u, file.width);
        EXPECT_EQ(11u, file.height);
        EXPECT_EQ(reference, file.pixels);
        Decoded memory = fromMemory(readFile(name));
        ASSERT_TRUE(memory.ok);
        EXPECT_EQ(reference, memory.pixels);
        EXPECT_EQ("", log.text());
    }
}

TEST(PngReader, ImageDataInAnyNumberOfChunksDecodesTheSame)
{
    const uint32_t w = 40, h = 30;
    const Bytes raw = plainRows(w, h, 7);
    const Bytes compressed = deflate(raw);
    const Decoded whole = fromMemory(image(w, h, raw));
    ASSERT_TRUE(whole.ok);
    // Pieces of one byte split even the two-byte zlib header across chunks, so the decompressor's
    // state has to carry over from chunk to chunk.
    for (size_t piece : {size_t(1), size_t(2), size_t(17), size_t(100), compressed.size()}) {
        Bytes png = signature();
        putChunk(png, "IHDR", header(w, h));
        for (size_t at = 0; at < compressed.size(); at += piece) {
            // The last piece is usually shorter: 250 compressed bytes in pieces of 100 end with
            // one of 50.
            size_t n = std::min(piece, compressed.size() - at);
            putChunk(png, "IDAT", Bytes(compressed.begin() + at, compressed.begin() + at + n));
            putChunk(png, "IDAT", Bytes()); // empty chunks are legal
        }
        putChunk(png, "IEND", Bytes());
        Decoded split = fromMemory(png);
        ASSERT_TRUE(split.ok) << piece;
        EXPECT_EQ(whole.pixels, split.pixels) << piece;
    }
}

TEST(PngReader, RefusesOtherKindsWithTheHeaderReported)
{
    struct Case {
        const char* file;
        const char* detail;
    } cases[] = {
        {"rgb8.png", "depth=8, color-type=2, compression=0, filter=0, interlace=0\n"},
        {"palette8.png", "depth=8, color-type=3, compression=0, filter=0, interlace=0\n"},
        {"rgba16.png", "depth=16, color-type=6, compression=0, filter=0, interlace=0\n"},
        {"interlaced.png", "depth=8, color-type=6, compression=0, filter=0, interlace=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        Decoded d = fromFile(c.file);
        EXPECT_FALSE(d.ok);
        // The size is reported although the format is refused, so a caller cannot take a filled-in
        // size as a sign of success.
        EXPECT_EQ(3u, d.width);
        EXPECT_EQ(2u, d.height);
        EXPECT_EQ(std::string("ERROR: unsupported png format\n") + c.detail, log.text());
    }
}

TEST(PngReader, MalformedStructureFailsWithItsReason)
{
    const Bytes raw = plainRows(2, 2, 1);
    Bytes idatFirst = signature();
    putChunk(idatFirst, "IDAT", deflate(raw));
    putChunk(idatFirst, "IHDR", header(2, 2));
    putChunk(idatFirst, "IEND", Bytes());

    Bytes badHeaderSize = signature();
    putChunk(badHeaderSize, "IHDR", Bytes(12, 0));

    Bytes shortHeader = signature();
    // Announces 13 bytes, but only the 4 bytes of the width follow.
    put32(shortHeader, 13);
    shortHeader.insert(shortHeader.end(), {'I', 'H', 'D', 'R', 0, 0, 0, 2});

    Bytes noEnd = image(2, 2, raw);
    // An empty chunk takes 12 bytes (length, type and CRC, 4 each), so this removes exactly the
    // IEND.
    noEnd.resize(noEnd.size() - 12);

    Bytes garbage = signature();
    putChunk(garbage, "IHDR", header(2, 2));
    // A zlib stream has 8 in the low four bits of its first byte; 0x5A has 10 there, so
    // decompression fails at the start.
    putChunk(garbage, "IDAT", Bytes(20, 0x5A));
    putChunk(garbage, "IEND", Bytes());

    Bytes badFilter = raw;
    // A row of two pixels takes 1 + 2 * 4 = 9 bytes, so index 9 is the second row's filter byte.
    // PNG defines filter types 0 to 4.
    badFilter[9] = 5; // second row
    Bytes filter5 = image(2, 2, badFilter);

    Bytes notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};

    struct Case {
        const char* name;
        Bytes bytes;
        std::string log;
        // The size stays 0 by 0 until an IHDR has been read whole; failures after that report the
        // 2 by 2 it gave.
        unsigned int width, height;
    } cases[] = {
        {"IDAT before IHDR", idatFirst, "", 0, 0},
        {"header of 12 bytes", badHeaderSize, "ERROR: bad png header size\n", 0, 0},
        {"header cut short", shortHeader, "ERROR: could not read inline png header\n", 0, 0},
        {"no IEND", noEnd, "ERROR: could not read chunk header\n", 2, 2},
        {"not deflate data", garbage, "png gunzip failed\n", 2, 2},
        {"filter type 5", filter5, "png defilter failed\n", 2, 2},
        {"not a PNG", notPng, "", 0, 0},
        {"empty", Bytes(), "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Decoded d = fromMemory(c.bytes);
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(c.log, log.text());
        EXPECT_EQ(c.width, d.width);
        EXPECT_EQ(c.height, d.height);
    }
}

TEST(PngReader, FixtureWithFilterFiveIsRefused)
{
    LogCapture log;
    EXPECT_FALSE(fromFile("filter5.png").ok);
    EXPECT_EQ("png defilter failed\n", log.text());
}

TEST(PngReader, ImageDataEndingEarlyIsRefusedNotPadded)
{
    LogCapture log;
    Decoded fixture = fromFile("short_data.png");
    EXPECT_FALSE(fixture.ok);
    EXPECT_EQ(13u, fixture.width);
    EXPECT_EQ(11u, fixture.height);
    EXPECT_TRUE(log.contains("ERROR: png image data incomplete")) << log.text();

    // One byte short of the last row.
    Bytes raw = plainRows(5, 4, 3);
    // Four rows of 1 + 5 * 4 = 21 bytes make 84, so 83 are left and only the last alpha value is
    // missing.
    raw.pop_back();
    EXPECT_FALSE(fromMemory(image(5, 4, raw)).ok);
}

TEST(PngReader, DataBeyondTheImageIsIgnored)
{
    const Bytes raw = plainRows(6, 3, 9);
    Bytes longer = raw;
    // The image needs 3 * 25 = 75 bytes, and two more full rows add 50. The other seed gives them
    // different values, so reading them as pixels would show.
    Bytes extra = plainRows(6, 2, 200);
    longer.insert(longer.end(), extra.begin(), extra.end());
    Decoded exact = fromMemory(image(6, 3, raw));
    Decoded over = fromMemory(image(6, 3, longer));
    ASSERT_TRUE(exact.ok);
    ASSERT_TRUE(over.ok);
    EXPECT_EQ(exact.pixels, over.pixels);
}

TEST(PngReader, SizesBeyondThirtyTwoBitsAreRefusedBeforeAllocating)
{
    struct Case {
        // The second case has 2^32 pixels, a count that wraps to 0 in 32 bits like the first
        // case's row. A zero width or height is refused with the same message.
        uint32_t width, height;
    } cases[] = {
        {0x40000000u, 1}, // width * 4 wraps to 0
        {0x10000u, 0x10000u}, {0xFFFFFFFFu, 0xFFFFFFFFu}, {0, 5}, {5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Bytes png = signature();
        putChunk(png, "IHDR", header(c.width, c.height));
        // The image data is a valid stream, so the refusal can only come from the size.
        putChunk(png, "IDAT", deflate(Bytes(64, 0)));
        putChunk(png, "IEND", Bytes());
        LogCapture log;
        Decoded d = fromMemory(png);
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(c.width, d.width);
        EXPECT_EQ(c.height, d.height);
        EXPECT_TRUE(log.contains("ERROR: bad png image size")) << log.text();
    }
}

TEST(PngReader, ChunkLengthsDoNotDriveAllocations)
{
    // Lengths near 4 GiB over a few bytes of data: the reader must fail on the
    // short read, neither allocating the claimed size nor reading past the end.
    for (const char* type : {"IDAT", "tEXt"}) {
        SCOPED_TRACE(type);
        Bytes png = signature();
        putChunk(png, "IHDR", header(2, 2));
        // Only 10 data bytes and the 4 CRC bytes follow the claimed length of almost 4 GiB.
        putChunk(png, type, Bytes(10, 0x78), 0xFFFFFFF0u);
        LogCapture log;
        EXPECT_FALSE(fromMemory(png).ok);
    }
    // A huge image header with tiny data grows nothing beyond that data.
    Bytes png = signature();
    // 30000 * 30000 * 4 is 3,600,000,000, still below 2^32 = 4,294,967,296. The size check lets it
    // pass, and the missing image data is what stops the decode.
    putChunk(png, "IHDR", header(30000, 30000));
    putChunk(png, "IDAT", deflate(Bytes(1000, 0)));
    putChunk(png, "IEND", Bytes());
    LogCapture log;
    EXPECT_FALSE(fromMemory(png).ok);
    EXPECT_TRUE(log.contains("ERROR: png image data incomplete")) << log.text();
}

TEST(PngReader, EveryTruncationOfAValidFileFails)
{
    const Bytes whole = readFile("rgba8_split.png");
    ASSERT_FALSE(whole.empty());
    LogCapture log;
    // The longest cut is 13 bytes short: it lacks the 12-byte IEND and the last byte of the chunk
    // before it. A cut exactly in front of the IEND is the "no IEND" case above.
    for (size_t n = 0; n < whole.size() - 12; ++n) {
        Bytes cut(whole.begin(), whole.begin() + n);
        EXPECT_FALSE(fromMemory(cut).ok) << n;
    }
}

TEST(PngReader, RepeatedHeaderStartsTheImageOver)
{
    // The two images differ in size and seed, so rows or decompressor state left over from the
    // first would spoil the second.
    const Bytes small = plainRows(2, 2, 50);
    const Bytes raw = plainRows(3, 3, 80);
    Bytes png = signature();
    putChunk(png, "IHDR", header(2, 2));
    putChunk(png, "IDAT", deflate(small));
    putChunk(png, "IHDR", header(3, 3));
    putChunk(png, "IDAT", deflate(raw));
    putChunk(png, "IEND", Bytes());
    Decoded twice = fromMemory(png);
    Decoded once = fromMemory(image(3, 3, raw));
    ASSERT_TRUE(twice.ok);
    ASSERT_TRUE(once.ok);
    EXPECT_EQ(once.pixels, twice.pixels);
}

// The header alone answers what the whole decode would take, without the
// image data: a sheet is checked when read and decoded only when used.
TEST(PngReader, HeaderAloneAgreesWithTheDecodeOnWhatItTakes)
{
    const Bytes raw = plainRows(4, 3, 7);
    Bytes ancillaryFirst = signature();
    putChunk(ancillaryFirst, "tEXt", Bytes(20, 'x'));
    putChunk(ancillaryFirst, "IHDR", header(4, 3));
    putChunk(ancillaryFirst, "IDAT", deflate(raw));
    putChunk(ancillaryFirst, "IEND", Bytes());
    Bytes idatFirst = signature();
    putChunk(idatFirst, "IDAT", deflate(raw));
    putChunk(idatFirst, "IHDR", header(4, 3));
    putChunk(idatFirst, "IEND", Bytes());
    Bytes endFirst = signature();
    putChunk(endFirst, "IEND", Bytes());
    putChunk(endFirst, "IHDR", header(4, 3));
    // A good header in front of image data that ends early: only the decode
    // can tell.
    Bytes brokenData = image(4, 3, raw);
    // The 12 bytes taken off are the IEND chunk. The header before it is whole, so the header
    // check accepts what the decode refuses.
    brokenData.resize(brokenData.size() - 12);
    Bytes signatureOnly = signature();
    struct Case {
        const char* name;
        Bytes bytes;
        // The header check must give the expected `header`, the full decode the expected
        // `decodes`. They differ only in the last case.
        bool header;
        bool decodes;
        unsigned int width, height;
    } cases[] = {
        {"plain", image(4, 3, raw), true, true, 4, 3},
        {"ancillary chunk first", ancillaryFirst, true, true, 4, 3},
        {"fixture sheet", readFile("sheet16.png"), true, true, 512, 48},
        {"image data first", idatFirst, false, false, 0, 0},
        {"end mark first", endFirst, false, false, 0, 0},
        {"signature only", signatureOnly, false, false, 0, 0},
        {"not a png", Bytes(40, 'p'), false, false, 0, 0},
        {"16-bit", readFile("rgba16.png"), false, false, 3, 2},
        {"interlaced", readFile("interlaced.png"), false, false, 3, 2},
        {"image data ending early", brokenData, true, false, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing fixture would be refused as well and could look like the expected result.
        ASSERT_FALSE(c.bytes.empty());
        LogCapture log;
        unsigned int width = 0xDEAD, height = 0xBEEF;
        EXPECT_EQ(c.header, readPNGHeader(c.bytes.data(), (unsigned int)c.bytes.size(), &width, &height));
        // 0 by 0 means that no IHDR was accepted in first place among the chunks that matter; an
        // unsupported format still reports its size, 3 by 2 here.
        EXPECT_EQ(c.width, width);
        EXPECT_EQ(c.height, height);
        EXPECT_EQ(c.decodes, fromMemory(c.bytes).ok);
    }
}

} // namespace
