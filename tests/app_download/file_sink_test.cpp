// The sinks: memory, plain file and gzip into a file, with the optional
// gzip header fields, data after the stream, damaged input and the end write.
#include "app/download/file_sink.h"
#include "tests/app_download/download_fixture.h"

#include <gtest/gtest.h>

namespace {

std::string sampleText()
{
    std::string s;
    for (int i = 0; i < 4000; ++i)
        s += "{name:'service" + std::to_string(i % 37) + "',type:" + std::to_string(i) + "},\n";
    return s;
}

// Feeds the bytes in pieces of the given size, then the end write.
std::string feed(IFileSink& sink, const Bytes& bytes, size_t piece)
{
    for (size_t at = 0; at < bytes.size(); at += piece) {
        size_t n = std::min(piece, bytes.size() - at);
        string error = sink.write(bytes.data() + at, static_cast<uint32_t>(n));
        if (!error.empty())
            return error.c_str();
    }
    return sink.write(nullptr, 0).c_str();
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
