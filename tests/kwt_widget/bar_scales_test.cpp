// Meter segments and the number bar's bands, brushes and columns, over the
// values a device may send: a maximum of 0, negative sums, fewer colours
// than thresholds.
#include <gtest/gtest.h>

#include "kwt/widget/meter_segments.h"
#include "kwt/widget/number_bar_scale.h"
#include "tests/kwt_widget/vector_of.h"

namespace {

TEST(MeterSegments, LitFromTheLevel)
{
    const struct {
        unsigned int percent, segments, lit;
    } cases[] = {
        {0, 10, 0},    {1, 10, 1},    {10, 10, 1},          {55, 10, 5},
        {100, 10, 10}, {150, 10, 10}, {0xFFFFFFFF, 10, 10}, // no overflow on a wild level
        {50, 0, 0},                                         // a meter too small for a segment lights none
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.lit, meterLitSegments(c.percent, c.segments)) << c.percent << "% of " << c.segments;
    EXPECT_EQ(5u, meterSegments(15));
    EXPECT_EQ(0u, meterSegments(-4));
}

vector<uint32_t> thresholds(std::initializer_list<uint32_t> t) { return vectorOf<uint32_t>(t); }

TEST(NumberBarScale, BandsAndBrushes)
{
    const vector<uint32_t> t = thresholds({10, 50, 90});
    const struct {
        int32_t sum;
        uint32_t band;
    } bands[] = {{-5, 0}, {0, 0}, {9, 0}, {10, 1}, {49, 1}, {89, 2}, {90, 3}, {1000, 3}};
    for (const auto& b : bands)
        EXPECT_EQ(b.band, numberBarBand(b.sum, t)) << b.sum;
    EXPECT_EQ(0u, numberBarBand(5, thresholds({})));
    // Thresholds are compared signed: a huge one reads as negative.
    EXPECT_EQ(1u, numberBarBand(5, thresholds({0xFFFFFFF0u})));

    EXPECT_EQ(2u, numberBarBrush(2, 4));
    EXPECT_EQ(0u, numberBarBrush(3, 1)); // the one default brush for every band
    EXPECT_EQ(1u, numberBarBrush(3, 2)); // fewer colours than bands: the last
}

TEST(NumberBarScale, Columns)
{
    const struct {
        int32_t sum, maximum;
        int height, column;
    } cases[] = {
        {100, 100, 20, 20}, {250, 100, 20, 20}, {50, 100, 20, 10},
        {1, 100, 20, 1},    {-30, 100, 20, 1},                                        // negative sums: one pixel
        {30, 0, 20, 20},                                                              // a maximum of 0 never divides
        {0, 0, 20, 1},      {30, -5, 20, 20},   {0x7FFFFFFF, 0x7FFFFFFF, 2000, 2000}, // 64-bit product
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.column, numberBarColumn(c.sum, c.maximum, c.height)) << c.sum << "/" << c.maximum;
}

} // namespace
