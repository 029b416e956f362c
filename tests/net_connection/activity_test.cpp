/*
 * Checks how frame counts between ticks turn into activity levels, and which text each socket
 * error code gives. levels() runs one meter through a whole list of ticks, so the quiet ticks of a
 * row depend on the busy ones before them. The refresh test works on a meter directly, because it
 * needs a call between two ticks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "api/connection/activity_meter.h"
#include "api/connection/socket_error_text.h"

namespace {

// Runs ticks with the given frame counts between them; -1 = no report.
std::vector<int> levels(const std::vector<unsigned>& framesPerTick)
{
    ActivityMeter meter;
    std::vector<int> out;
    for (unsigned n : framesPerTick) {
        for (unsigned i = 0; i < n; ++i)
            meter.countFrame();
        uint32_t level = 0;
        out.push_back(meter.tick(level) ? static_cast<int>(level) : -1);
    }
    return out;
}

TEST(ActivityMeter, Levels)
{
    // The level is half the frame count, rounded up and capped at 100: 5 gives 3, 198 gives 99,
    // 201 gives 100. The first quiet tick after a busy one reports 0, and further quiet ticks
    // report nothing.
    struct Case {
        std::vector<unsigned> frames;
        std::vector<int> levels;
    } cases[] = {
        {{0, 0}, {-1, -1}}, {{1}, {1}},
        {{3}, {2}},         {{3, 0, 0}, {2, 0, -1}},
        {{200}, {100}},     {{201}, {100}},
        {{250}, {100}},     {{199}, {100}},
        {{198}, {99}},      {{5, 5, 0, 0, 1}, {3, 3, 0, -1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.levels, levels(c.frames));
}

TEST(ActivityMeter, RefreshMakesTheNextQuietTickReportZero)
{
    ActivityMeter meter;
    uint32_t level = 7;
    EXPECT_FALSE(meter.tick(level));
    meter.setBusy(true);
    ASSERT_TRUE(meter.tick(level));
    EXPECT_EQ(0u, level);
    EXPECT_FALSE(meter.tick(level));
}

TEST(SocketErrorText, Table)
{
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {10049, "bad router address"},
        {10050, "network is not up"},
        {10051, "network is unreachable"},
        {10060, "no response"},
        {10061, "connection refused"},
        {10065, "no route to host"},
        {10035, "fatal error"},
        {0, "fatal error"},
        {-1, "fatal error"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, socketErrorText(c.code)) << c.code;
}

} // namespace
