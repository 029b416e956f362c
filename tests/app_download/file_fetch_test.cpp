// Both fetches: the channel-2 block protocol over a connection that keeps
// what is written, and the file handler's requests over a handler that keeps
// the requests and lets the test answer them.
#include "api/connection/message_event.h"
#include "app/download/file_fetch.h"
#include "app/download/message_file_fetch.h"
#include "foundation/message_fields.h"
#include "tests/app_download/download_fixture.h"
#include "tests/support/held_timer_host.h"
#include "tests/support/memory_connection.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

// Plays the device's side of two download protocols by hand and checks what the fetch asks for,
// what reaches its sink and how it ends. The channel tests build replies with replyHead and
// dataBlock and push them in through the connection's frame(); the message tests answer the desk's
// latest request with opened, data or failure. In both, an answer drives the next request, so the
// order of the pushed replies is the order of the protocol. The last test of each fetch shares one
// compressed file and one set of sinks, and changes nothing but the cuts.
Bytes replyHead(uint8_t status, uint32_t blockLength)
{
    // The filler is not zero, so a fetch that did read one of these bytes would not get a harmless
    // 0. The length is 16 bits with the high byte first: 300 becomes 1 and 44, and a length above
    // 65535 would lose its upper bits here.
    Bytes b(18, 0xEE); // bytes 0-10 and 14-17 are not looked at
    b[11] = status;
    b[12] = static_cast<unsigned char>(blockLength >> 8);
    b[13] = static_cast<unsigned char>(blockLength);
    return b;
}

// The result is 18 bytes longer than the length it announces, so a test that slices it into frames
// must count the head in: the first 255 bytes of a 300-byte block carry 237 bytes of data.
Bytes dataBlock(uint32_t length, unsigned char fill)
{
    Bytes b = replyHead(1, length);
    b.insert(b.end(), length, fill);
    return b;
}

// Takes the last four bytes of an 18-byte request, high byte first, so 0, 0, 1, 44 gives 300.
// There is no length check: the caller must pass a whole request.
uint32_t requestedOffset(const Bytes& r)
{
    return uint32_t(r[14]) << 24 | uint32_t(r[15]) << 16 | uint32_t(r[16]) << 8 | r[17];
}

// One channel fetch with everything around it. The order of the members matters: the timer host
// exists before the fetch and outlives it, and the wire must be there when the fetch is
// constructed on it.
struct ChannelRun {
    HeldTimerHost timers;
    Reference<MemoryConnection> wire = new MemoryConnection();
    Reference<FileFetch> fetch = new FileFetch(wire);
    Reference<MemorySink> sink = new MemorySink();
    Reference<Counter> events = new Counter();
    // The expected error texts spell out the default name, so changing it breaks them.
    void start(const char* name = "quenlib.jg") { fetch->start(sink, string(name), true, events); }
};

// A request is a 12-byte name field that ends in at least one zero, the bytes 0xFF 0xED, and the
// offset with its high byte first. The three names cover a name of exactly 11 characters, one that
// must be cut to 11 and one that must be padded.
TEST(FileFetch, RequestBytes)
{
    unsigned char r[FileFetch::REQUEST_LENGTH];
    FileFetch::makeRequest(string("icons24.png"), 0x01020304, r);
    EXPECT_EQ(Bytes({'i', 'c', 'o', 'n', 's', '2', '4', '.', 'p', 'n', 'g', 0, 0xFF, 0xED, 1, 2, 3, 4}),
              Bytes(r, r + sizeof r));
    FileFetch::makeRequest(string("a-very-long-name.jg"), 300, r);
    EXPECT_EQ(Bytes({'a', '-', 'v', 'e', 'r', 'y', '-', 'l', 'o', 'n', 'g', 0, 0xFF, 0xED, 0, 0, 1, 44}),
              Bytes(r, r + sizeof r));
    // The buffer still holds the long name from the call before, so this also proves that the
    // padding is written and not just assumed to be zero.
    FileFetch::makeRequest(string("ab"), 0, r);
    EXPECT_EQ(Bytes({'a', 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xED, 0, 0, 0, 0}), Bytes(r, r + sizeof r));
}

TEST(FileFetch, BlockInFramesThenTheNextRequestThenTheEnd)
{
    ChannelRun run;
    run.start();
    // start() sends the first request by itself; later ones follow from the replies.
    ASSERT_EQ(1u, run.wire->writes.size());
    EXPECT_EQ(2, run.wire->writes[0].channel);
    // 300 bytes: a first frame of 18 + 237 and a continuation of 63.
    Bytes block = dataBlock(300, 'x');
    // The first argument is the channel and the second the kind of frame: 2 opens a reply with its
    // head, 0xFF continues the block that is under way.
    run.wire->frame(2, 2, Bytes(block.begin(), block.begin() + 255));
    EXPECT_EQ(1u, run.wire->writes.size()) << "no request before the whole block";
    run.wire->frame(2, 0xFF, Bytes(block.begin() + 255, block.end()));
    ASSERT_EQ(2u, run.wire->writes.size());
    // The next offset counts file bytes only. With the head's 18 bytes included it would be 318
    // and the file would get a hole.
    EXPECT_EQ(300u, requestedOffset(run.wire->writes[1].bytes));
    EXPECT_EQ(300u, run.sink->received());
    // A good status with a length of zero is how the device says that the file is over.
    run.wire->frame(2, 2, replyHead(1, 0));
    EXPECT_TRUE(run.fetch->isDone());
    EXPECT_FALSE(run.fetch->failed());
    EXPECT_EQ(IFileFetch::NO_ERROR_CODE, run.fetch->errorCode());
    EXPECT_EQ(3, run.events->count) << "one event per frame, the last one too";
    EXPECT_TRUE(run.timers.timers.empty()) << "no wait after the end";
}

TEST(FileFetch, ErrorsAndCorruptFrames)
{
    // Status 2 is the device's refusal, and its code is the single byte after the head. Without
    // that byte the reply counts as corrupt, not as a device error.
    Bytes error = replyHead(2, 0);
    error.push_back(2);
    Bytes shortError = replyHead(2, 0);
    Bytes longBlock = dataBlock(10, 'y');
    longBlock[13] = 5; // announces 5, carries 10
    // One byte short of a head, yet with the good status in place. Its length bytes are zero, so a
    // fetch that skipped the size check would take it for the end of the file and report success.
    Bytes shortHead(17, 0);
    shortHead[11] = 1;
    struct Case {
        const char* what;
        std::vector<std::pair<uint32_t, Bytes>> frames;
        std::string error;
        uint32_t code;
        // Bytes the sink must hold at the end. In "continuation past the block" the first block of
        // 4 is complete and stays; the second announces 6 and gets 9, so none of it is written and
        // the count remains 4.
        uint32_t written;
    } cases[] = {
        {"device error with its code", {{2, error}}, "could not fetch quenlib.jg", 2, 0},
        {"error reply without its code", {{2, shortError}}, "corrupted data", IFileFetch::NO_ERROR_CODE, 0},
        {"unknown status", {{2, replyHead(7, 3)}}, "corrupted data", IFileFetch::NO_ERROR_CODE, 0},
        {"first frame shorter than its head", {{2, shortHead}}, "corrupted data", IFileFetch::NO_ERROR_CODE, 0},
        {"continuation with nothing announced",
         {{0xFF, Bytes(5, 'z')}},
         "corrupted data",
         IFileFetch::NO_ERROR_CODE,
         0},
        {"block longer than announced", {{2, longBlock}}, "corrupted data", IFileFetch::NO_ERROR_CODE, 0},
        {"continuation past the block",
         {{2, dataBlock(4, 'a')}, {2, replyHead(1, 6)}, {0xFF, Bytes(9, 'b')}},
         "corrupted data",
         IFileFetch::NO_ERROR_CODE,
         4},
        {"new reply inside a block",
         {{2, replyHead(1, 8)}, {2, dataBlock(2, 'c')}},
         "corrupted data",
         IFileFetch::NO_ERROR_CODE,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own run, since a fetch that has failed ignores further frames.
        ChannelRun run;
        run.start();
        for (auto& f : c.frames)
            run.wire->frame(2, f.first, f.second);
        EXPECT_TRUE(run.fetch->isDone());
        EXPECT_TRUE(run.fetch->failed());
        EXPECT_EQ(c.error, std::string(run.fetch->errorText().c_str()));
        EXPECT_EQ(c.code, run.fetch->errorCode());
        EXPECT_EQ(c.written, run.sink->received()) << "no stray byte reaches the sink";
        // A failed fetch takes nothing more.
        run.wire->frame(2, 2, dataBlock(3, 'q'));
        EXPECT_EQ(c.written, run.sink->received());
    }
}

// The sinks take a write of no bytes as the end write. A frame with only the head must therefore
// not be passed on as an empty write, or the gzip sink would be closed before its first data.
TEST(FileFetch, EmptyFrameInsideABlockDoesNotEndTheFile)
{
    ChannelRun run;
    Reference<GzipFileSink> gz(new GzipFileSink());
    ScratchFolder dir;
    ASSERT_TRUE(gz->open(dir.at("f")));
    run.fetch->start(gz, string("f.jg"), true, run.events);
    Bytes content = gzipOf("[{a:1}]");
    Bytes head = replyHead(1, static_cast<uint32_t>(content.size()));
    run.wire->frame(2, 2, head); // the head alone: no data yet
    run.wire->frame(2, 0xFF, content);
    run.wire->frame(2, 2, replyHead(1, 0));
    EXPECT_TRUE(run.fetch->isDone());
    EXPECT_FALSE(run.fetch->failed()) << run.fetch->errorText().c_str();
    EXPECT_EQ("[{a:1}]", dir.read("f"));
}

TEST(FileFetch, CancelDetachAndAStalledBlock)
{
    ChannelRun run;
    run.start();
    Bytes block = dataBlock(100, 'a');
    // 50 of the 118 bytes arrive: the head and 32 bytes of data. The block stays open, and the one
    // timer left is the wait for its remainder.
    run.wire->frame(2, 2, Bytes(block.begin(), block.begin() + 50));
    EXPECT_EQ(1u, run.timers.timers.size());
    // Firing the held timer by hand stands for the silence, so the test does not wait for real.
    EXPECT_EQ(1, run.timers.fireNow());
    EXPECT_TRUE(run.fetch->failed());
    EXPECT_EQ("no answer from the device while fetching quenlib.jg", std::string(run.fetch->errorText().c_str()));

    ChannelRun cancelled;
    cancelled.start();
    // Cancelling has to undo both ties to the outside, the listener and the timer. If either
    // stayed, a late frame or timeout could still reach a fetch that is over.
    cancelled.fetch->cancel();
    EXPECT_TRUE(cancelled.fetch->isDone());
    EXPECT_FALSE(cancelled.wire->hasListeners());
    EXPECT_TRUE(cancelled.timers.timers.empty());
    cancelled.wire->frame(2, 2, dataBlock(3, 'q'));
    EXPECT_EQ(0u, cancelled.sink->received());

    ChannelRun detached;
    // This fetch was never started, so detaching must work without a transfer under way.
    detached.fetch->detach();
    EXPECT_FALSE(detached.wire->hasListeners());
}

// The answer to an open request. The fetch must repeat this handle in its reads and in the close.
nv::message opened(uint32_t handle)
{
    nv::message m;
    m.setU32(nv::FIELD_U32 | STD_ID, handle);
    return m;
}

// The end field is left out when the flag is false, so the fetch must read its absence as "more to
// come". The bytes go in with their length, so compressed data with zeros in it survives.
nv::message data(const std::string& bytes, bool end)
{
    nv::message m;
    m.setRaw(MessageFileFetch::FIELD_DATA, nv::byte_vector(bytes.data(), static_cast<uint32_t>(bytes.size())));
    if (end)
        m.setBool(MessageFileFetch::FIELD_END, true);
    return m;
}

// With a null text the error string field is missing altogether, which makes the fetch compose a
// text of its own.
nv::message failure(uint32_t code, const char* text)
{
    nv::message m;
    m.setU32(nv::FIELD_U32 | SYS_STATUS, STATUS_ERROR);
    m.setU32(nv::FIELD_U32 | SYS_ERRNO, code);
    if (text)
        m.setString(nv::FIELD_STRING | SYS_ERRSTR, string(text));
    return m;
}

TEST(MessageFileFetch, OpenReadsWithAGzNameAndEndsOnTheDevicesWord)
{
    Reference<RequestDesk> desk(new RequestDesk());
    Reference<MessageFileFetch> fetch(new MessageFileFetch(desk));
    Reference<MemorySink> sink(new MemorySink());
    Reference<Counter> events(new Counter());
    // The true asks for the compressed file, which shows as the ".gz" added to the requested name;
    // the plain fetch further down passes false and its name stays as it is.
    fetch->start(sink, string("a.jg"), true, events);
    ASSERT_EQ(1u, desk->requests.size());
    EXPECT_EQ(7u, desk->requests[0].command);
    EXPECT_EQ("a.jg.gz", std::string(desk->requests[0].msg.getString(MessageFileFetch::FIELD_NAME, string()).c_str()));
    // The path is a list closed by NO_HANDLER.
    EXPECT_EQ(std::vector<uint32_t>({2, 2, IHandler::NO_HANDLER}), desk->paths[0]);
    desk->answer(opened(44));
    ASSERT_EQ(2u, desk->requests.size());
    EXPECT_EQ(4u, desk->requests[1].command);
    EXPECT_EQ(44u, desk->requests[1].msg.getU32(nv::FIELD_U32 | STD_ID, 0));
    EXPECT_EQ(32768u, desk->requests[1].msg.getU32(MessageFileFetch::FIELD_WANTED, 0));
    desk->answer(data("abc", false));
    // An empty read before the end is not the end.
    desk->answer(data("", false));
    EXPECT_FALSE(fetch->isDone());
    desk->answer(data("def", true));
    EXPECT_TRUE(fetch->isDone());
    EXPECT_FALSE(fetch->failed());
    // One open and three reads. The answer with the end flag must not cause a fifth request.
    EXPECT_EQ(4u, desk->requests.size());
    EXPECT_EQ(6u, sink->received());
    // One event for each answer, the one to the open included.
    EXPECT_EQ(4, events->count);
    EXPECT_TRUE(desk->sent.empty()) << "the device closed its handle at the end";

    Reference<MessageFileFetch> plain(new MessageFileFetch(desk));
    plain->start(sink, string("icons.png"), false, events);
    EXPECT_EQ("icons.png",
              std::string(desk->requests.back().msg.getString(MessageFileFetch::FIELD_NAME, string()).c_str()));
}

TEST(MessageFileFetch, ErrorRepliesWithAndWithoutText)
{
    struct Case {
        bool onOpen;
        // The refusal comes either on the open or on the first read, each with and without the
        // device's own text.
        const char* text;
    } cases[] = {{true, "no such file"}, {true, nullptr}, {false, "read failed"}, {false, nullptr}};
    for (const Case& c : cases) {
        Reference<RequestDesk> desk(new RequestDesk());
        Reference<MessageFileFetch> fetch(new MessageFileFetch(desk));
        Reference<MemorySink> sink(new MemorySink());
        fetch->start(sink, string("skins/dark.json"), false, nullptr);
        // Answering the open first makes the read the pending request, so the failure below lands
        // on that one.
        if (!c.onOpen)
            desk->answer(opened(3));
        desk->answer(failure(0xFE0006, c.text));
        EXPECT_TRUE(fetch->isDone());
        EXPECT_TRUE(fetch->failed());
        EXPECT_EQ(0xFE0006u, fetch->errorCode());
        std::string text = fetch->errorText().c_str();
        if (c.text) {
            EXPECT_EQ(c.text, text);
        } else {
            // Position 0 means that the text starts with this prefix; what follows it is left
            // open.
            EXPECT_EQ(0u, text.find("could not fetch skins/dark.json - ")) << text;
        }
        EXPECT_GT(text.size(), 0u);
    }
}

TEST(MessageFileFetch, CancelClosesTheDevicesHandleAndDropsThePendingReply)
{
    Reference<RequestDesk> desk(new RequestDesk());
    Reference<MessageFileFetch> fetch(new MessageFileFetch(desk));
    Reference<MemorySink> sink(new MemorySink());
    fetch->start(sink, string("a.jg"), true, nullptr);
    desk->answer(opened(12));
    // A read is pending at this point, so cancel has two things to do: drop that request and tell
    // the device to close handle 12.
    fetch->cancel();
    EXPECT_TRUE(fetch->isDone());
    ASSERT_EQ(1u, desk->sent.size());
    EXPECT_EQ(5u, desk->sent[0].command);
    EXPECT_EQ(12u, desk->sent[0].msg.getU32(nv::FIELD_U32 | STD_ID, 0));
    EXPECT_TRUE(desk->requests.back().cancelled);
    fetch->cancel();
    EXPECT_EQ(1u, desk->sent.size()) << "the handle is closed once";
}

// The same file through both fetches into each sink, cut into blocks, frames
// and reads of many sizes: the sink always ends with the same bytes.
struct SinkUnderTest {
    const char* what;
    Reference<IFileSink> sink;
    // The compressed bytes for the memory and file sinks, the inflated text for the gzip sink.
    std::string expected;
    // A function and not a value, because the content can be read only after the fetch has ended.
    std::function<std::string()> result;
};

// A fixed seed gives the same text on every run, and the near-random letters compress poorly,
// which keeps the gzip file long. Multiples of 7 become commas: 14 gives ',' while 15 gives 'p'.
std::string pseudoText(size_t size)
{
    std::string s;
    uint32_t seed = 11;
    while (s.size() < size) {
        seed = seed * 1103515245u + 12345u;
        s += static_cast<char>((seed >> 16) % 7 == 0 ? ',' : 'a' + (seed >> 16) % 26);
    }
    return s;
}

// Makes fresh sinks for one run, always under the same two file names, so it relies on open()
// starting a file anew. The result functions hold the folder by reference: it must outlive the
// returned list.
std::vector<SinkUnderTest> sinksFor(const ScratchFolder& dir, const std::string& text, const Bytes& gz)
{
    std::string gzText(gz.begin(), gz.end());
    Reference<MemorySink> memory(new MemorySink());
    Reference<FileSink> file(new FileSink());
    Reference<GzipFileSink> inflating(new GzipFileSink());
    // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void.
    EXPECT_TRUE(file->open(dir.at("plain")));
    EXPECT_TRUE(inflating->open(dir.at("inflated")));
    return {
        {"memory", memory, gzText,
         [memory] { return std::string(memory->data().data(), memory->data().data() + memory->data().size()); }},
        {"file", file, gzText, [&dir] { return dir.read("plain"); }},
        {"gzip", inflating, text, [&dir] { return dir.read("inflated"); }},
    };
}

// A file of several whole blocks and reads, and what it inflates to.
struct CutFile {
    // Must stay above gz, which is initialised from it.
    std::string text = pseudoText(250000);
    Bytes gz = gzipOf(text, GZ_NAME);
};

TEST(FileFetch, TheFileDoesNotDependOnHowItIsCut)
{
    ScratchFolder dir;
    CutFile file;
    const std::string& text = file.text;
    const Bytes& gz = file.gz;
    // If the file shrank below this, the cuts with the largest block would no longer cover a
    // request after a full block.
    ASSERT_GT(gz.size(), 2u * FileFetch::BLOCK_MAX) << "several whole blocks";

    struct Blocks {
        uint32_t block; // bytes the device puts in a block
        uint32_t frame; // block bytes in each frame
    } channelCuts[] = {{FileFetch::BLOCK_MAX, 237}, {FileFetch::BLOCK_MAX, 1}, {4096, 100}, {300, 255}, {23, 3}};
    for (const Blocks& c : channelCuts) {
        for (SinkUnderTest& s : sinksFor(dir, text, gz)) {
            SCOPED_TRACE(testing::Message() << s.what << ", blocks of " << c.block << " in frames of " << c.frame);
            ChannelRun run;
            run.fetch->start(s.sink, string("big.jg"), true, run.events);
            for (size_t at = 0; at < gz.size(); at += c.block) {
                uint32_t n = static_cast<uint32_t>(std::min<size_t>(c.block, gz.size() - at));
                Bytes first = replyHead(1, n);
                // The gzip sink takes its header from its first write.
                uint32_t inFirst = std::min(n, at == 0 ? std::max<uint32_t>(c.frame, 64) : c.frame);
                first.insert(first.end(), gz.begin() + at, gz.begin() + at + inFirst);
                run.wire->frame(2, 2, first);
                // With blocks of 4096 and frames of 100, the first frame takes 100 bytes, 39
                // continuations take 100 each and the last takes 96. With blocks of 23 the whole
                // first block fits in its first frame and this loop does not run.
                for (uint32_t done = inFirst; done < n; done += c.frame) {
                    uint32_t m = std::min(c.frame, n - done);
                    run.wire->frame(2, 0xFF, Bytes(gz.begin() + at + done, gz.begin() + at + done + m));
                }
                // Fatal, because after one wrong offset the blocks that follow would no longer
                // answer what was asked.
                ASSERT_EQ(at + n, requestedOffset(run.wire->writes.back().bytes));
            }
            run.wire->frame(2, 2, replyHead(1, 0));
            EXPECT_TRUE(run.fetch->isDone());
            EXPECT_EQ("", std::string(run.fetch->errorText().c_str()));
            // Compared as a plain bool, so a mismatch does not print both files in full.
            EXPECT_TRUE(s.expected == s.result());
        }
    }
}

TEST(MessageFileFetch, TheFileDoesNotDependOnHowItIsCut)
{
    ScratchFolder dir;
    CutFile file;
    const std::string& text = file.text;
    const Bytes& gz = file.gz;
    ASSERT_GT(gz.size(), 2u * MessageFileFetch::READ_SIZE) << "several whole reads";
    struct Reads {
        size_t read;       // bytes the device gives in a read
        bool emptyBetween; // an empty read after each one
        bool emptyLast;    // the end flag comes on an empty read of its own
    } messageCuts[] = {
        {32768, false, false}, {32768, true, true}, {4097, false, true}, {1000, true, false}, {29, false, false}};
    for (const Reads& c : messageCuts) {
        for (SinkUnderTest& s : sinksFor(dir, text, gz)) {
            SCOPED_TRACE(testing::Message() << s.what << ", reads of " << c.read);
            Reference<RequestDesk> desk(new RequestDesk());
            Reference<MessageFileFetch> fetch(new MessageFileFetch(desk));
            fetch->start(s.sink, string("big.jg"), true, nullptr);
            desk->answer(opened(5));
            for (size_t at = 0; at < gz.size(); at += c.read) {
                size_t n = std::min(c.read, gz.size() - at);
                // With emptyLast set this stays false even on the read that carries the final
                // bytes, and the flag comes after the loop.
                bool last = at + n == gz.size() && !c.emptyLast;
                desk->answer(data(std::string(gz.begin() + at, gz.begin() + at + n), last));
                // Nothing may follow the flagged read, as the fetch has no request pending by
                // then.
                if (c.emptyBetween && !last)
                    desk->answer(data("", false));
            }
            if (c.emptyLast)
                desk->answer(data("", true));
            EXPECT_TRUE(fetch->isDone());
            EXPECT_EQ("", std::string(fetch->errorText().c_str()));
            EXPECT_TRUE(s.expected == s.result());
            // Each answer is kept by the desk: let them go before the next run.
            desk->requests.clear();
        }
    }
}

} // namespace
