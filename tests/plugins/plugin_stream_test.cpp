// The plug-in library's file stream buffers over a scripted descriptor (the
// sizes of the reads and writes they make, put-back across a refill,
// partial and failed writes, seeking), one round trip through a real file,
// and the streams' user words.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <string>
#include <vector>

#include "plugins/common/filebuf.h"
#include "tests/plugins/plugin_test_support.h"

using namespace plugin_test;

namespace {

// One scripted descriptor: its bytes, a read position, the size of every
// call, and writes that take at most `writeLimit` bytes (0: refuse all).
struct Script {
    std::string bytes;
    // Reads and seeks share this position; writes append to `written` and leave it alone.
    size_t at = 0;
    std::vector<unsigned> reads;
    std::vector<unsigned> writes;
    std::string written;
    unsigned writeLimit = 1u << 30;
    // Holds the offsets as they were passed, not the positions that resulted.
    std::vector<long> seeks;
};
// The descriptor calls are plain functions without a context argument, so they reach the running
// test's script through this pointer.
Script* script = nullptr;

// Logs the size asked for, then gives what is left: with 120 bytes remaining, a request for 240 is
// logged as 240 and returns 120. At the end it returns 0.
int scriptedRead(int, void* out, unsigned count)
{
    script->reads.push_back(count);
    size_t n = std::min<size_t>(count, script->bytes.size() - script->at);
    memcpy(out, script->bytes.data() + script->at, n);
    script->at += n;
    return static_cast<int>(n);
}

// Logs the full request even when the limit cuts it, so retries show up as a falling series of
// sizes.
int scriptedWrite(int, const void* data, unsigned count)
{
    script->writes.push_back(count);
    unsigned n = std::min(count, script->writeLimit);
    script->written.append(static_cast<const char*>(data), n);
    return static_cast<int>(n);
}

// Direction 1 counts from the current position; other values count from the start.
long scriptedSeek(int, long offset, int direction)
{
    script->seeks.push_back(offset);
    long base = direction == 1 ? static_cast<long>(script->at) : 0;
    script->at = static_cast<size_t>(base + offset);
    return static_cast<long>(script->at);
}

const pw::DescriptorCalls scripted = {scriptedRead, scriptedWrite, scriptedSeek};

class PluginFileBuffer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Byte i is 'a' + i % 26, so neighbouring bytes differ and an offset wrong by one is
        // noticed. 600 bytes make two full areas of 240 and a rest of 120.
        for (int i = 0; i < 600; ++i)
            s.bytes += static_cast<char>('a' + i % 26);
        script = &s;
        pw::setDescriptorCalls(&scripted);
    }
    void TearDown() override
    {
        // The real-file test installs no calls of its own, so the scripted ones must not outlive
        // this fixture. The pointer is cleared as well because it aims at a member of the fixture.
        pw::setDescriptorCalls(nullptr);
        script = nullptr;
    }
    Script s;
};

TEST_F(PluginFileBuffer, InputRefillsByTheAreaAndKeepsOneCharacterForPutBack)
{
    // The number is arbitrary, since the scripted calls ignore the descriptor.
    pw::ifilebuf in(3);
    EXPECT_EQ(in.pbackfail('x'), -1) << "nothing read yet";
    EXPECT_EQ(in.uflow(), 'a');
    EXPECT_EQ(s.reads, std::vector<unsigned>({240}));
    EXPECT_EQ(in.showmanyc(), 239);
    // Takes exactly the 239 characters left, so that the next uflow has to refill.
    char chunk[239];
    EXPECT_EQ(in.xsgetn(chunk, 239), 239);
    EXPECT_EQ(chunk[238], s.bytes[239]);
    // The refill keeps the character before it: put back after the refill.
    EXPECT_EQ(in.uflow(), static_cast<unsigned char>(s.bytes[240]));
    EXPECT_EQ(s.reads, std::vector<unsigned>({240, 240}));
    // -1 steps back without naming a character and returns 0 on success. Two steps go from
    // position 241 to 239, across the start of the second area.
    EXPECT_EQ(in.pbackfail(-1), 0);
    EXPECT_EQ(in.pbackfail(-1), 0) << "the kept character of the previous area";
    EXPECT_EQ(in.uflow(), static_cast<unsigned char>(s.bytes[239]));
    // A named character replaces the one stepped over: 'Z' is read in place of byte 239, and byte
    // 240 is next again.
    EXPECT_EQ(in.pbackfail('Z'), 'Z');
    EXPECT_EQ(in.uflow(), 'Z');
    // Positioned relative to the next character, the buffered ones dropped.
    EXPECT_EQ(in.seekoff(0, 1, 0), 240);
    EXPECT_EQ(in.showmanyc(), 0);
    EXPECT_EQ(in.uflow(), static_cast<unsigned char>(s.bytes[240]));
    EXPECT_EQ(in.seekpos(598, 0), 598);
    EXPECT_EQ(in.uflow(), static_cast<unsigned char>(s.bytes[598]));
    EXPECT_EQ(in.uflow(), static_cast<unsigned char>(s.bytes[599]));
    EXPECT_EQ(in.uflow(), -1);
    EXPECT_EQ(in.underflow(), -1);
}

TEST_F(PluginFileBuffer, LongReadsTakeTheBufferedBytesThenTheDescriptor)
{
    struct Case {
        int first;
        int count;
        // Includes the read made by the `first` characters, which fills the area with 240 bytes.
        std::vector<unsigned> reads;
        int got;
    } cases[] = {
        {10, 127, {240}, 127},          // short: from the area
        {10, 300, {240, 70}, 300},      // 230 buffered, the rest straight
        {10, 600, {240, 370, 10}, 590}, // to the end of the bytes
        {0, 128, {128}, 128},           // nothing buffered
        {100, 200, {240, 60}, 200},     // 140 buffered
    };
    // Whether a read goes straight depends on the whole request, not on its rest: the rests of 70
    // and 60 bypass the area, though a lone request for 100 fills it. In the 600 case the
    // descriptor gives 360 of the 370 asked, and the request for the last 10 meets the end.
    for (const Case& c : cases) {
        // The script is shared by all cases, so it is rewound for each new buffer.
        s.at = 0;
        s.reads.clear();
        pw::ifilebuf in(3);
        std::vector<char> out(static_cast<size_t>(c.first + c.count));
        if (c.first) {
            ASSERT_EQ(in.xsgetn(out.data(), c.first), c.first);
        }
        ASSERT_EQ(in.xsgetn(out.data() + c.first, c.count), c.got) << c.first << "+" << c.count;
        EXPECT_EQ(s.reads, c.reads) << c.first << "+" << c.count;
        EXPECT_EQ(std::string(out.data(), static_cast<size_t>(c.first + c.got)),
                  s.bytes.substr(0, static_cast<size_t>(c.first + c.got)));
        // The last character read can be put back after a straight read.
        if (c.got > 0) {
            EXPECT_EQ(in.pbackfail(-1), 0);
            EXPECT_EQ(in.uflow(), static_cast<unsigned char>(s.bytes[static_cast<size_t>(c.first + c.got - 1)]));
        }
    }
}

TEST_F(PluginFileBuffer, OutputCollects255BytesAndWritesLongOnesStraight)
{
    std::string hundred(100, 'h'), two(200, 't');
    {
        pw::ofilebuf out(4);
        EXPECT_EQ(out.xsputn(hundred.data(), 100), 100);
        EXPECT_EQ(out.xsputn(hundred.data(), 100), 100);
        EXPECT_TRUE(s.writes.empty());
        // 200 bytes are waiting, so 55 of these fill the area to 255, which is written, and 45
        // stay behind.
        EXPECT_EQ(out.xsputn(hundred.data(), 100), 100);
        EXPECT_EQ(s.writes, std::vector<unsigned>({255})) << "full at 255";
        // The waiting 45 bytes must go out before the long block, or the output would change
        // order.
        EXPECT_EQ(out.xsputn(two.data(), 200), 200);
        EXPECT_EQ(s.writes, std::vector<unsigned>({255, 45, 200})) << "flush, then straight";
        EXPECT_EQ(out.overflow('!'), '!');
        EXPECT_EQ(s.writes, std::vector<unsigned>({255, 45, 200, 1})) << "overflow stores and flushes";
        EXPECT_EQ(out.xsputn("tail", 4), 4);
        EXPECT_EQ(out.seekpos(0, 0), 0);
        EXPECT_EQ(s.writes.back(), 4u) << "seeking flushes first";
        EXPECT_EQ(out.xsputn("end", 3), 3);
    }
    EXPECT_EQ(s.writes.back(), 3u) << "destruction flushes";
    // The script appends whatever it is given, so the seek to 0 does not make "end" overwrite the
    // beginning.
    EXPECT_EQ(s.written, std::string(300, 'h') + two + "!tailend");
}

TEST_F(PluginFileBuffer, PartialWritesAreRetriedAndARefusalMakesTheStreamBad)
{
    s.writeLimit = 7;
    pw::ofilebuf out(4);
    pw::ostream stream(&out);
    stream << "twenty characters..";
    stream.flush();
    EXPECT_TRUE(stream.good());
    // With 7 bytes taken per call, the 19 characters need three: 19, then 12, then 5 still to go.
    EXPECT_EQ(s.writes, std::vector<unsigned>({19, 12, 5}));
    EXPECT_EQ(s.written, "twenty characters..");
    // A write that takes nothing must end the retries, or the flush in endl would loop forever.
    s.writeLimit = 0;
    stream << "lost" << pw::endl;
    EXPECT_FALSE(stream.good());
    EXPECT_EQ(out.sync(), 0) << "the refused bytes were dropped";
}

std::string scratchPath()
{
    const char* dir = getenv("TMPDIR");
    if (!dir)
        dir = getenv("TEMP");
    // The process id in the file name keeps test processes running at the same time off each
    // other's file.
    std::string path = dir ? dir : "/tmp";
#ifdef _WIN32
    return path + "\\plugin_filebuf_" + std::to_string(GetCurrentProcessId()) + ".txt";
#else
    return path + "/plugin_filebuf_" + std::to_string(getpid()) + ".txt";
#endif
}

TEST(PluginFileStream, RoundTripThroughARealFile)
{
    std::string path = scratchPath();
#ifdef _WIN32
    // Binary mode keeps Windows from turning "\n" into "\r\n", so the bytes read back can equal
    // the expected text.
    int d = _open(path.c_str(), _O_RDWR | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    int d = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
#endif
    ASSERT_GE(d, 0) << path;
    std::string expected;
    {
        pw::ofilebuf buffer(d);
        pw::ostream out(&buffer);
        for (int i = 0; i < 100; ++i) {
            out << "line " << i << pw::endl;
            expected += "line " + std::to_string(i) + "\n";
        }
        // Longer than the 255-byte area, so this does not fit in one buffered write.
        std::string wide(300, 'w');
        out << wide.c_str();
        expected += wide;
        EXPECT_TRUE(out.good());
    }
    // The output buffer has been destroyed, and so flushed, before this reads. The descriptor is
    // still open after that, which is why the test closes it itself.
    pw::ifilebuf in(d);
    // Writing left the file position at the end.
    EXPECT_EQ(in.seekpos(0, 0), 0);
    pw::textbuf copy;
    pw::ostream out(&copy);
    // The cast selects the inserter that copies a whole buffer into the stream.
    out << static_cast<pw::streambuf*>(&in);
    EXPECT_EQ(std::string(copy.text().c_str()), expected);
#ifdef _WIN32
    _close(d);
    _unlink(path.c_str());
#else
    close(d);
    unlink(path.c_str());
#endif
}

TEST(PluginFileStream, UserWordsGrowZeroFilled)
{
    pw::textbuf buffer;
    pw::ostream out(&buffer);
    EXPECT_EQ(out.iword(0), 0);
    out.iword(2) = 7;
    out.iword(40) = 9;
    EXPECT_EQ(out.iword(2), 7) << "kept across growth";
    EXPECT_EQ(out.iword(39), 0);
    EXPECT_EQ(out.iword(40), 9);
    EXPECT_TRUE(out.good());
    // A negative index still yields a word that can be written to, but it turns the stream bad and
    // leaves the stored words unchanged.
    out.iword(-1) = 5;
    EXPECT_FALSE(out.good());
    EXPECT_EQ(out.iword(2), 7);
}

} // namespace
