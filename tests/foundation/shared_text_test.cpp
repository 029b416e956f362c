// Shared texts: each copy reads back as given while others come and go, a
// block goes back to the heap with its last text, and a long text takes a
// block of its own.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/shared_text.h"

namespace {

std::string ofLength(size_t n, char seed)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += static_cast<char>('a' + (seed + i) % 26);
    return s;
}

TEST(SharedText, CopiesReadBackWhileOthersAreReleased)
{
    // Lengths around the pointer size, the block's quarter and its room.
    const size_t lengths[] = {0, 1, 7, 8, 9, 63, 1000, 4070, 4100, 16384, 40000};
    const size_t before = sharedTextBlocks();
    std::vector<std::string> expected;
    std::vector<const char*> copies;
    for (int round = 0; round < 40; ++round)
        for (size_t n : lengths) {
            expected.push_back(ofLength(n, static_cast<char>(round)));
            copies.push_back(sharedTextCopy(expected.back().c_str()));
            ASSERT_NE(nullptr, copies.back());
        }
    // Every other text released, then the rest checked and released.
    for (size_t i = 0; i < copies.size(); i += 2)
        releaseSharedText(copies[i]);
    for (size_t i = 1; i < copies.size(); i += 2)
        EXPECT_EQ(expected[i], copies[i]) << i;
    for (size_t i = 1; i < copies.size(); i += 2)
        releaseSharedText(copies[i]);
    // At most the block being cut from stays.
    EXPECT_LE(sharedTextBlocks(), before + 1);
}

TEST(SharedText, LengthsAndNullsAsGiven)
{
    const char* part = sharedTextCopy("prefix-and-rest", 6);
    EXPECT_STREQ("prefix", part);
    EXPECT_EQ(nullptr, sharedTextCopy(nullptr));
    EXPECT_EQ(nullptr, sharedTextCopy(nullptr, 3));
    releaseSharedText(nullptr);
    releaseSharedText(part);
}

TEST(SharedText, ReplaceMayCopyFromTheTextItReplaces)
{
    const char* owned = sharedTextCopy("interface name");
    replaceSharedText(owned, owned + 10);
    EXPECT_STREQ("name", owned);
    replaceSharedText(owned, nullptr);
    EXPECT_EQ(nullptr, owned);
    replaceSharedText(owned, "again");
    EXPECT_STREQ("again", owned);
    releaseSharedText(owned);
}

} // namespace
