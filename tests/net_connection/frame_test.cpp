#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/connection/frame_reader.h"
#include "api/connection/frame_writer.h"
#include "tests/net_connection/seen_frame.h"

namespace {

std::vector<unsigned char> frames(uint8_t channel, const std::vector<unsigned char>& payload)
{
    vector<unsigned char> out;
    appendFrames(out, channel, payload.data(), static_cast<uint32_t>(payload.size()));
    return std::vector<unsigned char>(out.begin(), out.end());
}

std::vector<unsigned char> pattern(size_t n)
{
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned char>(i * 7 + 3);
    return v;
}

// Feeds the bytes in pieces of the given sizes (cycled), keeping what is not
// yet a whole frame, as the connection does with its receive buffer.
std::vector<SeenFrame> reassemble(const std::vector<unsigned char>& bytes, const std::vector<size_t>& pieces)
{
    FrameReader reader;
    std::vector<unsigned char> pending;
    std::vector<SeenFrame> seen;
    size_t at = 0, k = 0;
    while (at < bytes.size()) {
        size_t n = std::min(pieces[k++ % pieces.size()], bytes.size() - at);
        pending.insert(pending.end(), bytes.begin() + at, bytes.begin() + at + n);
        at += n;
        Frame f;
        uint32_t used;
        while ((used = reader.next(pending.data(), static_cast<uint32_t>(pending.size()), f)) != 0) {
            seen.push_back({f.channel, f.channelByte, std::vector<unsigned char>(f.data, f.data + f.length)});
            pending.erase(pending.begin(), pending.begin() + used);
        }
    }
    return seen;
}

TEST(FrameWriter, SixHundredBytesAreThreeFrames)
{
    std::vector<unsigned char> payload = pattern(600);
    std::vector<unsigned char> out = frames(6, payload);
    ASSERT_EQ(606u, out.size());
    std::vector<unsigned char> expect;
    expect.push_back(255);
    expect.push_back(6);
    expect.insert(expect.end(), payload.begin(), payload.begin() + 255);
    expect.push_back(255);
    expect.push_back(0xFF);
    expect.insert(expect.end(), payload.begin() + 255, payload.begin() + 510);
    expect.push_back(90);
    expect.push_back(0xFF);
    expect.insert(expect.end(), payload.begin() + 510, payload.end());
    EXPECT_EQ(expect, out);
}

TEST(FrameWriter, FrameBoundaries)
{
    struct Case {
        size_t length;
        std::vector<unsigned char> headers; // length, channel of each frame
    } cases[] = {
        {0, {0, 4}},
        {1, {1, 4}},
        {254, {254, 4}},
        {255, {255, 4}},
        {256, {255, 4, 1, 0xFF}},
        {510, {255, 4, 255, 0xFF}},
        {511, {255, 4, 255, 0xFF, 1, 0xFF}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> out = frames(4, pattern(c.length));
        EXPECT_EQ(framedSize(static_cast<uint32_t>(c.length)), out.size()) << c.length;
        std::vector<unsigned char> headers;
        for (size_t at = 0; at < out.size(); at += 2 + out[at]) {
            headers.push_back(out[at]);
            headers.push_back(out[at + 1]);
        }
        EXPECT_EQ(c.headers, headers) << c.length;
    }
}

TEST(FrameReader, IncompleteFramesWait)
{
    FrameReader reader;
    Frame f;
    const unsigned char none[1] = {0};
    EXPECT_EQ(0u, reader.next(none, 0, f));
    const unsigned char header[2] = {3, 6};
    EXPECT_EQ(0u, reader.next(header, 1, f));
    EXPECT_EQ(0u, reader.next(header, 2, f));
    const unsigned char whole[5] = {3, 6, 'a', 'b', 'c'};
    EXPECT_EQ(0u, reader.next(whole, 4, f));
    EXPECT_EQ(255u, reader.getCurrentChannel()); // nothing taken yet
    EXPECT_EQ(5u, reader.next(whole, 5, f));
    EXPECT_EQ(6u, f.channel);
    EXPECT_EQ(3u, f.length);
    EXPECT_EQ(0, memcmp(f.data, "abc", 3));
}

TEST(FrameReader, ContinuationFirstBelongsToChannel255)
{
    FrameReader reader;
    Frame f;
    const unsigned char bytes[3] = {1, 0xFF, 9};
    ASSERT_EQ(3u, reader.next(bytes, 3, f));
    EXPECT_EQ(255u, f.channel);
    EXPECT_EQ(0xFFu, f.channelByte);
}

TEST(FrameReader, ContinuationsFollowTheirChannel)
{
    std::vector<unsigned char> bytes = frames(6, pattern(600));
    std::vector<unsigned char> more = frames(2, pattern(300));
    bytes.insert(bytes.end(), more.begin(), more.end());
    std::vector<SeenFrame> seen = reassemble(bytes, {bytes.size()});
    ASSERT_EQ(5u, seen.size());
    uint32_t channels[] = {6, 6, 6, 2, 2};
    uint32_t raw[] = {6, 0xFF, 0xFF, 2, 0xFF};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(channels[i], seen[i].channel);
        EXPECT_EQ(raw[i], seen[i].channelByte);
    }
}

// Chunked arrival gives exactly what whole arrival gives.
TEST(FrameReader, ChunkedEqualsWhole)
{
    std::vector<unsigned char> bytes;
    for (size_t n : {0u, 1u, 255u, 256u, 600u, 17u}) {
        std::vector<unsigned char> f = frames(static_cast<uint8_t>(n % 7), pattern(n));
        bytes.insert(bytes.end(), f.begin(), f.end());
    }
    std::vector<SeenFrame> whole = reassemble(bytes, {bytes.size()});
    ASSERT_EQ(9u, whole.size()); // 1+1+1+2+3+1 frames
    std::vector<std::vector<size_t>> splits = {{1}, {2}, {3}, {256}, {257}, {1, 500}, {4096}, {100, 1, 7}};
    for (const auto& s : splits)
        EXPECT_EQ(whole, reassemble(bytes, s)) << s[0];
}

} // namespace

#include "tests/peer/framing.h"

namespace {

// The peer's frame code is written apart from the client's: both must cut
// every payload size the same way, and each must read what the other wrote.
TEST(FrameWriter, AgreesWithThePeersFraming)
{
    for (size_t n = 0; n <= 1100; n += (n < 520 ? 1 : 37)) {
        std::vector<unsigned char> payload = pattern(n);
        std::vector<unsigned char> ours = frames(9, payload);
        ASSERT_EQ(peer::frame(9, payload), ours) << n;
        std::vector<unsigned char> back;
        peer::Deframer deframer;
        deframer.feed(ours.data(), ours.size(), [&](uint32_t channel, uint32_t, const uint8_t* d, size_t len) {
            EXPECT_EQ(9u, channel);
            back.insert(back.end(), d, d + len);
        });
        EXPECT_EQ(payload, back) << n;
        EXPECT_EQ(0u, deframer.pendingBytes());
    }
}

} // namespace

namespace {

// The peer reads frames where they lie in each receive and keeps only a frame
// cut by the end of one: every cut (inside a head, between the length and
// the channel, inside a payload, right after a frame) must give the frames
// that one whole feed gives, continuations taking their first frame's channel.
TEST(PeerDeframer, AnyCutOfTheStreamGivesTheFramesOfOneFeed)
{
    std::vector<unsigned char> bytes;
    for (size_t n : {0, 1, 254, 255, 256, 600, 3}) {
        std::vector<unsigned char> f = peer::frame(static_cast<uint8_t>(2 + n % 5), pattern(n));
        bytes.insert(bytes.end(), f.begin(), f.end());
    }
    auto feedIn = [&](const std::vector<size_t>& cuts, size_t& pendingAtEnd) {
        std::vector<SeenFrame> seen;
        peer::Deframer deframer;
        size_t at = 0;
        for (size_t cut : cuts) {
            deframer.feed(bytes.data() + at, cut - at, [&](uint32_t channel, uint32_t raw, const uint8_t* d, size_t n) {
                seen.push_back({channel, raw, std::vector<unsigned char>(d, d + n)});
            });
            at = cut;
        }
        pendingAtEnd = deframer.pendingBytes();
        return seen;
    };
    size_t pending = 0;
    const std::vector<SeenFrame> whole = feedIn({bytes.size()}, pending);
    ASSERT_EQ(10u, whole.size()); // 1+1+1+1+2+3+1 frames, 3 of them continuations
    EXPECT_EQ(0u, pending);
    EXPECT_EQ(0xFFu, whole[5].channelByte);
    EXPECT_EQ(whole[4].channel, whole[5].channel);
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        std::vector<SeenFrame> seen = feedIn({cut, bytes.size()}, pending);
        ASSERT_EQ(whole, seen) << "cut at " << cut;
        ASSERT_EQ(0u, pending) << "cut at " << cut;
    }
    std::vector<size_t> everyByte;
    for (size_t i = 1; i <= bytes.size(); ++i)
        everyByte.push_back(i);
    EXPECT_EQ(whole, feedIn(everyByte, pending));
    // A stream that stops inside a frame keeps just that frame's start.
    std::vector<SeenFrame> cutShort = feedIn({bytes.size() - 2}, pending);
    EXPECT_EQ(std::vector<SeenFrame>(whole.begin(), whole.end() - 1), cutShort);
    EXPECT_EQ(3u, pending); // the last frame: head and one of its 3 bytes
}

} // namespace
