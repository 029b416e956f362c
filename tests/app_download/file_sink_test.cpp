// The sinks: memory, plain file and gzip into a file, with the optional
// gzip header fields, data after the stream, damaged input, the trailer check
// and the end write; the gzip sink's file equals zlib's own gunzip of the
// same bytes however they are cut.
#include "app/download/file_sink.h"
#include "tests/app_download/download_fixture.h"

#include <zlib.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

std::string sampleText()
{
    std::string s;
    for (int i = 0; i < 4000; ++i)
        s += "{name:'service" + std::to_string(i % 37) + "',type:" + std::to_string(i) + "},\n";
    return s;
}

// Feeds the bytes in pieces of the given size (the first one of its own
// size, as the header must lie in it), then the end write; answers the first
// error.
std::string feed(IFileSink& sink, const Bytes& bytes, size_t piece, size_t first = 0)
{
    for (size_t at = 0; at < bytes.size();) {
        size_t n = std::min(at == 0 && first ? first : piece, bytes.size() - at);
        string error = sink.write(bytes.data() + at, static_cast<uint32_t>(n));
        if (!error.empty())
            return error.c_str();
        at += n;
    }
    return sink.write(nullptr, 0).c_str();
}

// What zlib itself inflates from the bytes (as gzip from the start, or as raw
// deflate data from the offset), as far as it gets; whether its stream and
// checks ended well goes to *ended.
std::string zlibInflate(const Bytes& bytes, size_t rawFrom = SIZE_MAX, bool* ended = nullptr)
{
    z_stream z = {};
    bool raw = rawFrom != SIZE_MAX;
    inflateInit2(&z, raw ? -15 : 16 + 15);
    size_t from = raw ? rawFrom : 0;
    z.next_in = const_cast<Bytef*>(bytes.data() + from);
    z.avail_in = static_cast<uInt>(bytes.size() - from);
    std::string out;
    int result = Z_OK;
    while (result == Z_OK) {
        unsigned char buffer[1000];
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        result = inflate(&z, Z_NO_FLUSH);
        out.append(reinterpret_cast<char*>(buffer), sizeof buffer - z.avail_out);
    }
    inflateEnd(&z);
    if (ended)
        *ended = result == Z_STREAM_END;
    return out;
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(GzipFileSink, InflatesTheSameBytesWithEveryCombinationOfHeaderFields)
{
    ScratchFolder dir;
    const std::string text = sampleText();
    for (unsigned flags = 0; flags < 32; flags += 2) {
        SCOPED_TRACE(flags);
        Bytes gz = gzipOf(text, flags);
        for (size_t piece : {gz.size(), size_t(1000), size_t(100)}) {
            Reference<GzipFileSink> sink(new GzipFileSink());
            ASSERT_TRUE(sink->open(dir.at("out")));
            EXPECT_EQ("", feed(*sink, gz, piece));
            EXPECT_EQ(gz.size(), sink->received());
            EXPECT_EQ(text, dir.read("out"));
        }
    }
}

TEST(GzipFileSink, DataAfterTheStreamIsIgnoredInTheSameWriteAndLaterOnes)
{
    ScratchFolder dir;
    const std::string text = "short descriptor text";
    Bytes junk(300, 0x5A);
    Bytes gz = gzipOf(text, GZ_NAME, junk);
    Reference<GzipFileSink> sink(new GzipFileSink());
    ASSERT_TRUE(sink->open(dir.at("a")));
    EXPECT_EQ("", sink->write(gz.data(), static_cast<uint32_t>(gz.size())));
    EXPECT_EQ("", sink->write(junk.data(), static_cast<uint32_t>(junk.size())));
    EXPECT_EQ("", sink->write(nullptr, 0));
    EXPECT_EQ(text, dir.read("a"));

    // The stream ends exactly at the end of a write; the trailer comes later.
    Bytes plain = gzipOf(text);
    size_t trailer = plain.size() - 8;
    Reference<GzipFileSink> exact(new GzipFileSink());
    ASSERT_TRUE(exact->open(dir.at("b")));
    EXPECT_EQ("", exact->write(plain.data(), static_cast<uint32_t>(trailer)));
    EXPECT_EQ("", exact->write(plain.data() + trailer, 8));
    EXPECT_EQ("", exact->write(junk.data(), 10));
    EXPECT_EQ("", exact->write(nullptr, 0));
    EXPECT_EQ(text, dir.read("b"));
}

TEST(GzipFileSink, DamagedInputGivesItsText)
{
    ScratchFolder dir;
    Bytes good = gzipOf(sampleText(), GZ_NAME | GZ_EXTRA);
    Bytes badMagic = good;
    badMagic[1] = 0x8C;
    Bytes damaged = good;
    damaged[40] ^= 0xFF;
    damaged[41] ^= 0xFF;
    // Header fields that run past the bytes of the write: never read past.
    Bytes longExtra = {0x1F, 0x8B, 8, GZ_EXTRA, 0, 0, 0, 0, 0, 3, 0xFF, 0x7F, 1, 2};
    Bytes unendedName = {0x1F, 0x8B, 8, GZ_NAME, 0, 0, 0, 0, 0, 3, 'a', 'b', 'c'};
    Bytes unendedComment = {0x1F, 0x8B, 8, GZ_COMMENT, 0, 0, 0, 0, 0, 3, 'x'};
    Bytes shortHead = {0x1F, 0x8B, 8, 0, 0};
    struct Case {
        const char* what;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"bad magic", badMagic, "bad file format"},
        {"damaged stream", damaged, "corrupted gzip"},
        {"extra field longer than the data", longExtra, "bad file format"},
        {"name without its end", unendedName, "bad file format"},
        {"comment without its end", unendedComment, "bad file format"},
        {"header cut short", shortHead, "bad file format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reference<GzipFileSink> sink(new GzipFileSink());
        ASSERT_TRUE(sink->open(dir.at("x")));
        EXPECT_EQ(c.error, std::string(sink->write(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())).c_str()));
    }
}

// A fuzzer's finding: a stream (cut short, without its end) whose last input
// is used up with the 8192-byte output buffer exactly full. Its first byte is
// the fuzzer's cut choice: 0 means pieces of 64 bytes.
TEST(GzipFileSink, FoundStreamWritesTheSameFileWholeAndInPieces)
{
    std::string found = fileBytes(ZV_TEST_DATA_DIR "/../fuzz/corpus/download_gzip_fuzz/whole-vs-pieces");
    ASSERT_EQ(1799u, found.size());
    ASSERT_EQ(0, found[0]);
    Bytes gz(found.begin() + 1, found.end());
    // Its header: 10 fixed bytes, a name up to its NUL, a 2-byte header CRC.
    const size_t header = 21;
    bool ended = true;
    const std::string expected = zlibInflate(gz, header, &ended);
    ASSERT_FALSE(ended);
    ASSERT_EQ(3u * GzipFileSink::OUTPUT_PIECE + 1, expected.size());
    ScratchFolder dir;
    for (size_t piece : {gz.size(), size_t(64), size_t(1)}) {
        SCOPED_TRACE(piece);
        Reference<GzipFileSink> sink(new GzipFileSink());
        ASSERT_TRUE(sink->open(dir.at("out")));
        EXPECT_EQ("corrupted gzip", feed(*sink, gz, piece, std::max(piece, header)))
            << "a stream that never ends is not a whole file";
        EXPECT_EQ(expected.size(), dir.read("out").size());
        EXPECT_TRUE(expected == dir.read("out"));
    }
}

std::string textOfSize(size_t size)
{
    static const char* const words[] = {"name", "type", "slot", "value", "enum", "{", "}", ",", "'", "\n", "42"};
    std::string s;
    uint32_t seed = 7;
    while (s.size() < size) {
        seed = seed * 1103515245u + 12345u;
        s += words[(seed >> 16) % (sizeof words / sizeof words[0])];
    }
    s.resize(size);
    return s;
}

// Sizes at the output buffer's edges; a text (short matches) and one letter
// (matches of 258 bytes that cross the buffer's end), each written whole,
// byte by byte and in pieces; the trailer whole, wrong or cut. The file is
// always what zlib's gunzip makes of the same bytes.
TEST(GzipFileSink, FileEqualsZlibsGunzipHoweverTheBytesAreCut)
{
    ScratchFolder dir;
    const size_t piece = GzipFileSink::OUTPUT_PIECE;
    const size_t header = 10;
    struct Damage {
        const char* what;
        size_t cut;  // bytes dropped from the end
        size_t flip; // the byte counted from the end whose bits are flipped, 0 none
        const char* error;
    } damages[] = {
        {"good trailer", 0, 0, ""},
        {"wrong CRC", 0, 8, "corrupted gzip"},
        {"wrong length", 0, 1, "corrupted gzip"},
        {"trailer cut short", 3, 0, ""},
        {"no trailer", 8, 0, ""},
        {"stream cut short", 10, 0, "corrupted gzip"},
    };
    for (size_t size : {piece - 1, piece, piece + 1, 3 * piece - 1, 3 * piece, 3 * piece + 1}) {
        for (bool letter : {false, true}) {
            const std::string content = letter ? std::string(size, 'a') : textOfSize(size);
            const Bytes good = gzipOf(content);
            for (const Damage& d : damages) {
                Bytes gz(good.begin(), good.end() - d.cut);
                if (d.flip)
                    gz[gz.size() - d.flip] ^= 0xFF;
                bool ended = false;
                const std::string expected = zlibInflate(gz, SIZE_MAX, &ended);
                EXPECT_EQ(ended, d.error[0] == 0 && d.cut == 0) << "zlib agrees on what is whole";
                for (size_t cut : {gz.size(), size_t(1), size_t(7), size_t(64), piece, piece + 1}) {
                    SCOPED_TRACE(testing::Message()
                                 << size << (letter ? " letters, " : " text, ") << d.what << ", pieces of " << cut);
                    Reference<GzipFileSink> sink(new GzipFileSink());
                    ASSERT_TRUE(sink->open(dir.at("out")));
                    EXPECT_EQ(d.error, feed(*sink, gz, cut, std::max(cut, header)));
                    EXPECT_TRUE(expected == dir.read("out"))
                        << dir.read("out").size() << " bytes, zlib " << expected.size();
                }
            }
        }
    }
}

TEST(FileSinks, CountAndEndWrite)
{
    ScratchFolder dir;
    Reference<FileSink> file(new FileSink());
    EXPECT_EQ("could not write to disk",
              std::string(file->write(reinterpret_cast<const unsigned char*>("x"), 1).c_str()))
        << "nothing opened";
    ASSERT_TRUE(file->open(dir.at("f")));
    const unsigned char bytes[] = "hello, world";
    EXPECT_EQ("", file->write(bytes, 5));
    EXPECT_EQ("", file->write(bytes + 5, 7));
    EXPECT_EQ(12u, file->received());
    EXPECT_EQ("", file->write(nullptr, 0));
    EXPECT_EQ("hello, world", dir.read("f"));
    EXPECT_FALSE(file->open(dir.at("missing/f")));

    Reference<MemorySink> memory(new MemorySink());
    EXPECT_EQ("", memory->write(bytes, 12));
    EXPECT_EQ("", memory->write(nullptr, 0));
    EXPECT_EQ(12u, memory->received());
    EXPECT_FALSE(memory->open(dir.at("m")));
    // A text without end stops at the limit instead of filling the memory.
    std::vector<unsigned char> big(1 << 20, 'a');
    std::string error;
    for (int i = 0; i < 32 && error.empty(); ++i)
        error = memory->write(big.data(), static_cast<uint32_t>(big.size())).c_str();
    EXPECT_EQ(SINK_TOO_LARGE, error);
    EXPECT_LE(memory->received(), SINK_MEMORY_LIMIT);
}

} // namespace
