// A process's age in milliseconds from two file times.
#include "app/start/process_age.h"
#include <gtest/gtest.h>

TEST(ProcessAge, MillisecondsBetweenFileTimes)
{
    // A file time of late 2026: 100-nanosecond units since 1601.
    const uint64_t t = 0x01DD6E0000000000ull;
    const uint64_t second = 10000000;
    const struct {
        const char* what;
        uint64_t created, now;
        uint32_t ms;
    } cases[] = {
        {"a second and a half", t, t + 15 * second / 10, 1500},
        {"under a millisecond rounds down", t, t + 9999, 0},
        {"one millisecond", t, t + 10000, 1},
        {"the same moment", t, t, 0},
        // The clock set back between the two reads: no wrap to 49 days.
        {"now before the creation", t + second, t, 0},
        {"beyond 32 bits of milliseconds", t, t + 50ull * 86400 * second, UINT32_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.ms, millisecondsBetween(c.created, c.now)) << c.what;
}
