// The exception filter over a real loopback link: what the device receives
// (lead-in, frames of channel 4, end mark), what the log keeps, and a device
// that stopped reading, which must not keep the dying process alive.
#include "app/crash/crash_filter.h"
#include "api/connection/crash_report_socket.h"
#include "tests/support/log_capture.h"
#include "tests/support/loopback_link.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A loopback link with small buffers, so that a device that stops reading
// blocks the sender soon.
struct SmallLink : LoopbackLink {
    SmallLink() : LoopbackLink(8192)
    {
        const int small = 8192;
        setsockopt(device, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&small), sizeof small);
    }

    // Everything the program sent, once it has shut its side down.
    std::vector<uint8_t> received()
    {
        shutdown(program, SD_SEND);
        const DWORD wait = 10000;
        setsockopt(device, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wait), sizeof wait);
        std::vector<uint8_t> bytes;
        char block[4096];
        int got;
        while ((got = recv(device, block, sizeof block, 0)) > 0)
            bytes.insert(bytes.end(), block, block + got);
        return bytes;
    }
};

struct Frame {
    uint8_t channel;
    std::string data;
};

// The stream after the lead-in as frames; false when a frame is cut.
bool splitFrames(const std::vector<uint8_t>& bytes, size_t from, std::vector<Frame>& frames)
{
    size_t at = from;
    while (at + 2 <= bytes.size()) {
        const size_t length = bytes[at];
        if (at + 2 + length > bytes.size())
            return false;
        frames.push_back(Frame{bytes[at + 1], std::string(bytes.begin() + at + 2, bytes.begin() + at + 2 + length)});
        at += 2 + length;
    }
    return at == bytes.size();
}

EXCEPTION_RECORD probeException(const CONTEXT& context, DWORD code)
{
    EXCEPTION_RECORD record = {};
    record.ExceptionCode = code;
#ifdef _WIN64
    record.ExceptionAddress = reinterpret_cast<void*>(context.Rip);
#else
    record.ExceptionAddress = reinterpret_cast<void*>(context.Eip);
#endif
    return record;
}

// Needs a frame pointer on 32-bit x86: its unit keeps one (app_tests.cmake).
LONG runFilter(DWORD code)
{
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_FULL;
    RtlCaptureContext(&context);
    EXCEPTION_RECORD record = probeException(context, code);
    EXCEPTION_POINTERS pointers = {&record, &context};
    return crashFilter(&pointers);
}

class CrashFilterTest : public testing::Test {
protected:
    void TearDown() override { setCrashReportSocket(NO_CRASH_SOCKET); }
};

TEST_F(CrashFilterTest, InstallsItselfAndFollowsTheConnectionsSocket)
{
    installCrashFilter();
    EXPECT_EQ(&crashFilter, SetUnhandledExceptionFilter(nullptr));
    reportCrashSocket(0x1234);
    EXPECT_EQ(0x1234u, crashReportSocket());
    reportCrashSocketClosed(0x5678);
    EXPECT_EQ(0x1234u, crashReportSocket()) << "another link's close keeps the socket";
    reportCrashSocketClosed(0x1234);
    EXPECT_EQ(NO_CRASH_SOCKET, crashReportSocket()) << "a closed link's handle may be handed out again";
    setCrashReportSocketHook(nullptr);
}

TEST_F(CrashFilterTest, SendsLeadInFramesAndEndMarkAndLogsTheSameReport)
{
    SmallLink link;
    setCrashReportSocket(link.program);
    LogCapture log;
    EXPECT_EQ(EXCEPTION_EXECUTE_HANDLER, runFilter(0xC0000409));
    const std::vector<uint8_t> bytes = link.received();

    ASSERT_GT(bytes.size(), 259u);
    EXPECT_EQ(std::vector<uint8_t>(256, 0), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 256));
    EXPECT_EQ(1, bytes[256]);
    EXPECT_EQ(0, bytes[257]);
    EXPECT_EQ(0, bytes[258]);
    std::vector<Frame> frames;
    ASSERT_TRUE(splitFrames(bytes, 259, frames));
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(0xFF, frames.back().channel);
    EXPECT_EQ(std::string(1, '\0'), frames.back().data) << "the end mark";

    // Each section starts on channel 4 and goes on in full pieces on 0xFF;
    // each is logged as it was sent.
    std::vector<std::string> sections;
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        if (frames[i].channel == 4) {
            sections.push_back(frames[i].data);
        } else {
            ASSERT_EQ(0xFF, frames[i].channel) << i;
            ASSERT_FALSE(sections.empty());
            ASSERT_EQ(255u, frames[i - 1].data.size()) << "a piece after a short one, frame " << i;
            sections.back() += frames[i].data;
        }
    }
    // The module list needs a snapshot of the process, which the emulated
    // 32-bit road refuses; the refusal is logged and the section left out.
    const bool noModules = log.contains("createToolhelpSnapshot failed") || log.contains("moduleFirst failed");
    ASSERT_EQ(noModules ? 2u : 3u, sections.size()) << "the report, the modules, the code\n" << log.text();
    if (noModules)
        sections.insert(sections.begin() + 1, "modules:\n");
    const std::string first = sections[0];
    EXPECT_EQ(0u, first.find("UNKNOWN EXCEPTION c0000409 at address: ")) << first;
#ifdef _WIN64
    EXPECT_NE(std::string::npos, first.find("\n\nrip=")) << first;
    EXPECT_NE(std::string::npos, first.find("\n r8=")) << first;
#else
    EXPECT_NE(std::string::npos, first.find("\n\neip=")) << first;
    EXPECT_EQ(std::string::npos, first.find("r8=")) << first;
#endif
    EXPECT_NE(std::string::npos, first.find("zorvel version: 3.41\n\nbacktrace:\n")) << first;
    EXPECT_LE(first.size(), 1300u);
    EXPECT_EQ(0u, sections[1].find("modules:\n")) << sections[1];
    EXPECT_EQ(0u, sections[2].find("\ncode:\n")) << sections[2];
    EXPECT_EQ(16u * 3 + 1, sections[2].size() - 7) << "sixteen code bytes";
    for (const std::string& section : sections)
        EXPECT_TRUE(noModules || log.contains(section.c_str())) << section;
    EXPECT_TRUE(log.contains(sections[0].c_str()));
    EXPECT_TRUE(log.contains(sections[2].c_str()));
    EXPECT_TRUE(log.contains("linked to KERNEL32!"));
}

TEST_F(CrashFilterTest, WithoutALinkTheReportGoesToTheLogOnly)
{
    LogCapture log;
    EXPECT_EQ(EXCEPTION_EXECUTE_HANDLER, runFilter(0xC0000005));
    EXPECT_TRUE(log.contains("ACCESS VIOLATION EXCEPTION at address: ")) << log.text();
    EXPECT_TRUE(log.contains("\ncode:\n")) << log.text();
}

// A device that stopped reading: the link's buffers are full before the
// crash. The filter gives up sending within its limit and still logs all.
TEST_F(CrashFilterTest, ADeviceThatStoppedReadingCannotHoldTheProcess)
{
    // What the report costs without a device, on this machine as loaded
    // now (the symbols take seconds): the bound is on what a device that
    // stopped reading adds to it.
    DWORD alone = 0;
    {
        LogCapture quiet;
        const DWORD start = GetTickCount();
        EXPECT_EQ(EXCEPTION_EXECUTE_HANDLER, runFilter(0xC00000FD));
        alone = GetTickCount() - start;
    }
    SmallLink link;
    u_long nonBlocking = 1;
    ioctlsocket(link.program, FIONBIO, &nonBlocking);
    std::vector<char> block(65536, 'x');
    size_t queued = 0;
    for (;;) {
        const int sent = send(link.program, block.data(), static_cast<int>(block.size()), 0);
        if (sent <= 0)
            break;
        queued += static_cast<size_t>(sent);
        ASSERT_LT(queued, 256u << 20) << "the link never filled";
    }
    ASSERT_EQ(WSAEWOULDBLOCK, WSAGetLastError());
    setCrashReportSocket(link.program);
    LogCapture log;
    const DWORD start = GetTickCount();
    EXPECT_EQ(EXCEPTION_EXECUTE_HANDLER, runFilter(0xC00000FD));
    const DWORD spent = GetTickCount() - start;
    EXPECT_LT(spent, alone + 4u * CRASH_SEND_LIMIT_MS) << "bounded by the send limit, not by the device";
    EXPECT_TRUE(log.contains("STACK OVERFLOW EXCEPTION at address: ")) << log.text();
    EXPECT_TRUE(log.contains("linked to KERNEL32!")) << log.text();
    EXPECT_TRUE(log.contains("\ncode:\n")) << log.text();
}

} // namespace
