/*
 * Checks the wording of sizes and of the progress line, and the transfer rate behind it, against
 * fixed numbers. The rate is tested with clock values passed in by hand, so no test has to wait.
 */
#include "app/files/transfer_progress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string std_(const string& s) { return std::string(s.data(), s.length()); }

// The unit changes at 5000 and 5000000 bytes, but the division is by 1024 and 1048576: 5000 / 1024
// is 4.88, shown as 4.9 KiB. MiB is the largest unit.
TEST(TransferProgress, ByteSizeFormAtItsBoundaries)
{
    struct Case {
        uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 B"},
        {4999, "4999 B"},
        {5000, "4.9 KiB"},
        {100000, "97.7 KiB"},
        {4999999, "4882.8 KiB"},
        {5000000, "4.8 MiB"},
        {104857600, "100.0 MiB"},
        {5000000000ull, "4768.4 MiB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std_(transferByteSize(c.bytes)), c.text) << c.bytes;
}

// A name of 16 characters stays whole; a longer one keeps its first 16 and gets dots. Rates come
// in as bytes and are shown as bits, so 100 gives 800 bps. The last case would be about 7629 Mbps,
// but the text stops at 4096.00.
TEST(TransferProgress, LineCutsLongNamesAndShowsTheRateOnlyWhenKnown)
{
    struct Case {
        const char* verb;
        const char* name;
        uint64_t done, total, rate;
        const char* text;
    } cases[] = {
        {"Uploading", "0123456789abcdef", 0, 100000, 0, "Uploading 0123456789abcdef (0 B of 97.7 KiB)"},
        {"Uploading", "0123456789abcdefghij", 32168, 100000, 0, "Uploading 0123456789abcdef... (31.4 KiB of 97.7 KiB)"},
        {"Downloading", "a/b", 1000, 4000, 100, "Downloading a/b (1000 B of 4000 B at 800 bps)"},
        {"Downloading", "big", 5000000000ull, 6000000000ull, 1048576,
         "Downloading big (4768.4 MiB of 5722.0 MiB at 8.00 Mbps)"},
        {"Uploading", "fast", 0, 1, 1000000000, "Uploading fast (0 B of 1 B at 4096.00 Mbps)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std_(transferProgressText(c.verb, string(c.name), c.done, c.total, c.rate)), c.text) << c.name;
}

// Elapsed time counts in whole tenths of a second: 100000 bytes in 500 ms give 100000 * 10 / 5 =
// 200000. A call that comes too early keeps both the old rate and the old starting point, so the
// step at 1099 measures from 500, not from 900.
TEST(TransferProgress, RateIsSampledAtMostEveryHalfSecond)
{
    struct Step {
        uint32_t now;
        uint64_t done;
        bool sampled;
        uint64_t rate;
    } steps[] = {
        {100, 32168, false, 0},       {499, 64336, false, 0},       {500, 100000, true, 200000},
        {900, 500000, false, 200000}, {1099, 500000, true, 800000}, // 400000 bytes in 599 ms: tenths 5
        {1700, 500000, true, 0},
    };
    TransferRate rate(0);
    for (const Step& s : steps) {
        EXPECT_EQ(rate.sample(s.now, s.done), s.sampled) << s.now;
        EXPECT_EQ(rate.bytesPerSecond(), s.rate) << s.now;
    }
}

// Unsigned subtraction carries over the wrap: from 0xFFFFFF00 to 0x10 is 272 ms, too early, and to
// 0x200 is 768 ms, or 7 tenths. The byte count is above 32 bits on purpose.
TEST(TransferProgress, RateSurvivesTheMillisecondClockWrapping)
{
    TransferRate rate(0xFFFFFF00u);
    EXPECT_FALSE(rate.sample(0x00000010u, 1000));
    EXPECT_TRUE(rate.sample(0x00000200u, 5000000000ull));
    EXPECT_EQ(rate.bytesPerSecond(), 5000000000ull * 10 / (0x300u / 100));
}

} // namespace
