/*
 * Pins the edge cases of small value helpers: an id path that ends in PATH_END and grows by one
 * id, a string made from one byte, a flag tied to a field id, and the comparison of two cell
 * positions. untilEnd turns a raw id array into a vector, so a whole path compares in one step.
 * The path helper answers in one shared buffer, so a result has to be read before the next call
 * replaces it.
 */
#include "foundation/append_path.h"
#include "foundation/bool_field.h"
#include "foundation/byte_string.h"
#include "foundation/cell_pos.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// Copies up to and including PATH_END, but at most eight entries: six ids, the appended one and
// the mark. The bound keeps a missing mark from running the loop past the answer.
std::vector<uint32_t> untilEnd(const uint32_t* path)
{
    std::vector<uint32_t> out;
    for (int k = 0; k < 8; ++k) {
        out.push_back(path[k]);
        if (path[k] == PATH_END)
            break;
    }
    return out;
}

TEST(AppendPath, AppendsAndTerminates)
{
    const struct {
        // appendPath gets only a pointer, so a path without PATH_END needs at least six ids here.
        std::vector<uint32_t> path;
        uint32_t id;
        std::vector<uint32_t> expected;
    } cases[] = {
        {{PATH_END}, 7, {7, PATH_END}},
        {{1, 2, PATH_END}, 9, {1, 2, 9, PATH_END}},
        {{1, 2, 3, 4, 5, PATH_END}, 6, {1, 2, 3, 4, 5, 6, PATH_END}},
        // No end mark among the first six ids: only six are read.
        {{1, 2, 3, 4, 5, 6}, 7, {1, 2, 3, 4, 5, 6, 7, PATH_END}},
        {{1, 2, 3, 4, 5, 6, 99, 98}, 7, {1, 2, 3, 4, 5, 6, 7, PATH_END}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(untilEnd(appendPath(c.path.data(), c.id)), c.expected);
}

TEST(AppendPath, AnswerIsOneSharedBuffer)
{
    const uint32_t a[] = {1, PATH_END};
    uint32_t* first = appendPath(a, 2);
    uint32_t* second = appendPath(first, 3); // its own previous answer as input
    EXPECT_EQ(first, second);
    EXPECT_EQ(untilEnd(second), (std::vector<uint32_t>{1, 2, 3, PATH_END}));
}

TEST(ByteString, HoldsExactlyTheByte)
{
    for (unsigned char b : {0, 1, 0x80, 0xff}) {
        string s = byteString(&b);
        // A zero byte must still count as one character, not as the end of an empty text.
        ASSERT_EQ(s.length(), 1u);
        EXPECT_EQ((unsigned char)s.data()[0], b);
    }
}

TEST(BoolField, ActiveOnlyWhenEnabledWithRealId)
{
    BoolField on(5, true), off(5, false), noId(0xFFFFFFFF, true);
    EXPECT_TRUE(on.active);
    EXPECT_FALSE(off.active);
    EXPECT_FALSE(noId.active);

    EXPECT_TRUE(on.set(5, true));
    EXPECT_EQ(on.value, 1);
    EXPECT_TRUE(on.set(5, false));
    EXPECT_EQ(on.value, 0);
    // The answer tells whether the id matched, not whether the value changed.
    EXPECT_FALSE(on.set(6, true)); // another field
    EXPECT_EQ(on.value, 0);

    // Gives the value a known start, so the 0 read below shows that set wrote nothing.
    off.value = 0;
    EXPECT_TRUE(off.set(5, true)); // its id, but inactive: unchanged
    EXPECT_EQ(off.value, 0);
    EXPECT_FALSE(off.set(4, true));
}

TEST(CellPos, DiffersWhenEitherMemberDiffers)
{
    const CellPos a{3, 4};
    EXPECT_FALSE(a != (CellPos{3, 4}));
    EXPECT_TRUE(a != (CellPos{2, 4}));
    EXPECT_TRUE(a != (CellPos{3, 5}));
    EXPECT_TRUE(a == (CellPos{3, 4}));
}

} // namespace
