// The zoom steps of the toolkit DPI: pure arithmetic, also run natively.
#include <gtest/gtest.h>

#include "kwt/gdi/dpi_step.h"
#include "tests/support/log_capture.h"

namespace {

// A value between two steps goes to the farther one: 97 gives 120 but 119 gives 96, and the
// midpoint 168 takes the lower step, 144. Anything outside 72 to 192, zero and negatives included,
// gives the nearer end.
TEST(DpiStep, MapsEveryDpiToAStep)
{
    struct Case {
        int dpi, step;
    } cases[] = {
        {96, 96},   {97, 120},  {95, 72},   {71, 72},   {72, 72},   {73, 96},   {119, 96},
        {121, 144}, {143, 120}, {145, 192}, {191, 144}, {192, 192}, {193, 192}, {100, 120},
        {110, 96},  {168, 144}, {216, 192}, {300, 192}, {0, 72},    {-5, 72},   {0x7FFFFFFF, 192},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.step, dpiStep(c.dpi)) << c.dpi;
}

TEST(DpiStep, RescaleWalksStepsAndLogsOneLine)
{
    // The start is put on a step before zooming, so 100 with zoom 0 gives 120, yet the log shows
    // the raw 100. Extreme zooms stop at the end steps.
    struct Case {
        unsigned int start;
        int zoom;
        unsigned int result;
        const char* log;
    } cases[] = {
        {96, 2, 144, "rescaleDPI starting-dpi=96, zoom=2 result=144\n"},
        {120, -5, 72, "rescaleDPI starting-dpi=120, zoom=-5 result=72\n"},
        {100, 0, 120, "rescaleDPI starting-dpi=100, zoom=0 result=120\n"},
        {96, 1000000, 192, "rescaleDPI starting-dpi=96, zoom=1000000 result=192\n"},
        {96, -2147483647 - 1, 72, "rescaleDPI starting-dpi=96, zoom=-2147483648 result=72\n"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(c.result, rescaleDPI(c.start, c.zoom));
        EXPECT_EQ(c.log, log.text());
    }
}

TEST(DpiStep, ZoomStepsCountFromTheBase)
{
    EXPECT_EQ(2, zoomStepsBetween(96, 144));
    EXPECT_EQ(-1, zoomStepsBetween(96, 72));
    EXPECT_EQ(0, zoomStepsBetween(96, 96));
    // A target past an end counts one more than the end step itself: 192 is two steps from 120,
    // 300 is three.
    EXPECT_EQ(3, zoomStepsBetween(100, 300)); // base 120: 144, 192, then 300 → 192
    EXPECT_EQ(-4, zoomStepsBetween(144, 50)); // 72, 96, 120, 144
    // Zooming in by n and counting back gives n.
    for (int zoom = -4; zoom <= 4; ++zoom) {
        LogCapture quiet;
        unsigned int dpi = rescaleDPI(120, zoom);
        // Only 144 and 192 lie above 120, so a zoom of 4 counts back as 2.
        int reachable = zoom > 2 ? 2 : zoom < -2 ? -2 : zoom; // 72 ... 192 from 120
        EXPECT_EQ(reachable, zoomStepsBetween(120, dpi)) << zoom;
    }
}

} // namespace
