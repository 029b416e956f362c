// The peer's requests per path and command as its control lines show them:
// the counts, the last request of each as hex, and a reset that forgets
// both while the routes of pushes stay.
#include "tests/peer/path_replies.h"

#include <gtest/gtest.h>

#include "foundation/message_fields.h"
#include "tests/peer/hex.h"

namespace {

nv::message request(std::vector<uint32_t> to, uint32_t command, uint32_t value)
{
    nv::message m;
    vector<uint32_t> path;
    for (uint32_t id : to)
        path.push_back(id);
    m.setU32Array(nv::FIELD_U32_ARRAY | SYS_TO, path);
    vector<uint32_t> from;
    from.push_back(7);
    m.setU32Array(nv::FIELD_U32_ARRAY | SYS_FROM, from);
    m.setU32(nv::FIELD_U32 | SYS_CMD, command);
    m.setU32(nv::FIELD_U32 | 1, value);
    return m;
}

std::string line(peer::PathReplies& replies, std::string (peer::PathReplies::*verb)(std::istringstream&),
                 const char* args)
{
    std::istringstream in(args);
    return (replies.*verb)(in);
}

std::string last(peer::PathReplies& replies, const char* args)
{
    std::istringstream in(args);
    return replies.lastAsked(in);
}

TEST(PeerRequests, CountsAndTheLastRequestPerPathAndCommand)
{
    peer::PathReplies replies;
    replies.seen(request({20, 0}, 13, 1));
    replies.seen(request({20, 0}, 13, 2));
    replies.seen(request({20, 0}, 14, 3));
    replies.seen(request({40, 2}, 13, 4));
    EXPECT_EQ("asked 2", line(replies, &peer::PathReplies::asked, "20,0 13"));
    EXPECT_EQ((std::vector<std::string>{"20,0 13 2", "20,0 14 1", "40,2 13 1"}), replies.counterLines());

    // The last request of the path and command comes back whole.
    std::string answer = last(replies, "20,0 0xd");
    ASSERT_EQ(0u, answer.rfind("lastasked ", 0)) << answer;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(peerParseHex(answer.substr(10), bytes));
    nv::message back;
    ASSERT_TRUE(back.unflatten(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(2u, back.getU32(nv::FIELD_U32 | 1, 0));
    EXPECT_EQ("lastasked none", last(replies, "20,0 15"));
    EXPECT_EQ("error lastasked", last(replies, "twenty 13"));

    // A reset forgets the counts; a push still finds its route.
    replies.resetCounts();
    EXPECT_TRUE(replies.counterLines().empty());
    EXPECT_EQ("asked 0", line(replies, &peer::PathReplies::asked, "20,0 13"));
    EXPECT_EQ("lastasked none", last(replies, "20,0 13"));
    std::istringstream pushLine("20,0 16");
    nv::message note;
    std::string pushed;
    EXPECT_TRUE(replies.push(pushLine, note, pushed)) << pushed;
}

} // namespace
