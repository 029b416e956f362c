#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "api/connection/frame_inbox.h"
#include "api/connection/frame_writer.h"
#include "tests/net_connection/seen_frame.h"

namespace {

std::vector<unsigned char> pattern(size_t n, unsigned seed)
{
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned char>(i * 7 + seed);
    return v;
}

std::vector<unsigned char> framed(uint8_t channel, const std::vector<unsigned char>& payload)
{
    vector<unsigned char> out;
    appendFrames(out, channel, payload.data(), static_cast<uint32_t>(payload.size()));
    return std::vector<unsigned char>(out.begin(), out.end());
}

// What a whole walk over the bytes hands out, with no receiver in the way.
std::vector<SeenFrame> expected(const std::vector<unsigned char>& bytes)
{
    std::vector<SeenFrame> seen;
    FrameReader reader;
    size_t at = 0;
    Frame f;
    uint32_t used;
    while ((used = reader.next(bytes.data() + at, static_cast<uint32_t>(bytes.size() - at), f)) != 0) {
        seen.push_back({f.channel, f.channelByte, std::vector<unsigned char>(f.data, f.data + f.length)});
        at += used;
    }
    return seen;
}

void append(FrameInbox& inbox, const std::vector<unsigned char>& bytes)
{
    vector<unsigned char>& b = inbox.bytes();
    b.insert(b.end(), bytes.data(), bytes.data() + bytes.size());
}

// Records every frame; before recording frame n it may run a hook, which is
// where a nested message loop or a reconnect happens in the program. The
// payload is read only after the hook, so a copy that pointed into the
// buffer would be read after the buffer moved (the sanitizer tree sees it).
class Recorder : public IFrameReceiver {
public:
    explicit Recorder(FrameInbox& i) : inbox(i) {}
    void onFrame(uint32_t channel, uint32_t channelByte, const unsigned char* data, uint32_t length) override
    {
        size_t index = calls++;
        // Its place is taken first: the frames of a nested walk come after it.
        seen.push_back(SeenFrame());
        if (hook && index == hookAt)
            hook();
        seen[index] = SeenFrame{channel, channelByte, std::vector<unsigned char>(data, data + length)};
    }
    FrameInbox& inbox;
    std::vector<SeenFrame> seen;
    size_t calls = 0;
    size_t hookAt = 0;
    std::function<void()> hook;
};

std::vector<unsigned char> join(std::initializer_list<std::vector<unsigned char>> parts)
{
    std::vector<unsigned char> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

// A receiver's nested message loop receives more bytes (enough to move the
// buffer) and walks again: every frame arrives once and in order, wherever
// the nested walk starts, and a partial frame waits for the rest.
TEST(FrameInbox, NestedWalksHandOutEveryFrameOnceInOrder)
{
    const std::vector<unsigned char> first = join({framed(2, pattern(600, 1)), framed(4, pattern(40, 2))});
    const std::vector<unsigned char> later = join({framed(6, pattern(70000, 3)), framed(2, pattern(9, 4))});
    const std::vector<unsigned char> whole = join({first, later});
    const std::vector<SeenFrame> all = expected(whole);
    const size_t firstFrames = expected(first).size();
    for (size_t at = 0; at < firstFrames; ++at) {
        for (size_t cut : {size_t(0), size_t(1), later.size() / 2, later.size() - 1}) {
            FrameInbox inbox;
            Recorder r(inbox);
            append(inbox, first);
            r.hookAt = at;
            r.hook = [&] {
                append(inbox, std::vector<unsigned char>(later.begin(), later.begin() + cut));
                inbox.walk(r);
                append(inbox, std::vector<unsigned char>(later.begin() + cut, later.end()));
                inbox.walk(r);
            };
            inbox.walk(r);
            EXPECT_EQ(all, r.seen) << "nested at frame " << at << ", cut " << cut;
            EXPECT_EQ(0u, inbox.undelivered());
            EXPECT_EQ(0u, inbox.bytes().size()) << "the outermost walk leaves nothing taken";
        }
    }

    FrameInbox inbox;
    Recorder r(inbox);
    append(inbox, std::vector<unsigned char>(whole.begin(), whole.end() - 3));
    inbox.walk(r);
    // The last frame is 11 bytes (9 of payload): 8 of them have arrived.
    EXPECT_EQ(std::vector<SeenFrame>(all.begin(), all.end() - 1), r.seen);
    EXPECT_EQ(8u, inbox.bytes().size()) << "only the partial frame's bytes stay";
    append(inbox, std::vector<unsigned char>(whole.end() - 3, whole.end()));
    inbox.walk(r);
    EXPECT_EQ(all, r.seen);
}

// A receiver ends the stream and starts a new one (a reconnect) while the
// walk is under way, at any frame: nothing more of the old stream reaches
// anyone, and the new stream is read from its first byte, once, even when
// its bytes arrive in a nested loop before the outer walk resumes. The old
// place in the buffer must not carry over: the old stream's first frame is
// longer than the new stream's frames, so a kept offset would skip them.
TEST(FrameInbox, AResetDuringTheWalkStartsTheNewStreamAtItsFirstByte)
{
    const std::vector<unsigned char> old =
        join({framed(3, pattern(700, 5)), framed(5, pattern(30, 6)), {10, 2, 1}}); // ends in a partial frame
    // The new stream starts with a continuation frame: it belongs to no
    // channel of the old stream.
    const std::vector<unsigned char> fresh = join({{4, 0xFF, 9, 9, 9, 9}, framed(6, pattern(20, 7))});
    const std::vector<SeenFrame> oldFrames = expected(old);
    const std::vector<SeenFrame> freshFrames = expected(fresh);
    ASSERT_EQ(255u, freshFrames[0].channel);
    for (size_t at = 0; at < oldFrames.size(); ++at) {
        for (bool nested : {true, false}) {
            FrameInbox inbox;
            Recorder r(inbox);
            append(inbox, old);
            r.hookAt = at;
            r.hook = [&] {
                inbox.reset();
                if (nested) {
                    append(inbox, fresh);
                    inbox.walk(r);
                }
            };
            inbox.walk(r);
            if (!nested) {
                append(inbox, fresh);
                inbox.walk(r);
            }
            std::vector<SeenFrame> want(oldFrames.begin(), oldFrames.begin() + at + 1);
            want.insert(want.end(), freshFrames.begin(), freshFrames.end());
            EXPECT_EQ(want, r.seen) << "reset at frame " << at << (nested ? ", nested" : ", later");
            EXPECT_EQ(0u, inbox.bytes().size());
        }
    }
}
