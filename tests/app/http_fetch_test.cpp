
// The HTTP fetch over the system's HTTP client against the tests' upgrade
// server (upgrade_server.py): only a complete answer with status 200 is
// delivered, into memory or into a file, and every other answer ends in one
// "failed: ..." with nothing taken for a body.
#include "app/upgrade/http_fetch.h"
#include "tests/support/loopback_url.h"
#include "tests/support/process_folder.h"
#include "tests/support/upgrade_feed.h"
#include "tests/support/win32_emulator.h"
#include "tests/support/whole_file.h"
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

// Bytes that differ at every position of a piece, so that a lost or
// repeated piece shows.
std::string patterned(size_t length)
{
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 4096) & 0xFF);
    return bytes;
}

struct Recorder : IHttpFetchListener {
    void fetchProgress(textref text, int value) override
    {
        progress.push_back(std::string(text.data(), text.length()) + (value < 0 ? " (-1)" : ""));
        if (value < 0)
            ended = true;
    }
    void fetchPiece(uint32_t length) override
    {
        pieces += 1;
        bytes += length;
    }
    void fetchDone(const string& text) override
    {
        done = true;
        ended = true;
        body.assign(text.data(), text.length());
    }
    std::vector<std::string> progress;
    std::string body;
    uint32_t pieces = 0;
    uint64_t bytes = 0;
    bool done = false;
    bool ended = false;
};

class HttpFetchTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!win32Emulator().empty())
            GTEST_SKIP() << "the system's HTTP client answers on threads of its own, which the emulator fails";
        const UpgradeFeed feed("fetch");
        if (!feed.available())
            GTEST_SKIP() << UpgradeFeed::NO_UPGRADE_SERVER;
        port = feed.port;
        ASSERT_GT(port, 0) << feed.folder;
        folder = feed.folder;
        target = scratch.at("fetched.bin");
    }
    void TearDown() override { DeleteFileA(target.c_str()); }
    ProcessFolder scratch{"http-fetch"};

    std::string url(const std::string& switches, const std::string& path) const
    {
        std::string u = loopbackUrl(port);
        if (!switches.empty())
            u += "~" + switches + "/";
        return u + path;
    }

    // Runs the message loop until the fetch ended or ten seconds passed.
    static void pumpUntilEnded(const Recorder& recorder)
    {
        const DWORD start = GetTickCount();
        while (!recorder.ended && GetTickCount() - start < 10000) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }

    // Runs the message loop until a first piece was heard or ten seconds
    // passed.
    static void pumpUntilHeard(const Recorder& recorder)
    {
        const DWORD start = GetTickCount();
        while (recorder.bytes == 0 && GetTickCount() - start < 10000) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            Sleep(5);
        }
    }

    // Runs the message loop for ms milliseconds.
    static void pumpFor(DWORD ms)
    {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < ms) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }

    int port = 0;
    std::string folder; // the server's "fetch/"
    std::string target;
};

struct FetchCase {
    const char* what;
    const char* switches;
    size_t size;
    uint64_t limit;
    bool toFile;
    // Empty: delivered whole; else the failure's text starts with it.
    const char* failure;
};

const FetchCase FETCH_CASES[] = {
    {"small text", "", 5, 1 << 20, false, ""},
    {"program into a file in pieces", "piece=5000,pause=5", 300000, 1 << 20, true, ""},
    {"no Content-Length", "nolength", 70000, 1 << 20, false, ""},
    {"no Content-Length into a file", "nolength,piece=9000", 70000, 1 << 20, true, ""},
    {"an error page is no body", "status=404", 500, 1 << 20, false, "failed: server answered 404"},
    {"a server error into a file", "status=500", 500, 1 << 20, true, "failed: server answered 500"},
    {"body shorter than announced", "short=100", 20000, 1 << 20, true, "failed: body ended at 19900 of 20000"},
    {"announced length over the limit", "", 20000, 10000, true, "failed: file too large: 20000 bytes"},
    {"body without a length over the limit", "nolength", 20000, 10000, false, "failed: file too large: more than"},
};

TEST_F(HttpFetchTest, DeliversOnlyWholeAnswersWithStatus200)
{
    for (const FetchCase& c : FETCH_CASES) {
        SCOPED_TRACE(c.what);
        const std::string bytes = patterned(c.size);
        ASSERT_TRUE(writeWholeFile(folder + "\\" + std::to_string(c.size) + ".bin", bytes));
        HANDLE file = INVALID_HANDLE_VALUE;
        if (c.toFile) {
            file = CreateFileA(target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, file);
        }
        Recorder recorder;
        Reference<HttpFetch> fetch(new HttpFetch(recorder));
        ASSERT_TRUE(
            fetch->get(::string(url(c.switches, "fetch/" + std::to_string(c.size) + ".bin").c_str()), file, c.limit));
        EXPECT_FALSE(fetch->idle());
        pumpUntilEnded(recorder);
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        ASSERT_TRUE(recorder.ended);
        ASSERT_FALSE(recorder.progress.empty());
        EXPECT_EQ("connecting...", recorder.progress.front());
        EXPECT_TRUE(fetch->idle());
        if (c.failure[0] == 0) {
            ASSERT_TRUE(recorder.done) << recorder.progress.back();
            EXPECT_EQ("done", recorder.progress.back());
            EXPECT_EQ(bytes.size(), recorder.bytes);
            EXPECT_EQ(c.toFile ? std::string() : bytes, recorder.body);
            if (c.toFile) {
                EXPECT_TRUE(wholeFile(target, "<missing>") == bytes);
            }
            const bool announced = std::string(c.switches).find("nolength") == std::string::npos;
            EXPECT_EQ(announced ? bytes.size() : 0u, fetch->contentLength());
        } else {
            EXPECT_FALSE(recorder.done);
            const std::string last = recorder.progress.back();
            EXPECT_EQ(0u, last.find(c.failure)) << last;
            EXPECT_EQ(" (-1)", last.substr(last.size() - 5));
            // An error page is never delivered as a body.
            if (std::string(c.switches).find("status") != std::string::npos) {
                EXPECT_EQ(0u, recorder.bytes);
            }
            EXPECT_LE(recorder.bytes, c.limit);
        }
    }
}

TEST_F(HttpFetchTest, BodyLongerThanAnnouncedIsNeverDeliveredPastItsLength)
{
    const std::string bytes = patterned(30000);
    ASSERT_TRUE(writeWholeFile(folder + "\\long.bin", bytes));
    Recorder recorder;
    Reference<HttpFetch> fetch(new HttpFetch(recorder));
    ASSERT_TRUE(fetch->get(::string(url("long=5000", "fetch/long.bin").c_str()), INVALID_HANDLE_VALUE, 1 << 20));
    pumpUntilEnded(recorder);
    ASSERT_TRUE(recorder.ended);
    EXPECT_LE(recorder.bytes, bytes.size());
    if (recorder.done) {
        EXPECT_TRUE(recorder.body == bytes);
    }
}

TEST_F(HttpFetchTest, RefusedPortAndUnknownSchemeFailWithTheirText)
{
    // A port that was just free: nothing listens there.
    SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(INVALID_SOCKET, probe);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address));
    int length = sizeof address;
    ASSERT_EQ(0, getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length));
    const int refused = ntohs(address.sin_port);
    closesocket(probe);

    Recorder recorder;
    Reference<HttpFetch> fetch(new HttpFetch(recorder));
    ASSERT_TRUE(fetch->get(::string(loopbackUrl(refused, "LATEST.3").c_str()), INVALID_HANDLE_VALUE, 1 << 20));
    pumpUntilEnded(recorder);
    ASSERT_TRUE(recorder.ended);
    EXPECT_FALSE(recorder.done);
    EXPECT_EQ("failed: could not connect to server (-1)", recorder.progress.back());

    Recorder other;
    Reference<HttpFetch> ftp(new HttpFetch(other));
    EXPECT_FALSE(ftp->get(::string(loopbackUrl(0, "LATEST.3", "ftp").c_str()), INVALID_HANDLE_VALUE, 1 << 20));
    ASSERT_FALSE(other.progress.empty());
    EXPECT_EQ(0u, other.progress.back().find("failed: ")) << other.progress.back();
    EXPECT_TRUE(ftp->idle());
}

TEST_F(HttpFetchTest, ClosedFetchHearsNothingMoreAndTheNextOneRuns)
{
    const std::string slow = patterned(200000);
    ASSERT_TRUE(writeWholeFile(folder + "\\slow.bin", slow));
    ASSERT_TRUE(writeWholeFile(folder + "\\next.txt", "3.42\n"));
    Recorder recorder;
    Reference<HttpFetch> fetch(new HttpFetch(recorder));
    ASSERT_TRUE(
        fetch->get(::string(url("piece=1000,pause=20", "fetch/slow.bin").c_str()), INVALID_HANDLE_VALUE, 1 << 20));
    // Busy: a second request waits for the first to end.
    EXPECT_FALSE(fetch->get(::string(url("", "fetch/next.txt").c_str()), INVALID_HANDLE_VALUE, 1 << 20));
    pumpUntilHeard(recorder);
    ASSERT_GT(recorder.bytes, 0u);
    fetch->close();
    EXPECT_TRUE(fetch->idle());
    const uint64_t heard = recorder.bytes;
    const size_t texts = recorder.progress.size();

    // The same fetch, idle again, runs the next request.
    ASSERT_TRUE(fetch->get(::string(url("", "fetch/next.txt").c_str()), INVALID_HANDLE_VALUE, 1 << 20));
    pumpUntilEnded(recorder);
    EXPECT_TRUE(recorder.done);
    EXPECT_EQ("3.42\n", recorder.body);
    // Nothing of the closed download arrived after its close.
    EXPECT_EQ(heard + 5, recorder.bytes);
    EXPECT_EQ(texts + 3, recorder.progress.size());
}

// Blocks of one size, each filled with a pattern of its own, that must read
// back as written: a stray write into freed memory the heap handed out again
// shows as a changed byte.
struct Bystanders {
    explicit Bystanders(size_t size) : size(size)
    {
        for (size_t b = 0; b < COUNT; ++b) {
            blocks[b] = static_cast<uint8_t*>(malloc(size));
            if (blocks[b])
                for (size_t i = 0; i < size; ++i)
                    blocks[b][i] = byteAt(b, i);
        }
    }
    bool allocated() const
    {
        for (const uint8_t* block : blocks)
            if (!block)
                return false;
        return true;
    }
    ~Bystanders()
    {
        for (uint8_t* block : blocks)
            free(block);
    }
    static uint8_t byteAt(size_t block, size_t i) { return static_cast<uint8_t>((i * 13 + block * 101 + i / 251) | 1); }
    // The first changed offset, or -1 when every block is as written.
    long long firstChange(size_t& block) const
    {
        for (block = 0; block < COUNT; ++block) {
            for (size_t i = 0; i < size; ++i)
                if (blocks[block][i] != byteAt(block, i))
                    return static_cast<long long>(i);
        }
        return -1;
    }
    static constexpr size_t COUNT = 8;
    size_t size;
    uint8_t* blocks[COUNT] = {};
};

TEST_F(HttpFetchTest, ReadPendingAtTheCloseNeverWritesIntoTheReleasedFetch)
{
    // Each piece fills one read and comes PAUSE ms after the last: once the
    // first piece is heard, the next read waits in the system for a good
    // while, and ends in the middle of the pumping below.
    const DWORD PAUSE = 300;
    const std::string slow = patterned(4 * HttpFetchCore::PIECE);
    ASSERT_TRUE(writeWholeFile(folder + "\\pending.bin", slow));
    const std::string switches = "piece=" + std::to_string(HttpFetchCore::PIECE) + ",pause=" + std::to_string(PAUSE);
    // The second round also runs over the memory the first one released.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Recorder recorder;
        Reference<HttpFetch> fetch(new HttpFetch(recorder));
        ASSERT_TRUE(fetch->get(::string(url(switches, "fetch/pending.bin").c_str()), INVALID_HANDLE_VALUE, 1 << 20));
        pumpUntilHeard(recorder);
        ASSERT_GT(recorder.bytes, 0u);
        ASSERT_FALSE(recorder.ended) << recorder.progress.back();
        // The next piece is still on its way: the read that waits for it is
        // pending when the fetch closes and goes.
        fetch->close();
        fetch = nullptr;
        const uint64_t heard = recorder.bytes;
        // The heap hands the fetch's memory out again (or back to the
        // system: then a late write faults).
        const Bystanders bystanders(sizeof(HttpFetch));
        ASSERT_TRUE(bystanders.allocated());
        pumpFor(3 * PAUSE);
        size_t block = 0;
        const long long changed = bystanders.firstChange(block);
        EXPECT_EQ(-1, changed) << "block " << block;
        // Nothing of the closed fetch reached its listener after the close.
        EXPECT_FALSE(recorder.ended) << recorder.progress.back();
        EXPECT_EQ(heard, recorder.bytes);
    }
}

} // namespace
