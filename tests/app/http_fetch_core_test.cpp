// One HTTP GET's phases over a scripted host: what is delivered, how it ends,
// and that an error page, a short or long body or a body past the limit never
// passes as a file.
#include "app/upgrade/http_fetch_core.h"
#include <gtest/gtest.h>
#include <deque>
#include <string>
#include <vector>

namespace {

// Drives HttpFetchCore without a network or a message loop. Each case loads a queue of Steps into
// ScriptedHost, calls sent() and then onCompletion(), and the core calls back into the host for
// reads, delivery, progress and the ending. A DONE step hands its bytes over at once, while a
// PENDING one leaves the core in READ_PENDING until the test calls onCompletion() again. The host
// only records what it is told, so the checks compare its counters and texts with the expected
// row.
struct Step {
    IHttpFetchHost::Read kind;
    uint32_t length; // bytes read, now or at the completion of a pending read
    // Matters for a FAILED step, as 12002 in "a failed read". A pending read gets its error from
    // the test's onCompletion() call instead.
    uint32_t error;
};

const IHttpFetchHost::Read DONE = IHttpFetchHost::Read::DONE;
const IHttpFetchHost::Read PENDING = IHttpFetchHost::Read::PENDING;
const IHttpFetchHost::Read FAILED = IHttpFetchHost::Read::FAILED;

// Plays the system side from a script. read() writes a running byte pattern and deliver() checks
// it, both starting from next, so each piece has to be delivered before the following read for the
// bytes to match.
class ScriptedHost : public IHttpFetchHost {
public:
    Read read(uint8_t* buffer, uint32_t capacity, uint32_t& got, uint32_t& error) override
    {
        ++reads;
        // A read beyond the script fails instead of taking the front of an empty deque, which
        // would be undefined. got and error stay as the caller set them.
        if (steps.empty())
            return Read::FAILED;
        const Step step = steps.front();
        steps.pop_front();
        // Only the copy is clamped. The claimed length may exceed the buffer, as with PIECE + 1,
        // and must not make the host itself write past it.
        const uint32_t length = step.length < capacity ? step.length : capacity;
        for (uint32_t i = 0; i < length; ++i)
            buffer[i] = static_cast<uint8_t>(next + i);
        // Reports the unclamped length, so that the core has to notice a claim larger than its
        // buffer. A pending read reports 0 here and its length later through completedLength().
        got = step.kind == Read::DONE ? step.length : 0;
        error = step.error;
        pendingLength = step.length;
        return step.kind;
    }
    uint32_t completedLength() override { return pendingLength; }
    uint32_t statusCode() override { return status; }
    bool contentLength(uint64_t& length) override
    {
        length = announced;
        return hasLength;
    }
    bool deliver(const uint8_t* data, uint32_t length) override
    {
        for (uint32_t i = 0; i < length; ++i)
            if (data[i] != static_cast<uint8_t>(next + i))
                ++wrongBytes;
        // Moves on only by what was delivered, modulo 256: after a piece of 600 bytes the next one
        // starts at 88.
        next = static_cast<uint8_t>(next + length);
        // Counts the piece even when keeps is false, which is why "a full disk" expects 10
        // delivered bytes along with a failure.
        delivered += length;
        return keeps;
    }
    void progress(textref text, int value) override
    {
        // Marks any negative value as " (-1)", so one string comparison covers both the text and
        // the failure sign.
        texts.push_back(std::string(text.data(), text.length()) + (value < 0 ? " (-1)" : ""));
    }
    string errorText(uint32_t code) override { return string("E") + string(std::to_string(code).c_str()); }
    void finished(bool ok) override { endings.push_back(ok); }
    void log(textref line) override { lines.push_back(std::string(line.data(), line.length())); }

    std::deque<Step> steps;
    uint32_t status = 200;
    bool hasLength = false;
    uint64_t announced = 0;
    bool keeps = true;
    uint8_t next = 0;
    uint64_t delivered = 0;
    uint32_t wrongBytes = 0;
    uint32_t reads = 0;
    uint32_t pendingLength = 0;
    std::vector<std::string> texts;
    // One entry per finished() call, so a second ending shows as a size of 2.
    std::vector<bool> endings;
    std::vector<std::string> lines;
};

// One row: the scripted response first, then the expected outcome.
struct FetchCase {
    const char* name;
    uint32_t status;
    bool requestFails;
    bool hasLength;
    uint64_t announced;
    // Applies with or without an announced length: 5000 announced against 4000 fails before any
    // delivery, while unannounced reads of 800 and 800 against 1000 fail at the second piece,
    // leaving 800 delivered.
    uint64_t limit;
    std::vector<Step> steps;
    // What deliver() answers; false stands for a write that failed.
    bool keeps;
    // The error a pending read completes with (0: it completes well).
    uint32_t pendingError;
    // What the fetch ends with and what of the body was taken.
    const char* last;
    bool ok;
    // Counts whole pieces: a piece that would cross the announced length or the limit is not
    // delivered in part. A read of 150 against 100 announced therefore leaves 0.
    uint64_t delivered;
};

// 2 to the power of 40, far above every body in the table, so the limit plays no part in rows that
// use it.
const uint64_t BIG = 1ull << 40;

const FetchCase FETCH_CASES[] = {
    // name, status, request fails, has length, announced, limit, reads, keeps, pending error, last, ok, delivered
    {"pieces of a known length",
     200,
     false,
     true,
     10000,
     BIG,
     {{DONE, 4096, 0}, {DONE, 4096, 0}, {DONE, 1808, 0}, {DONE, 0, 0}},
     true,
     0,
     "done",
     true,
     10000},
    {"no length", 200, false, false, 0, BIG, {{DONE, 600, 0}, {DONE, 0, 0}}, true, 0, "done", true, 600},
    // Reads fill the whole buffer, at once or at a completion; a host that
    // says it read more than the buffer holds is not believed.
    {"whole pieces",
     200,
     false,
     true,
     3 * HttpFetchCore::PIECE,
     BIG,
     {{DONE, HttpFetchCore::PIECE, 0},
      {PENDING, HttpFetchCore::PIECE, 0},
      {DONE, HttpFetchCore::PIECE, 0},
      {DONE, 0, 0}},
     true,
     0,
     "done",
     true,
     3 * HttpFetchCore::PIECE},
    {"a read past its buffer",
     200,
     false,
     false,
     0,
     BIG,
     {{DONE, HttpFetchCore::PIECE, 0}, {DONE, HttpFetchCore::PIECE + 1, 0}},
     true,
     0,
     "failed: read more than its buffer (-1)",
     false,
     HttpFetchCore::PIECE},
    {"a pending read past its buffer",
     200,
     false,
     false,
     0,
     BIG,
     {{PENDING, HttpFetchCore::PIECE + 1, 0}},
     true,
     0,
     "failed: read more than its buffer (-1)",
     false,
     0},

    {"pending reads", 200, false, true, 300, BIG, {{PENDING, 300, 0}, {PENDING, 0, 0}}, true, 0, "done", true, 300},
    {"an error page",
     404,
     false,
     true,
     9,
     BIG,
     {{DONE, 9, 0}, {DONE, 0, 0}},
     true,
     0,
     "failed: server answered 404 (-1)",
     false,
     0},
    {"a refused port", 200, true, false, 0, BIG, {}, true, 0, "failed: E12029 (-1)", false, 0},
    {"shorter than announced",
     200,
     false,
     true,
     100,
     BIG,
     {{DONE, 50, 0}, {DONE, 0, 0}},
     true,
     0,
     "failed: body ended at 50 of 100 bytes (-1)",
     false,
     50},
    {"longer than announced",
     200,
     false,
     true,
     100,
     BIG,
     {{DONE, 150, 0}, {DONE, 0, 0}},
     true,
     0,
     "failed: body longer than 100 bytes (-1)",
     false,
     0},
    {"announced past the limit",
     200,
     false,
     true,
     5000,
     4000,
     {{DONE, 10, 0}},
     true,
     0,
     "failed: file too large: 5000 bytes (-1)",
     false,
     0},
    {"no length, past the limit",
     200,
     false,
     false,
     0,
     1000,
     {{DONE, 800, 0}, {DONE, 800, 0}, {DONE, 0, 0}},
     true,
     0,
     "failed: file too large: more than 1000 bytes (-1)",
     false,
     800},
    {"a full disk",
     200,
     false,
     false,
     0,
     BIG,
     {{DONE, 10, 0}, {DONE, 0, 0}},
     false,
     0,
     "failed: couldn't write file to disk (-1)",
     false,
     10},
    {"a failed read",
     200,
     false,
     false,
     0,
     BIG,
     {{DONE, 10, 0}, {FAILED, 0, 12002}},
     true,
     0,
     "failed: E12002 (-1)",
     false,
     10},
    {"a failed pending read",
     200,
     false,
     false,
     0,
     BIG,
     {{PENDING, 10, 0}},
     true,
     12030,
     "failed: E12030 (-1)",
     false,
     0},
};

// Runs every row through a fresh host and core, so no state carries over from one case to the
// next.
TEST(HttpFetchCore, EndsOnceWithWhatTheResponseAllows)
{
    for (const FetchCase& c : FETCH_CASES) {
        ScriptedHost host;
        host.status = c.status;
        host.hasLength = c.hasLength;
        host.announced = c.announced;
        host.keeps = c.keeps;
        host.steps.assign(c.steps.begin(), c.steps.end());
        HttpFetchCore fetch(host);
        fetch.sent(c.limit);
        // This completion belongs to the request, not to a read. On success the core goes through
        // all the DONE steps within this call and returns at the first pending read or at the end.
        fetch.onCompletion(!c.requestFails, c.requestFails ? 12029 : 0);
        // Each pending read completes (the failed case: with an error).
        for (int guard = 0; fetch.state() == HttpFetchCore::READ_PENDING && guard < 100; ++guard)
            fetch.onCompletion(c.pendingError == 0, c.pendingError);
        // Stops here when nothing was reported, since back() on an empty vector is undefined.
        ASSERT_FALSE(host.texts.empty()) << c.name;
        EXPECT_EQ(c.last, host.texts.back()) << c.name;
        ASSERT_EQ(1u, host.endings.size()) << c.name;
        EXPECT_EQ(c.ok, host.endings[0]) << c.name;
        EXPECT_EQ(c.delivered, host.delivered) << c.name;
        EXPECT_EQ(0u, host.wrongBytes) << c.name;
        EXPECT_EQ(HttpFetchCore::IDLE, fetch.state()) << c.name;
    }
}

// Completions that arrive while no fetch is running, before the first request or after the end,
// may add a log line but must not deliver, report progress or end anything again.
TEST(HttpFetchCore, LateCompletionsChangeNothing)
{
    ScriptedHost host;
    host.steps = {{PENDING, 100, 0}, {DONE, 0, 0}};
    HttpFetchCore fetch(host);
    fetch.onCompletion(true, 0);
    EXPECT_EQ(1u, host.lines.size()) << "before any request: logged only";
    EXPECT_TRUE(host.texts.empty());

    fetch.sent(BIG);
    fetch.onCompletion(true, 0);
    // The next completion must answer a pending read; in any other state the 100 bytes checked
    // below would prove nothing.
    ASSERT_EQ(HttpFetchCore::READ_PENDING, fetch.state());
    fetch.onCompletion(true, 0);
    EXPECT_EQ(100u, host.delivered);
    ASSERT_EQ(1u, host.endings.size());
    fetch.onCompletion(true, 0);
    fetch.onCompletion(false, 12002);
    EXPECT_EQ(1u, host.endings.size()) << "a fetch ends once";
    EXPECT_EQ(100u, host.delivered);
    // One line from before the request and two from after the end; the completions of the running
    // fetch log nothing.
    EXPECT_EQ(3u, host.lines.size());
}

} // namespace
