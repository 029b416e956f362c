/*
 * Exercises the platform layer's random bytes, tick count, heap block size and standard output,
 * with each test standing alone.
 */
#include "foundation/platform.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

TEST(Platform, RandomBytesDifferBetweenCalls)
{
    unsigned char a[32], b[32];
    ASSERT_TRUE(platformRandomBytes(a, sizeof a));
    ASSERT_TRUE(platformRandomBytes(b, sizeof b));
    EXPECT_NE(0, memcmp(a, b, sizeof a));
}

TEST(Platform, TickCountAdvances)
{
    uint32_t start = platformTickCount();
    volatile unsigned spin = 0;
    // Unsigned subtraction keeps the elapsed count right even when the counter wraps: from
    // 0xFFFFFFFA to 14 is 20.
    while (platformTickCount() - start < 20)
        spin = spin + 1;
    EXPECT_GE(platformTickCount() - start, 20u);
}

TEST(Platform, BlockSizeCoversRequest)
{
    EXPECT_EQ(0u, platformBlockSize(nullptr));
    void* block = malloc(24);
    EXPECT_GE(platformBlockSize(block), 24u);
    free(block);
}

TEST(Platform, WritesToStandardOutput)
{
    static const char line[] = "platform write check\n";
    // The string's terminating zero is left out.
    EXPECT_TRUE(platformWrite(PLATFORM_STDOUT, line, sizeof line - 1));
}
