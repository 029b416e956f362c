// Row heights, the walk between y and rows, and the scrolling arithmetic.
#include <gtest/gtest.h>

#include <vector>

#include "kwt/table/table_geometry.h"
#include "tests/support/fake_table_source.h"
#include "tests/table/table_test_host.h"

namespace {

using namespace table_geometry;

vector<uint32_t> widthsOf(const std::vector<uint32_t>& list)
{
    vector<uint32_t> out;
    for (uint32_t w : list)
        out.add(w);
    return out;
}

struct Table {
    Table()
    {
        m.setSource(source.get());
        m.setLineHeight(15);
        for (int i = 0; i < 5; ++i)
            m.addColumn(data.get(), string(("C" + std::to_string(i)).c_str()), 50, "", true, nullptr, false);
    }
    CountingHost host;
    TableModel m{true, &host};
    Reference<FakeTableSource> source{new FakeTableSource()};
    Reference<KeyColumnData> data{new KeyColumnData()};
};

FakeRecord withKey(uint32_t key, std::string comment = "", uint32_t notes = 0)
{
    FakeRecord r;
    r.key = key;
    r.comment = comment;
    r.notes = notes;
    return r;
}

TEST(TableRowHeights, CommentAndNoteLinesAddOneLineEach)
{
    struct Case {
        const char* comment;
        uint32_t notes;
        bool inlineComments;
        unsigned lines;
    };
    const Case cases[] = {
        {"", 0, false, 1}, {"x", 0, false, 2}, {"x", 2, false, 4}, {"", 2, false, 3}, {"x", 0, true, 1},
    };
    for (const Case& c : cases) {
        Table t;
        t.m.enableComments(true);
        t.m.setInlineComments(c.inlineComments);
        t.source->put(0, withKey(1, c.comment, c.notes), 0);
        t.m.reload();
        EXPECT_EQ(t.m.row(0).height, c.lines * 15) << c.comment << " " << c.notes;
    }
}

TEST(TableRowHeights, ManyNotesSaturateInsteadOfWrapping)
{
    Table t;
    t.source->put(0, withKey(1, "", 5000), 0);
    t.m.reload();
    EXPECT_EQ(t.m.row(0).height, 0xFFFF);
    EXPECT_EQ(t.m.totalHeight(), 0xFFFFu);
}

TEST(TableRowHeights, DetailLinesFollowThePairsPerLine)
{
    Table t;
    // Keys not divisible by 3 have a value in every key column: 5 values.
    t.source->put(0, withKey(1, "x"), 0);
    t.m.setDetailMode(true);
    t.m.reload();
    // Before any layout there are no pairs yet: one value per line.
    EXPECT_EQ(t.m.row(0).height, (2 + 4) * 15);
    struct Case {
        uint32_t pairs;
        unsigned lines;
    };
    for (Case c : {Case{2, 1 + 3}, Case{3, 1 + 2}, Case{5, 1 + 1}, Case{1, 1 + 5}}) {
        t.m.setDetailPairs(c.pairs);
        EXPECT_EQ(t.m.row(0).height, c.lines * 15) << c.pairs;
        EXPECT_EQ(t.m.totalHeight(), c.lines * 15u);
    }
    t.m.setDetailMode(false);
    EXPECT_EQ(t.m.row(0).height, 2 * 15);
}

TEST(TableRowHeights, TheAlignedRunSkipsColumnsWithoutData)
{
    Table t;
    Reference<KeyColumnData> always(new KeyColumnData());
    always->always = true;
    t.m.addColumn(always.get(), "A1", 50, "", true, nullptr, false);
    t.m.addFilterColumn("F", nullptr);
    t.m.setDetailPairs(2);
    // "Comment" (no data here) and the filter-only column are passed over;
    // the last column that can lack a value is C4 at index 8.
    EXPECT_EQ(t.m.firstAlignedColumn(), 9u);
}

TEST(TableRows, YFindsRowsFromTheCacheAndEventsAboveKeepIt)
{
    Table t;
    for (uint32_t id = 0; id < 100; ++id)
        t.source->put(id, withKey(id, id % 10 == 0 ? "c" : ""), id);
    t.m.reload();
    auto top = [&](uint32_t row) {
        uint64_t y = 0;
        for (uint32_t i = 0; i < row; ++i)
            y += t.m.row(i).height + t.m.row(i).header;
        return y;
    };
    uint32_t offset = 0;
    for (uint32_t row : {0u, 57u, 99u, 3u, 98u, 40u}) {
        uint64_t y = top(row) + 7;
        EXPECT_EQ(t.m.rowAtY(y, &offset, true), row);
        EXPECT_EQ(offset, 7u);
        EXPECT_EQ(t.m.rowTop(row), top(row));
    }
    EXPECT_EQ(t.m.rowAtY(t.m.totalHeight(), nullptr, false), 100u);
    // The cache sits at row 40; rows above it change, go and come.
    t.m.attach();
    t.source->change(5, withKey(5, "now with a comment"));
    t.source->remove(7);
    t.source->add(200, withKey(200, "", 3), 2);
    EXPECT_EQ(t.m.rowAtY(top(40) + 1, &offset, true), 40u);
    EXPECT_EQ(offset, 1u);
    t.m.detach();
}

TEST(TableScrolling, VerticalKindsMoveAndClamp)
{
    struct Case {
        int kind;
        int64_t amount;
        uint64_t from;
        uint64_t to;
    };
    // L = 15, V = 150, S = 1000: positions 0 ... 850.
    const Case cases[] = {
        {0, 0, 100, 85},  {0, 0, 10, 0},    {1, 0, 100, 115},  {1, 0, 845, 850},    {2, 0, 100, 0},
        {2, 0, 400, 250}, {3, 0, 100, 250}, {3, 0, 800, 850},  {4, 337, 100, 325},  {5, 50, 100, 40},
        {6, 0, 500, 0},   {7, 0, 0, 850},   {9, -30, 100, 70}, {9, 5000, 100, 850},
    };
    for (const Case& c : cases)
        EXPECT_EQ(verticalTarget(c.kind, c.amount, c.from, 15, 150, 1000), c.to) << c.kind << " from " << c.from;
    // Content shorter than the view: every kind stays at 0.
    for (int kind = 0; kind < 10; ++kind)
        EXPECT_EQ(verticalTarget(kind, 40, 0, 15, 150, 90), 0u) << kind;
    EXPECT_EQ(viewHeight(200, 20, 15), 180u);
    EXPECT_EQ(viewHeight(10, 20, 15), 0u);
}

TEST(TableScrolling, ShowingARowScrollsTheLeastThatShowsIt)
{
    EXPECT_EQ(showRowTarget(30, 15, 100, 150, 1000), 30u);   // above: to its top
    EXPECT_EQ(showRowTarget(240, 15, 100, 150, 1000), 106u); // at the bottom: bottom plus one pixel
    EXPECT_EQ(showRowTarget(150, 15, 100, 150, 1000), 100u); // inside: stays
    EXPECT_EQ(showRowTarget(990, 15, 0, 150, 1000), 850u);   // clamped
}

TEST(TableScrolling, TheWheelKeepsPartialNotchesBothWays)
{
    struct Step {
        int32_t delta;
        int32_t pixels;
        int32_t left;
    };
    struct Case {
        uint32_t line;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {15, {{120, -15, 0}, {60, -7, 4}, {60, -8, 0}}},
        {15, {{-120, 15, 0}, {-60, 7, -4}, {-3, 0, -7}, {-1, 1, 0}}},
        {15, {{60, -7, 4}, {-61, 7, -1}}},   // a turn towards the user keeps a signed rest
        {150, {{120, -120, 0}, {-1, 1, 0}}}, // lines taller than a notch
        {0, {{120, -120, 0}}},
    };
    for (const Case& c : cases) {
        Wheel wheel;
        for (const Step& s : c.steps) {
            EXPECT_EQ(wheel.add(s.delta, c.line), s.pixels) << c.line << " " << s.delta;
            EXPECT_EQ(wheel.remainder(), s.left) << c.line << " " << s.delta;
        }
    }
}

TEST(TableScrolling, HorizontalExtentAndPairs)
{
    EXPECT_EQ(horizontalExtent(widthsOf({24, 100, 100, 100}), 500), 324u);
    // Past the body width the sum restarts at W plus that column.
    EXPECT_EQ(horizontalExtent(widthsOf({24, 100, 100, 100}), 250), 250u + 100 + 24);
    EXPECT_EQ(detailPairs(500, 200, 40, 110), 3u);
    EXPECT_EQ(detailPairs(200, 200, 40, 110), 1u);
    EXPECT_EQ(detailPairs(500, 200, 0, 0), 1u);
}

TEST(TableScrolling, HorizontalKindsWalkWholeColumns)
{
    vector<uint32_t> w = widthsOf({24, 100, 100, 100, 100}); // starts 0 24 124 224 324, E 424
    struct Case {
        int kind;
        uint32_t thumb;
        uint32_t from;
        uint32_t to;
    };
    // Body width 200: positions 0 ... 224.
    const Case cases[] = {
        {0, 0, 130, 24},                   // 6 hidden of column 2: back past column 1 as well
        {0, 0, 180, 124}, {1, 0, 30, 124}, // 6 of column 1 hidden: to column 2
        {1, 0, 120, 224},                  // 4 pixels to go is below 16: one more column
        {2, 0, 224, 24},  {3, 0, 0, 124},  // columns 0 and 1 fit one body width, column 2 not
        {4, 150, 0, 150}, {6, 0, 100, 0},  {7, 0, 0, 224}, {1, 0, 224, 224},
    };
    for (const Case& c : cases)
        EXPECT_EQ(horizontalTarget(c.kind, c.thumb, c.from, w, 200, 424), c.to) << c.kind << " from " << c.from;
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_EQ(horizontalTarget(kind, 50, 0, w, 600, 424), 0u) << kind;
}

} // namespace
