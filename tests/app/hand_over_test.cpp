// The child's reading of handed-over launch parameters, and their log dump.
#include "app/start/hand_over_reader.h"
#include "app/start/launch_params.h"
#include "app/start/launch_params_dump.h"
#include "tests/support/log_capture.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Bytes handed out in pieces of at most `piece`, as a pipe does, then the end
// of the input or, with failAt, a failed read once that many bytes are out.
class PipeBytes : public IByteInput {
public:
    PipeBytes(std::vector<unsigned char> bytes, uint32_t piece, long failAt = -1)
        : bytes(std::move(bytes)), piece(piece), failAt(failAt)
    {
    }
    // `got` is set on success only and `error` on failure only. Once the bytes are used up the
    // call still succeeds, with a `got` of 0 for the end of the input.
    bool read(void* buffer, uint32_t length, uint32_t& got, uint32_t& error) override
    {
        ++reads;
        // A piece is not cut at failAt: with a failAt of 6, a piece of 3 read from offset 4 brings
        // the count to 7, and the read after it fails.
        if (failAt >= 0 && at >= (size_t)failAt) {
            error = 109;
            return false;
        }
        size_t n = std::min<size_t>({length, piece, bytes.size() - at});
        // An empty vector may have a null data(), which memcpy must not be given.
        if (n)
            memcpy(buffer, bytes.data() + at, n);
        at += n;
        got = (uint32_t)n;
        return true;
    }
    std::vector<unsigned char> bytes;
    uint32_t piece;
    long failAt;
    size_t at = 0;
    int reads = 0;
};

// Builds the input as the reader takes it: the length of the flattened message in four bytes,
// lowest first, then the message. A length of 300, 0x12C, goes out as 2C 01 00 00.
std::vector<unsigned char> framed(const nv::message& m, long announced = -1)
{
    nv::byte_vector flat = m.flatten();
    uint32_t n = announced >= 0 ? (uint32_t)announced : flat.size();
    std::vector<unsigned char> out(4 + flat.size());
    for (int k = 0; k < 4; ++k)
        out[k] = (unsigned char)(n >> (8 * k));
    if (flat.size())
        memcpy(out.data() + 4, flat.data(), flat.size());
    return out;
}

nv::message sample()
{
    nv::message m;
    m.setString(PARAM_ADDRESS, string("10.0.0.1"));
    m.setString(PARAM_LOGIN, string("admin"));
    m.setBool(PARAM_NO_AUTOCONNECT, true);
    return m;
}

TEST(HandOver, ReadsAWholeMessage)
{
    PipeBytes input(framed(sample()), 1 << 20);
    EXPECT_TRUE(readHandOverFrom(input).equals(sample()));
}

// A message much larger than a pipe's buffer arrives in many pieces.
TEST(HandOver, LargeMessageArrivesInPieces)
{
    nv::message m = sample();
    vector<string> files;
    for (uint32_t k = 0; k < 100; ++k)
        files.push_back(string(4000, (char)('a' + k % 26)));
    m.setStringArray(PARAM_LOCAL_FILES, files);
    ASSERT_GT(m.flatten().size(), 400u * 1000);
    PipeBytes input(framed(m), 4096);
    LogCapture log;
    nv::message got = readHandOverFrom(input);
    EXPECT_TRUE(got.equals(m));
    // More than 400000 bytes in pieces of at most 4096 take at least 98 reads.
    EXPECT_GT(input.reads, 90);
    EXPECT_EQ(log.text(), "");
}

struct FailureCase {
    const char* name;
    std::vector<unsigned char> bytes;
    long failAt;
    const char* line;
};

TEST(HandOver, FailuresGiveAnEmptyMessageAndOneLine)
{
    std::vector<unsigned char> whole = framed(sample());
    // The length in front still announces the whole message, so the input ends three bytes early.
    std::vector<unsigned char> trimmed(whole.begin(), whole.end() - 3);
    // A failAt of 0 fails the very first read, one of 6 a read behind the four length bytes, so
    // both lines for a failed read are reached. FF FF FF 7F is 2147483647, lowest byte first; the
    // limit has to refuse it before the message is read, or the two bytes that follow would count
    // as a trimmed message.
    const FailureCase cases[] = {
        {"empty input", {}, -1, "bad read len\n"},
        {"short length", {5, 0}, -1, "bad read len\n"},
        {"failed length", {}, 0, "read len failed 109\n"},
        {"trimmed message", trimmed, -1, "read trimmed msg\n"},
        {"failed message", whole, 6, "read msg failed 109\n"},
        {"length over the limit",
         {0xFF, 0xFF, 0xFF, 0x7F, 1, 2},
         -1,
         "ERROR: hand-over length 2147483647 over the limit of 16777216\n"},
    };
    for (const FailureCase& c : cases) {
        PipeBytes input(c.bytes, 3, c.failAt);
        LogCapture log;
        nv::message got = readHandOverFrom(input);
        EXPECT_EQ(got.fieldCount(), 0u) << c.name;
        EXPECT_EQ(log.text(), c.line) << c.name;
    }
}

// The child counts its session start from the parent's tick, read from the
// parameters as they came through the pipe; a field of the same number but
// another type, or none, counts from now.
TEST(HandOver, SessionStartCountsFromTheParentsTick)
{
    struct Case {
        const char* name;
        bool tick;
        uint32_t value;
        bool otherType;
        uint32_t expected;
    };
    const uint32_t now = 500000;
    // The parent's tick is taken as it is, even when larger than now: 0xFFFFFF00 beside 500000 is
    // a tick from before the 32-bit counter went round to 0.
    const Case cases[] = {
        {"the parent's tick", true, 98765, false, 98765},
        {"a tick of 0 is a tick", true, 0, false, 0},
        {"a tick past the wrap of now", true, 0xFFFFFF00u, false, 0xFFFFFF00u},
        {"no tick", false, 0, false, now},
        {"a text under the tick's number", false, 0, true, now},
    };
    for (const Case& c : cases) {
        nv::message sent = sample();
        if (c.tick)
            sent.setU32(PARAM_HAND_OVER_TICK, c.value);
        // Clears the type bits of the tick's id and puts the string type there, so the number
        // stays and only the type differs.
        if (c.otherType)
            sent.setString((PARAM_HAND_OVER_TICK & ~uint32_t(nv::FIELD_TYPE_MASK)) | nv::FIELD_STRING, string("98765"));
        PipeBytes input(framed(sent), 7);
        const nv::message got = readHandOverFrom(input);
        // The field must have come through the input unchanged, or a result of now would prove
        // nothing about its type.
        ASSERT_TRUE(got.equals(sent)) << c.name;
        EXPECT_EQ(handOverStartTick(got, now), c.expected) << c.name;
    }
}

TEST(LaunchParamsDump, NoPasswordReachesTheLog)
{
    nv::message route;
    route.setString(PARAM_ADDRESS, string("10.0.0.9"));
    route.setString(PARAM_PASSWORD, string("agent-secret"));
    nv::message params;
    params.setString(PARAM_ADDRESS, string("10.0.0.1"));
    params.setString(PARAM_PASSWORD, string("device-secret"));
    params.setString(PARAM_LIST_PASSWORD, string("list-secret"));
    params.setMessage(PARAM_VINEX_ROUTE, route);
    LogCapture log;
    dumpLaunchParams(logStream, "params", params);
    const std::string text = log.text();
    EXPECT_NE(text.find("10.0.0.1"), std::string::npos) << text;
    EXPECT_NE(text.find("10.0.0.9"), std::string::npos) << text;
    // All three passwords contain this word, the route's too, so one search covers both levels;
    // the addresses found above show that both messages were logged.
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    EXPECT_NE(text.find("***"), std::string::npos) << text;
    // The parameters themselves keep their passwords.
    EXPECT_STREQ(params.getString(PARAM_PASSWORD, string()).c_str(), "device-secret");
    // Without passwords nothing is added.
    nv::message plain;
    plain.setString(PARAM_ADDRESS, string("a"));
    EXPECT_TRUE(maskedLaunchParams(plain).equals(plain));
}

// The terminator is left out, so the sizes checked below are those of the visible text.
nv::byte_vector bytesOf(const char* text)
{
    return nv::byte_vector(reinterpret_cast<const unsigned char*>(text),
                           reinterpret_cast<const unsigned char*>(text) + strlen(text));
}

// Arrays of two let a check look past the first element.
template <class T> vector<T> twice(const T& value)
{
    vector<T> out;
    out.add(value);
    out.add(value);
    return out;
}

// The handed-over session state and downloads: what the child logs of them.
TEST(LaunchParamsDump, SessionStateShowsOnlySizesAndCounters)
{
    // One field of each type that masking has to tell apart: the type is part of the id, and the
    // numbers 1 to 7 are added to it.
    const uint32_t KEY_RAW = nv::FIELD_RAW | 1, KEY_TEXT = nv::FIELD_STRING | 2, KEY_COUNT = nv::FIELD_U32 | 3,
                   KEY_NESTED = nv::FIELD_MESSAGE | 4, KEY_BLOCKS = nv::FIELD_RAW_ARRAY | 5,
                   KEY_TEXTS = nv::FIELD_STRING_ARRAY | 6, KEY_STATES = nv::FIELD_MESSAGE_ARRAY | 7;
    // Seven bytes of 0x5A: printed as text they would show as ZZ and in hex as 5a or 5A, the forms
    // searched for in the log.
    const nv::byte_vector key = bytesOf("ZZZZZZZ");
    nv::message inner;
    inner.setRaw(KEY_RAW, key);
    inner.setU32(KEY_COUNT, 41);
    nv::message crypto;
    crypto.setRaw(KEY_RAW, key);
    crypto.setString(KEY_TEXT, string("session-secret"));
    crypto.setU32(KEY_COUNT, 77);
    crypto.setMessage(KEY_NESTED, inner);
    crypto.setRawArray(KEY_BLOCKS, twice(key));
    crypto.setStringArray(KEY_TEXTS, twice(string("array-secret")));
    // These elements are messages flattened to bytes. Unlike the raw blocks they may not simply
    // become zeros: masking has to reach the fields inside and leave a message that can be parsed
    // again.
    crypto.setMessageArray(KEY_STATES, twice(inner.flatten()));
    const nv::byte_vector list = bytesOf("files"), skin = bytesOf("skin!!!");
    nv::message params;
    params.setMessage(PARAM_CRYPTO, crypto);
    params.setRaw(PARAM_LIST, list);
    params.setRaw(PARAM_SKIN, skin);

    const nv::message masked = maskedLaunchParams(params);
    // Raw data becomes zeros of the same length, so its size can still be read: 7 for the keys and
    // the skin, 5 for the list.
    const nv::byte_vector zeros7(7, 0), zeros5(5, 0);
    const nv::message state = masked.getMessage(PARAM_CRYPTO, nv::message());
    // The unmasked key is the default here, so a field lost in masking would give back the key and
    // fail the check instead of passing.
    EXPECT_EQ(state.getRaw(KEY_RAW, key), zeros7);
    EXPECT_STREQ(state.getString(KEY_TEXT, string()).c_str(), "***");
    EXPECT_EQ(state.getU32(KEY_COUNT, 0), 77u);
    const nv::message nested = state.getMessage(KEY_NESTED, nv::message());
    EXPECT_EQ(nested.getRaw(KEY_RAW, key), zeros7);
    // The counter keeps its value inside the nested message too, while the raw field beside it is
    // zeroed.
    EXPECT_EQ(nested.getU32(KEY_COUNT, 0), 41u);
    const vector<nv::byte_vector> blocks = state.getRawArray(KEY_BLOCKS);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1], zeros7);
    const vector<string> texts = state.getStringArray(KEY_TEXTS);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_STREQ(texts[0].c_str(), "***");
    const vector<nv::byte_vector> states = state.getMessageArray(KEY_STATES);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(nv::message(states[0]).getRaw(KEY_RAW, key), zeros7);
    EXPECT_EQ(masked.getRaw(PARAM_LIST, list), zeros5);
    EXPECT_EQ(masked.getRaw(PARAM_SKIN, skin), zeros7);

    // The log line of each: no key byte, no text, the sizes and counters.
    LogCapture log;
    dumpLaunchParams(logStream, "child", params);
    const std::string text = log.text();
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    EXPECT_EQ(text.find("5a"), std::string::npos) << text;
    EXPECT_EQ(text.find("5A"), std::string::npos) << text;
    EXPECT_EQ(text.find("ZZ"), std::string::npos) << text;
    EXPECT_NE(text.find("77"), std::string::npos) << text;
    // The handed-over parameters themselves stay whole for the child.
    EXPECT_EQ(params.getMessage(PARAM_CRYPTO, nv::message()).getRaw(KEY_RAW, nv::byte_vector()), key);
    EXPECT_EQ(params.getRaw(PARAM_LIST, nv::byte_vector()), list);
}

} // namespace
