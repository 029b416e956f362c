// The table's painting on a bitmap: header cells, sort icons, row
// backgrounds, grid, comment and note lines, the focus frame and an empty
// table's text, checked at pixels computed from the em, H and L (never on
// glyphs); only rows meeting the clip are painted, whatever the row count.
#include <gtest/gtest.h>

#include <windows.h>

#include <stddef.h>

#include "kwt/gdi/bitmap.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/font.h"
#include "kwt/gdi/icon.h"
#include "kwt/table/row_info.h"
#include "kwt/widget/tooltip.h"
#include "kwt/table/table_painter.h"
#include "tests/support/dib_canvas.h"
#include "tests/support/fake_table_source.h"
#include "tests/table/table_test_host.h"

namespace {

// Counts the cells it is asked to paint; draws nothing.
class CountingColumn : public KeyColumnData {
public:
    // One count per data cell painted. The object is shared by the added columns, so one painted
    // row adds as many as there are added columns, for instance 2 with the default names.
    int paint(IDC*, IObject*, const Rect&, const Color&, const string&, bool) override
    {
        ++painted;
        return 0;
    }
    int painted = 0;
};

// A model, its painter and a 420 x 300 bitmap to paint on, ready after construction. The members
// are built in declaration order, whatever the initializer list says: host must come before the
// model that takes its address, the model before the painter, and the canvas before the IDC around
// its device context. Reordering them would hand out unbuilt objects.
struct Painted {
    // Data columns start at model index 4, after four system columns, so "_a" is column 4 and "_b"
    // column 5. A name that starts with "_" shows blank in the header, which leaves the sort icon
    // as the sole dark thing there.
    explicit Painted(uint32_t rows, std::vector<const char*> names = {"_a", "_b"}, uint32_t width = 80)
        : model(false, &host), painter(model), canvas(420, 300), dc(new IDC(nullptr, canvas.dc()))
    {
        model.setLineHeight(static_cast<uint32_t>(getEMSize(1.15f)));
        model.setSource(source.get());
        for (const char* n : names)
            model.addColumn(column.get(), n, width, "", true, nullptr, false);
        // The key equals the id, and the last argument is the place in the order, so row r of the
        // model is record r in the tests that do not reorder. The rows are put after setSource,
        // hence the reload that follows.
        for (uint32_t id = 0; id < rows; ++id)
            source->put(id, FakeRecord(id), id);
        model.reload();
        // Client and clip both cover the whole bitmap, so a test paints everything unless it
        // narrows the clip itself. The header sits at the very top until a test sets area.top to
        // make room for a band.
        area.client = Rect(0, 0, canvas.width, canvas.height);
        area.top = 0;
        area.header = static_cast<uint32_t>(getEMSize(1.3f));
        area.clip = area.client;
    }
    int line() const { return static_cast<int>(model.lineHeight()); }
    // Top of the first row while scrollTop is 0. It is worked out on each call, so it follows a
    // test that changes area.top later.
    int bodyTop() const { return static_cast<int>(area.top + area.header); }
    // The left edge of a column in current order among the visible ones.
    int columnLeft(uint32_t index) const
    {
        // Hidden columns add nothing, and only indexes below the given one are read, so
        // columnCount() is a valid argument and gives the right end of the last column. The sums
        // change when a mode shows or hides a column, so call this again after such a switch.
        int x = 0;
        for (uint32_t i = 0; i < index; ++i)
            if (model.column(i)->visible)
                x += static_cast<int>(model.column(i)->scaledWidth);
        return x;
    }
    int columnRight(uint32_t index) const
    {
        return columnLeft(index) + static_cast<int>(model.column(index)->scaledWidth);
    }

    CountingHost host;
    Reference<FakeTableSource> source{new FakeTableSource()};
    Reference<CountingColumn> column{new CountingColumn()};
    TableModel model;
    TablePainter painter;
    DibCanvas canvas;
    Reference<IDC> dc;
    TablePaintArea area;
};

// Looked up at run time, so the expectations follow the colour scheme of the machine instead of
// fixed values.
Color sys(int index) { return SysColor(index); }

int countColour(const DibCanvas& c, const Rect& r, const Color& colour)
{
    // Right and bottom are exclusive, as in the painter's own rectangles, and the match is exact:
    // a blended pixel does not count. An empty rectangle gives 0.
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += c.at(x, y) == colour;
    return n;
}

TEST(TablePaint, HeaderCellsRaisedSunkenPressedAndSortIcons)
{
    Painted p(3);
    int top = static_cast<int>(p.area.top);
    int bottom = top + static_cast<int>(p.area.header);
    // The header alone: a whole paint draws the border over its top line.
    p.painter.paintHeader(p.dc, p.area);
    uint32_t a = 4; // "_a": blank name, the first sort key
    // These two hold for sorting mode. Strict ordering, further down, shows the "#" column and
    // pushes the data columns right, which is why the last check asks for the edges anew.
    int left = p.columnLeft(a), right = p.columnRight(a);
    EXPECT_EQ(p.canvas.at(left + 5, top), sys(COLOR_BTNHIGHLIGHT)) << "raised: top line";
    EXPECT_EQ(p.canvas.at(left, top + 3), sys(COLOR_BTNHIGHLIGHT)) << "raised: left line";
    EXPECT_EQ(p.canvas.at(right - 1, top + 3), sys(COLOR_BTNSHADOW)) << "cell edge";
    EXPECT_EQ(p.canvas.at(left + 5, bottom - 1), sys(COLOR_BTNSHADOW)) << "bottom edge";
    // The primary icon at the right edge, nothing else dark in the cell (the
    // name is blank).
    int icon = scaleToDPI(16);
    // The icon leaves the last pixel column to the cell's edge line and is centred in the header's
    // height. With right = 100 and a 16-pixel icon it covers x 83 to 99 exclusive, and 99 holds
    // the shadow line.
    Rect iconRect(right - 1 - icon, top + (static_cast<int>(p.area.header) - icon) / 2, right - 1,
                  top + (static_cast<int>(p.area.header) - icon) / 2 + icon);
    EXPECT_GT(countColour(p.canvas, iconRect, Color(0, 0, 0)), 0);
    // Equal counts for the cell and the icon's rectangle mean that no black pixel lies outside the
    // icon.
    EXPECT_EQ(countColour(p.canvas, Rect(left, top, right, bottom), Color(0, 0, 0)),
              countColour(p.canvas, iconRect, Color(0, 0, 0)));
    // The second column has no key: no icon.
    EXPECT_EQ(countColour(p.canvas, Rect(p.columnLeft(5), top, p.columnRight(5), bottom), Color(0, 0, 0)), 0);
    // The area right of the last column is raised as well.
    int rest = p.columnRight(6);
    EXPECT_EQ(p.canvas.at(rest + 3, top), sys(COLOR_BTNHIGHLIGHT));

    // Pressed: filled darker instead of the raised lines.
    p.model.pressedHeader = 5;
    p.painter.paintHeader(p.dc, p.area);
    // The second sample, on the top line, shows that the fill also replaces the highlight line a
    // raised cell has there.
    Color pressed = Color(sys(COLOR_BTNFACE)).brightness(87);
    EXPECT_EQ(p.canvas.at(p.columnLeft(5) + 5, top + 3), pressed);
    EXPECT_EQ(p.canvas.at(p.columnLeft(5) + 5, top), pressed);
    // Cleared so that the strict ordering checks below do not meet a pressed cell.
    p.model.pressedHeader = TableModel::NONE;

    // Strict ordering: "#" sunken, no sort icon anywhere.
    p.model.setStrictOrdering(true);
    p.painter.paintHeader(p.dc, p.area);
    // Asked for after the switch, because "#" takes up width only once strict ordering has made it
    // visible.
    int hashRight = p.columnRight(0);
    EXPECT_EQ(p.canvas.at(hashRight - 2, top + 3), sys(COLOR_BTNHIGHLIGHT)) << "sunken: right line one in";
    EXPECT_EQ(p.canvas.at(3, bottom - 2), sys(COLOR_BTNHIGHLIGHT)) << "sunken: bottom line one in";
    EXPECT_NE(p.canvas.at(3, top), sys(COLOR_BTNHIGHLIGHT)) << "no top line";
    EXPECT_EQ(countColour(p.canvas, Rect(p.columnLeft(a), top, p.columnRight(a), bottom), Color(0, 0, 0)), 0);
}

TEST(TablePaint, OnlyTheFirstTwoKeysShowTheirIcons)
{
    Painted p(3, {"_a", "_b", "_c"});
    vector<uint32_t> codes;
    // A sort code is the data column's number counted from 0, or 255 less that number for
    // descending. So 0 is model column 4 ascending, 254 is column 5 descending and 2 is column 6
    // ascending.
    codes.add(0);
    codes.add(255 - 1); // the second key descending
    codes.add(2);
    p.model.setSortOrder(codes);
    p.painter.paintHeader(p.dc, p.area);
    int top = static_cast<int>(p.area.top);
    int icon = scaleToDPI(16);
    int iconTop = top + (static_cast<int>(p.area.header) - icon) / 2;
    // Counts what is neither face nor highlight instead of counting black, since the second key's
    // icon is grey and would be missed. Without an icon the rectangle holds just those two colours
    // and the result is 0.
    auto iconPixels = [&](uint32_t column) {
        int right = p.columnRight(column);
        Rect r(right - 1 - icon, iconTop, right - 1, iconTop + icon);
        // Less the face and the raised top line that the rectangle may hold.
        return static_cast<int>(r.width() * r.height()) - countColour(p.canvas, r, sys(COLOR_BTNFACE)) -
               countColour(p.canvas, r, sys(COLOR_BTNHIGHLIGHT));
    };
    EXPECT_GT(iconPixels(4), 0) << "first key";
    EXPECT_GT(iconPixels(5), 0) << "second key";
    EXPECT_EQ(iconPixels(6), 0) << "third key: no icon";
    // The second key's icon is its own (grey, pointing down), not the first's.
    Rect first(p.columnRight(4) - 1 - icon, iconTop, p.columnRight(4) - 1, iconTop + icon);
    Rect second(p.columnRight(5) - 1 - icon, iconTop, p.columnRight(5) - 1, iconTop + icon);
    // Both rectangles have the same size and the same place in their cells, so one differing pixel
    // can only come from the icons themselves.
    bool same = true;
    for (int y = 0; y < icon; ++y)
        for (int x = 0; x < icon; ++x)
            same = same && p.canvas.at(first.left + x, first.top + y) == p.canvas.at(second.left + x, second.top + y);
    EXPECT_FALSE(same);
}

TEST(TablePaint, NarrowKeyColumnsShowNoSortIcon)
{
    Painted p(3, {"_a", "_b"}, 10);
    // Written straight into the model, past the width given to addColumn, to land one pixel below
    // the limit of one em. The second half adds 16 pixels to the em, and the icon must appear.
    p.model.column(4)->scaledWidth = static_cast<uint32_t>(getEMSize(1.0f)) - 1;
    p.painter.paint(p.dc, p.area);
    EXPECT_EQ(countColour(p.canvas, Rect(p.columnLeft(4), 0, p.columnRight(4), static_cast<int>(p.area.header)),
                          Color(0, 0, 0)),
              0);
    p.model.column(4)->scaledWidth = static_cast<uint32_t>(getEMSize(1.0f)) + 16;
    p.painter.paint(p.dc, p.area);
    EXPECT_GT(countColour(p.canvas, Rect(p.columnLeft(4), 0, p.columnRight(4), static_cast<int>(p.area.header)),
                          Color(0, 0, 0)),
              0);
}

TEST(TablePaint, RowBackgroundsGridAndExtraLines)
{
    Painted p(4);
    // The records are changed behind the model's back, so the reload has to come before the paint.
    // It works out the taller heights, and that is why changedHeights is still 0 at the end.
    p.source->record(1)->comment = "c";
    p.source->record(2)->notes = 2;
    p.model.reload();
    p.model.select(0);
    p.model.dropRow = 3;
    p.painter.paint(p.dc, p.area);
    int L = p.line();
    int y0 = p.bodyTop();
    // Five pixels into the first data column: clear of the grid lines, and on plain background
    // because the column data draws nothing.
    int cellX = p.columnLeft(4) + 5;
    Color selection(157, 192, 234);
    EXPECT_EQ(p.canvas.at(cellX, y0 + 2), selection) << "selected";
    // Row 1: a comment line above its main line.
    int y1 = y0 + L;
    // x = 2 lies in the flags column, left of the data, so the comment line and its rule span the
    // whole row and not just the data cells.
    EXPECT_EQ(p.canvas.at(2, y1 + L - 1), sys(COLOR_3DLIGHT)) << "the comment line's rule";
    EXPECT_EQ(p.canvas.at(cellX, y1 + L + 2), sys(COLOR_WINDOW)) << "then the main line";
    // Row 2: two note lines.
    int y2 = y1 + 2 * L;
    EXPECT_EQ(p.canvas.at(2, y2 + L - 1), sys(COLOR_3DLIGHT));
    EXPECT_EQ(p.canvas.at(2, y2 + 2 * L - 1), sys(COLOR_3DLIGHT));
    int y3 = y2 + 3 * L;
    // Row 3 is not selected, yet a drop target takes the selection colour, darkened to 80.
    EXPECT_EQ(p.canvas.at(cellX, y3 + 2), selection.brightness(80)) << "drop row";
    // Grid: the column's right edge over the main line and the row's bottom.
    EXPECT_EQ(p.canvas.at(p.columnRight(4) - 1, y0 + 3), sys(COLOR_3DLIGHT));
    EXPECT_EQ(p.canvas.at(cellX, y0 + L - 1), sys(COLOR_3DLIGHT));
    EXPECT_EQ(p.canvas.at(p.columnRight(6) + 10, y3 + L - 1), sys(COLOR_3DLIGHT)) << "across the width";
    EXPECT_EQ(p.canvas.at(cellX, y3 + L + 3), sys(COLOR_WINDOW)) << "below the rows";
    // Nothing was taller or shorter than the model had stored, so the paint asks for no new
    // layout.
    EXPECT_EQ(p.painter.changedHeights, 0);
}

TEST(TablePaint, OnlyRowsMeetingTheClipArePaintedAtAnyRowCount)
{
    int counts[2] = {0, 0};
    uint32_t sizes[2] = {1000, 1000000};
    for (int k = 0; k < 2; ++k) {
        // A fresh fixture for each size, so the counter starts at 0 both times.
        Painted p(sizes[k]);
        int L = p.line();
        // Row 500 lands at the top of the body. The clip starts one line lower and is two lines
        // high, so it meets rows 501 and 502, while 500 and 503 just touch its edges and must not
        // be painted.
        p.area.scrollTop = static_cast<uint64_t>(L) * 500;
        p.area.clip = Rect(0, p.bodyTop() + L, p.canvas.width, p.bodyTop() + 3 * L);
        p.painter.paintRows(p.dc, p.area);
        counts[k] = p.column->painted;
    }
    EXPECT_EQ(counts[0], counts[1]);
    // The model's own columns do not use the counting data, so 2 rows times the 2 added columns
    // make 4.
    EXPECT_EQ(counts[0], 2 * 2) << "two rows, two columns with data";
}

TEST(TablePaint, AViewScrolledIntoARowLeavesTheHeaderAlone)
{
    Painted p(10);
    p.model.select(0);
    // Row 0 now begins half a line above the body, behind the header. Being selected, it would
    // leave its blue in the header if the painter did not keep rows out of there.
    p.area.scrollTop = static_cast<uint64_t>(p.line() / 2);
    p.painter.paint(p.dc, p.area);
    int headerBottom = p.bodyTop() - 1;
    int cellX = p.columnLeft(4) + 5;
    EXPECT_EQ(p.canvas.at(cellX, headerBottom), sys(COLOR_BTNSHADOW)) << "the header's bottom edge";
    EXPECT_EQ(p.canvas.at(cellX, headerBottom - 1), sys(COLOR_BTNFACE));
    EXPECT_EQ(p.canvas.at(cellX, p.bodyTop()), Color(157, 192, 234)) << "the rest of the selected row 0";
    // Written as L - L / 2 because L may be odd: with L = 15 the scroll is 7 and row 1 starts 8
    // pixels below the body's top, not 7.
    int rowOneTop = p.bodyTop() + p.line() - p.line() / 2;
    EXPECT_EQ(p.canvas.at(cellX, rowOneTop - 1), sys(COLOR_3DLIGHT)) << "row 0's bottom line";
    EXPECT_EQ(p.canvas.at(cellX, rowOneTop + 1), sys(COLOR_WINDOW)) << "row 1";
}

TEST(TablePaint, AChangedRowHeightIsReported)
{
    Painted p(3);
    // The painter finds the true height when it reaches the row: a main line and one note line, 2L
    // where L was stored. It reports the difference of L, and the model takes over the new height.
    p.source->record(1)->notes = 1; // no event: the stored height is stale
    uint64_t total = p.model.totalHeight();
    p.painter.paint(p.dc, p.area);
    EXPECT_EQ(p.painter.changedHeights, p.line());
    // Stored: the rows below move down, and the next paint finds nothing
    // new (the window lays out again only once).
    EXPECT_EQ(p.model.row(1).height, static_cast<uint32_t>(2 * p.line()));
    EXPECT_EQ(p.model.totalHeight(), total + static_cast<uint64_t>(p.line()));
    // Row 0 is L high and row 1 now 2L, so row 2 begins at 3L.
    EXPECT_EQ(p.model.rowTop(2), static_cast<uint64_t>(3 * p.line()));
    p.painter.paint(p.dc, p.area);
    EXPECT_EQ(p.painter.changedHeights, 0);
}

TEST(TablePaint, FocusFrameWithThePattern)
{
    Painted p(3);
    // The focused row alone draws no frame. The area must also be marked as focused, as the second
    // half shows with focusedRow still at 1.
    p.model.focusedRow = 1;
    p.area.focused = true;
    p.painter.paint(p.dc, p.area);
    int y = p.bodyTop() + p.line();
    int black = 0, white = 0;
    // The frame's top line runs along the row's first pixel line. Fifty pixels of a pattern
    // alternating pixel by pixel hold 25 of each colour whichever comes first, so the start of the
    // span does not matter. An even length is needed for that.
    for (int x = 10; x < 60; ++x) {
        black += p.canvas.at(x, y) == Color(0, 0, 0);
        white += p.canvas.at(x, y) == Color(255, 255, 255);
    }
    EXPECT_EQ(black, 25);
    EXPECT_EQ(white, 25);
    p.area.focused = false;
    p.painter.paint(p.dc, p.area);
    EXPECT_EQ(countColour(p.canvas, Rect(10, y, 60, y + 1), Color(0, 0, 0)), 0);
}

uint32_t rgb(const Color& c)
{
    // Packed as 0xRRGGBB, the layout the canvas pixels are compared and combined in below.
    // Color(157, 192, 234) gives 0x9DC0EA.
    return static_cast<uint32_t>(c.red()) << 16 | static_cast<uint32_t>(c.green()) << 8 |
           static_cast<uint32_t>(c.blue());
}

// The pixels of a rectangle, row by row.
std::vector<uint32_t> pixels(const DibCanvas& c, const Rect& r)
{
    // The pixel at (x, y) ends up at (y - top) * width + (x - left). For the whole client area
    // this is y * canvas.width + x, the index the marker test uses to look pixels up.
    std::vector<uint32_t> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            out.push_back(c.pixel(x, y));
    return out;
}

TEST(TablePaint, InsertionMarkersInvertThreeLinesAndADrawAgainTakesThemAway)
{
    Painted p(4, {"A", "B", "C"}, 60);
    p.area.top = 6; // a band above the header
    int top = static_cast<int>(p.area.top);
    int header = static_cast<int>(p.area.header);
    int L = p.line();
    p.painter.paint(p.dc, p.area);
    // The picture without a marker. A marker combines each pixel with the shadow colour by
    // exclusive or, so a second drawing brings the old value back: 0xF0F0F0 ^ 0xA0A0A0 is
    // 0x505050, and 0x505050 ^ 0xA0A0A0 is 0xF0F0F0 again.
    std::vector<uint32_t> plain = pixels(p.canvas, p.area.client);
    uint32_t shadow = rgb(sys(COLOR_BTNSHADOW));
    // Captures plain by reference, so once plain is taken anew for the scroll bar cases, this
    // reads the new picture.
    auto before = [&](int x, int y) { return plain[static_cast<size_t>(y * p.canvas.width + x)]; };

    // Column markers: upright lines at x - 1, x and x + 1 from below the
    // border's line to two pixels below the header.
    struct ColumnCase {
        // insertAt is the index of the column the marker stands before. The column count stands
        // for the end, and its x is the right end of the last column.
        const char* what;
        uint32_t insertAt;
        int x;
    } const columnCases[] = {
        {"before B", 5, p.columnLeft(5)},
        {"before the first data column", 4, p.columnLeft(4)},
        {"at the end", p.model.columnCount(), p.columnLeft(p.model.columnCount())},
    };
    for (const auto& c : columnCases) {
        // While this is set, a whole paint draws the marker as its part of the picture. The loop
        // repaints fully for each case, so no marker is left from the case before.
        p.model.columnInsertAt = c.insertAt;
        p.painter.paint(p.dc, p.area);
        // Starts one line below top, as the border is painted after the marker and covers that
        // line. ASSERT is used here so that a misplaced marker ends the test at its first wrong
        // pixel instead of reporting hundreds.
        for (int y = top + 1; y < top + header + 2; ++y) {
            for (int dx = -1; dx <= 1; ++dx)
                ASSERT_EQ(p.canvas.pixel(c.x + dx, y), before(c.x + dx, y) ^ shadow) << c.what << " y " << y;
            // Two pixels to either side must be as before, which pins the width to exactly three.
            ASSERT_EQ(p.canvas.pixel(c.x - 2, y), before(c.x - 2, y)) << c.what;
            ASSERT_EQ(p.canvas.pixel(c.x + 2, y), before(c.x + 2, y)) << c.what;
        }
        EXPECT_EQ(p.canvas.pixel(c.x, top + header + 2), before(c.x, top + header + 2)) << c.what << ": ends";
        EXPECT_EQ(p.canvas.at(c.x, top), sys(COLOR_BTNSHADOW)) << c.what << ": the border lies over it";
        // Draws the marker alone on top of the one the paint left. The picture is restored only if
        // both drawings cover the same pixels, including the same care for the border's line.
        p.painter.drawColumnMarker(p.dc, p.area, c.insertAt);
        EXPECT_TRUE(pixels(p.canvas, p.area.client) == plain) << c.what << ": drawn twice, gone";
    }
    p.model.columnInsertAt = TableModel::NONE;

    // Row markers, of a row drag and of a drop from outside: three lines at
    // the row's top across the row area, never into the header, a bar or
    // the border.
    p.model.dragInsertRow = 1;
    p.painter.paint(p.dc, p.area);
    EXPECT_EQ(p.canvas.at(p.canvas.width - 1, p.bodyTop() + L), sys(COLOR_BTNSHADOW)) << "the border's edge";
    EXPECT_EQ(p.canvas.pixel(p.canvas.width - 2, p.bodyTop() + L),
              before(p.canvas.width - 2, p.bodyTop() + L) ^ shadow);
    p.model.dragInsertRow = TableModel::NONE;
    // A bar's width taken from the area changes the picture, the right border included, so plain
    // has to be taken again. The row area now ends at 420 - 17 = 403, and 402 is the last pixel a
    // marker may touch.
    p.area.verticalBar = 17;
    p.painter.paint(p.dc, p.area);
    plain = pixels(p.canvas, p.area.client);
    int right = p.canvas.width - 17;
    int bodyTop = p.bodyTop();
    struct RowCase {
        const char* what;
        // Points at the model field that holds the marker, so one loop covers the row drag and the
        // drop from outside. The field is set before the paint and put back to NONE at the end of
        // each round.
        uint32_t* state;
        uint32_t insertAt;
        // The four rows are one line high, so the marker before row r is centred on bodyTop + r *
        // L. Index 4, the row count, means behind the last row.
        int y;
    } const rowCases[] = {
        {"drag: before row 2", &p.model.dragInsertRow, 2, bodyTop + 2 * L},
        {"drag: the end", &p.model.dragInsertRow, 4, bodyTop + 4 * L},
        {"drop: before row 1", &p.model.dropInsertRow, 1, bodyTop + L},
        {"drop: before row 0", &p.model.dropInsertRow, 0, bodyTop},
    };
    for (const auto& c : rowCases) {
        *c.state = c.insertAt;
        p.painter.paint(p.dc, p.area);
        for (int dy = -1; dy <= 1; ++dy) {
            int y = c.y + dy;
            // The first pixel, one inside a data cell and the last before the bar, to show that
            // the line crosses the full row area.
            for (int x : {0, p.columnLeft(5) + 3, right - 1}) {
                // Matters for the marker before row 0: its upper line would fall on the header's
                // last pixel line and must be left out, while the lines at bodyTop and bodyTop + 1
                // are drawn.
                uint32_t expected = y < bodyTop ? before(x, y) : before(x, y) ^ shadow;
                EXPECT_EQ(p.canvas.pixel(x, y), expected) << c.what << " x " << x << " y " << y;
            }
            EXPECT_EQ(p.canvas.pixel(right, y), before(right, y)) << c.what << ": not under the bar";
        }
        EXPECT_EQ(p.canvas.pixel(20, c.y - 2), before(20, c.y - 2)) << c.what;
        EXPECT_EQ(p.canvas.pixel(20, c.y + 2), before(20, c.y + 2)) << c.what;
        p.painter.drawRowMarker(p.dc, p.area, c.insertAt);
        EXPECT_TRUE(pixels(p.canvas, p.area.client) == plain) << c.what << ": drawn twice, gone";
        *c.state = TableModel::NONE;
    }
    // Scrolled by a row, the marker before row 2 moves up by a line.
    p.area.scrollTop = static_cast<uint64_t>(L);
    p.model.dragInsertRow = 2;
    p.painter.paint(p.dc, p.area);
    uint32_t scrolledLine = p.canvas.pixel(20, bodyTop + L);
    p.model.dragInsertRow = TableModel::NONE;
    p.painter.paint(p.dc, p.area);
    EXPECT_EQ(scrolledLine, p.canvas.pixel(20, bodyTop + L) ^ shadow);
}

TEST(TablePaint, TheBorderFramesTheBodyWhereNoScrollBarStands)
{
    Painted p(2);
    p.area.top = 6;
    int top = static_cast<int>(p.area.top);
    int right = p.canvas.width, bottom = p.canvas.height;
    // Below both rows the body is bare window colour, so what shows at the edges is the border or
    // nothing.
    int below = p.bodyTop() + 2 * p.line() + 5; // under the rows
    Color shadow = sys(COLOR_BTNSHADOW), face = sys(COLOR_BTNFACE);
    struct Case {
        const char* what;
        uint32_t vertical;
        uint32_t horizontal;
    } const cases[] = {{"no bars", 0, 0}, {"vertical bar", 17, 0}, {"horizontal bar", 0, 15}, {"both bars", 17, 15}};
    // The cases share one canvas without clearing it. A bar case therefore also shows that the
    // paint covers the border left by the case before.
    for (const auto& c : cases) {
        p.area.verticalBar = c.vertical;
        p.area.horizontalBar = c.horizontal;
        p.painter.paint(p.dc, p.area);
        EXPECT_EQ(p.canvas.at(p.columnLeft(4) + 5, top), shadow) << c.what << ": below the band";
        EXPECT_EQ(p.canvas.at(p.columnLeft(4) + 5, top + 1), face) << c.what << ": the header below it";
        // Compares two truths: the edge is in shadow colour exactly when no bar takes that side.
        // The pixel next to it is plain window colour in the four cases, which keeps the border
        // one pixel wide.
        EXPECT_EQ(p.canvas.at(right - 1, below) == shadow, c.vertical == 0) << c.what << ": right edge";
        EXPECT_EQ(p.canvas.at(right - 2, below), sys(COLOR_WINDOW)) << c.what;
        EXPECT_EQ(p.canvas.at(40, bottom - 1) == shadow, c.horizontal == 0) << c.what << ": bottom edge";
        EXPECT_EQ(p.canvas.at(40, bottom - 2), sys(COLOR_WINDOW)) << c.what;
        if (c.vertical && c.horizontal) {
            // With bars of 17 and 15 on the 420 x 300 canvas, the corner where they meet runs from
            // (403, 285) to (419, 299). Its outermost pixels are the frame, and the face colour
            // fills the inside.
            int cornerLeft = right - static_cast<int>(c.vertical), cornerTop = bottom - static_cast<int>(c.horizontal);
            EXPECT_EQ(p.canvas.at(cornerLeft + 5, cornerTop + 5), face) << "the corner is filled";
            EXPECT_EQ(p.canvas.at(cornerLeft, cornerTop + 5), shadow) << "and framed";
            EXPECT_EQ(p.canvas.at(cornerLeft + 5, cornerTop), shadow);
            EXPECT_EQ(p.canvas.at(right - 1, cornerTop + 5), shadow);
            EXPECT_EQ(p.canvas.at(cornerLeft + 5, bottom - 1), shadow);
            EXPECT_EQ(p.canvas.at(cornerLeft - 1, cornerTop + 5), sys(COLOR_WINDOW)) << "nothing left of it";
        }
    }
    // The band: a shadow line, a light line, then button face.
    EXPECT_EQ(p.canvas.at(40, 0), shadow);
    EXPECT_EQ(p.canvas.at(40, 1), sys(COLOR_3DLIGHT));
    EXPECT_EQ(p.canvas.at(40, 3), face);
}

TEST(TablePaint, AnEmptyTableShowsItsMessageInTheUpperThird)
{
    Painted p(0);
    Rect area(0, p.bodyTop(), p.canvas.width, p.canvas.height);
    // Starts as true so that the false expected later can only have been written by the call.
    bool offered = true;
    p.source->emptyMessage = "x";
    int bottom = p.painter.paintEmptyText(p.dc, area, &offered);
    int textHeight = p.dc->getTextSize(string("x")).y;
    // The text begins a third of the way down the area, and its bottom is returned so that more
    // can be placed below it. The division is in whole numbers: a body from 20 to 300 puts the
    // text at 20 + 93 = 113.
    EXPECT_EQ(bottom, area.top + (area.bottom - area.top) / 3 + textHeight);
    EXPECT_EQ(p.dc->getTextColor(), Color(255, 0, 0)) << "the message in red";
    p.source->emptyMessage = "";
    // With nothing to show, the area's top comes back unchanged, as no room was used.
    EXPECT_EQ(p.painter.paintEmptyText(p.dc, area, &offered), area.top) << "no placeholder either";
    EXPECT_FALSE(offered);

    // Without a message, the placeholder the same way in black.
    struct PlaceholderSource : FakeTableSource {
        string getPlaceholder() override { return string("nothing yet"); }
    };
    CountingHost host;
    TableModel model(false, &host);
    TablePainter painter(model);
    Reference<PlaceholderSource> placeholder(new PlaceholderSource());
    model.setSource(placeholder.get());
    model.reload();
    offered = true;
    EXPECT_EQ(painter.paintEmptyText(p.dc, area, &offered), area.top + (area.bottom - area.top) / 3 + textHeight);
    EXPECT_FALSE(offered);
    // The painter leaves its text colour set in the device context, which is how the test can tell
    // the red message from the black placeholder without looking at letters.
    EXPECT_EQ(p.dc->getTextColor(), Color(0, 0, 0));
}

// Notes the cell rectangle it is asked for a tooltip over.
class TipColumn : public CountingColumn {
public:
    // The rectangle is stored before the tooltip is made, so a test can check both how often the
    // column was asked and with which cell.
    IWindow* createTooltip(IDC*, IObject*, const Rect& cell) override
    {
        asked.push_back(cell);
        return createTooltipWindow();
    }
    // The leading :: is needed. Inside the class the plain name finds the member function above,
    // which hides the free function that makes a tooltip from a text.
    static IWindow* createTooltipWindow() { return ::createTooltip(string("cell")); }
    std::vector<Rect> asked;
};

// Rows with an icon.
class IconSource : public FakeTableSource {
public:
    // The same icon for each row, so its leftmost dark pixel can be compared between rows. It is
    // loaded from the running program's own resources, so bitmap 301 must be linked into the test
    // program.
    void getRowInfo(IObject*, RowInfo& info) override { info.icon = icon; }
    Reference<IIcon> icon{loadIconFromBitmap(GetModuleHandleA(nullptr), 301, 0)};
};

std::string tipText(IWindow* w)
{
    // "-" stands for no tooltip and so cannot be mixed up with a tooltip whose text is empty.
    if (!w)
        return "-";
    // Holds the tooltip while its lines are copied into the result. The cast relies on the painter
    // and TipColumn handing out Tooltip objects.
    Reference<IWindow> keep(w);
    Tooltip* t = static_cast<Tooltip*>(w);
    std::string out;
    for (uint32_t i = 0; i < t->getLines().size(); ++i)
        out += (i ? "\n" : "") + std::string(t->getLines()[i].c_str());
    return out;
}

// The leftmost dark pixel of a span of the canvas, -1 when none.
int firstDark(const DibCanvas& c, int left, int right, int top, int bottom)
{
    // Goes column by column from the left, so the first hit is the leftmost one whatever its
    // height. Only pure black counts as dark.
    for (int x = left; x < right; ++x)
        for (int y = top; y < bottom; ++y)
            if (c.at(x, y) == Color(0, 0, 0))
                return x;
    return -1;
}

TEST(TablePaint, RowIconsFollowTheTreeIndentAndStripsComeAboveTheirRows)
{
    CountingHost host;
    TableModel model(false, &host);
    TablePainter painter(model);
    Reference<IconSource> source(new IconSource());
    Reference<CountingColumn> column(new CountingColumn());
    model.setLineHeight(static_cast<uint32_t>(getEMSize(1.15f)));
    model.setSource(source.get());
    model.addColumn(column.get(), "A", 120, "", true, nullptr, false);
    model.addColumn(column.get(), "B", 60, "", true, nullptr, false);
    // 0 at the top, 1 under 0, 2 under 1; 3 at the top in another group.
    source->put(0, FakeRecord(0, 0), 0);
    source->put(1, FakeRecord(1, 0, 0), 1);
    source->put(2, FakeRecord(2, 0, 1), 2);
    source->put(3, FakeRecord(3, 1), 3);
    // Set before the reload, which puts the rows in tree order. The drawing checks below place row
    // r at r * L, so that order is asserted along with the pixels.
    model.setTreeMode(true);
    model.reload();
    ASSERT_EQ(model.rowCount(), 4u);
    DibCanvas canvas(400, 200);
    Reference<IDC> dc(new IDC(nullptr, canvas.dc()));
    TablePaintArea area;
    area.client = Rect(0, 0, 400, 200);
    area.header = static_cast<uint32_t>(getEMSize(1.3f));
    area.clip = area.client;
    painter.paint(dc, area);
    int L = static_cast<int>(model.lineHeight());
    int bodyTop = static_cast<int>(area.header);
    // The first data column's left edge ("#" shows in strict ordering).
    auto dataLeft = [&]() {
        int x = 0;
        for (uint32_t i = 0; i < 4; ++i)
            x += model.column(i)->visible ? static_cast<int>(model.column(i)->scaledWidth) : 0;
        return x;
    };
    int cellLeft = dataLeft();
    int cellRight = cellLeft + static_cast<int>(model.column(4)->scaledWidth);
    int indent = getEMSize(1.2f);
    // The icon's widest line begins 3 pixels in (a 16-pixel sheet at 96 DPI).
    const int levels[] = {0, 1, 2, 0};
    for (uint32_t r = 0; r < 4; ++r) {
        ASSERT_EQ(model.row(r).id, r);
        int y = bodyTop + static_cast<int>(r) * L;
        // Each level moves the icon by 1.2 em: row 2, two levels deep, has its first dark pixel at
        // cellLeft + 2 * indent + 3, and row 3 is back at cellLeft + 3.
        EXPECT_EQ(firstDark(canvas, cellLeft, cellRight, y, y + L), cellLeft + levels[r] * indent + 3) << "row " << r;
    }
    // Strict ordering ignores the tree: no indent.
    model.setStrictOrdering(true);
    painter.paint(dc, area);
    int strictLeft = dataLeft();
    // Row 2 is checked because it had the deepest indent in the tree, so a leftover indent would
    // show here.
    EXPECT_EQ(firstDark(canvas, strictLeft, strictLeft + 120, bodyTop + 2 * L, bodyTop + 3 * L), strictLeft + 3);
    model.setStrictOrdering(false);
    ASSERT_EQ(dataLeft(), cellLeft);

    // A column too narrow for the icon shows none.
    model.column(4)->scaledWidth = static_cast<uint32_t>(scaleToDPI(16) - 1);
    painter.paint(dc, area);
    EXPECT_EQ(firstDark(canvas, cellLeft, cellLeft + scaleToDPI(16) - 1, bodyTop, bodyTop + L), -1);
    model.column(4)->scaledWidth = 120;

    // Categories by group: row 0 (unlike the last row) gets an L + 2 strip,
    // row 3 an L + 5 one; the rows move down below them.
    model.setTreeMode(false);
    model.reload();
    model.setShowCategories(true);
    painter.paint(dc, area);
    // Rows 1 and 2 are in the same group as the row above them and get no strip. The first strip
    // has 2 pixels of lead above its line and the later one 5.
    ASSERT_EQ(model.row(0).header, static_cast<uint32_t>(L + 2));
    ASSERT_EQ(model.row(3).header, static_cast<uint32_t>(L + 5));
    Color rule = Color(sys(COLOR_BTNSHADOW)).brightness(70);
    // Row 3's strip comes after the first strip and the three one-line rows 0 to 2. In both strips
    // the rule lies 7 pixels below the lead, which gives the 2 + 7 and 5 + 7 in the checks.
    int strip0 = bodyTop, strip3 = bodyTop + (L + 2) + 3 * L;
    EXPECT_EQ(canvas.at(5, strip0 + 2 + 7), rule) << "the first strip's rule";
    EXPECT_EQ(canvas.at(5, strip3 + 5 + 7), rule) << "the second strip's rule";
    EXPECT_EQ(canvas.at(5, strip0 + L + 2 - 1), sys(COLOR_3DLIGHT)) << "the strip's bottom line";
    EXPECT_EQ(firstDark(canvas, cellLeft, cellRight, strip0 + L + 2, strip0 + 2 * L + 2), cellLeft + 3)
        << "row 0's icon below its strip";
    EXPECT_EQ(firstDark(canvas, cellLeft, cellRight, strip3 + L + 5, strip3 + 2 * L + 5), cellLeft + 3)
        << "row 3's icon below its strip";
}

TEST(TablePaint, HeaderTooltipsAndCutNames)
{
    Painted p(3, {"Interface", "Mtu"}, 80);
    int mid = static_cast<int>(p.area.header) / 2;
    EXPECT_EQ(tipText(p.painter.tooltipAt(p.dc, p.area, Point(p.columnLeft(4) + 3, mid))), "-") << "fits";
    EXPECT_EQ(tipText(p.painter.tooltipAt(p.dc, p.area, Point(p.columnLeft(5) + 3, mid))), "-");
    // The limits below are exact to the pixel, so the name has to be measured in the font the
    // header uses.
    p.dc->selectFont(getDefaultGUIFont());
    int nameWidth = p.dc->getTextSize(string("Interface")).x;
    // A name tip only when the name is wider than the cell less its room
    // for the sort icon (16, the first key's column) or 4.
    struct Case {
        const char* what;
        uint32_t column;
        int width;
        std::string tip;
    } const cases[] = {
        {"plain column: fits in width - 4", 5, nameWidth + 4, "-"},
        {"plain column one narrower", 5, nameWidth + 3, "Interface"},
        {"key column: fits in width - 16", 4, nameWidth + 16, "-"},
        {"key column one narrower", 4, nameWidth + 15, "Interface"},
    };
    for (const auto& c : cases) {
        p.model.column(c.column)->name = "Interface";
        p.model.column(c.column)->scaledWidth = static_cast<uint32_t>(c.width);
        // The point is found from the current widths, since an earlier case may have changed a
        // column further left.
        EXPECT_EQ(tipText(p.painter.tooltipAt(p.dc, p.area, Point(p.columnLeft(c.column) + 3, mid))), c.tip) << c.what;
    }
    // The row-number column names the mode the press gives.
    p.model.setStrictOrdering(true);
    EXPECT_EQ(tipText(p.painter.tooltipAt(p.dc, p.area, Point(3, mid))), "press to active sorting mode");
    p.model.setStrictOrdering(false);
    // Outside strict ordering "#" is hidden and x = 3 would fall on another column, so it is made
    // visible by hand to get at its other text.
    p.model.column(0)->visible = 1;
    EXPECT_EQ(tipText(p.painter.tooltipAt(p.dc, p.area, Point(3, mid))), "press to active strict ordering mode");
}

TEST(TablePaint, CellTooltipsComeFromTheColumnDataOverTheCell)
{
    CountingHost host;
    TableModel model(false, &host);
    TablePainter painter(model);
    Reference<IconSource> source(new IconSource());
    Reference<TipColumn> tips(new TipColumn());
    model.setSource(source.get());
    model.addColumn(tips.get(), "A", 80, "", true, nullptr, false);
    model.addColumn(tips.get(), "B", 80, "", true, nullptr, false);
    for (uint32_t id = 0; id < 3; ++id)
        source->put(id, FakeRecord(id), id);
    model.reload();
    DibCanvas canvas(400, 200);
    Reference<IDC> dc(new IDC(nullptr, canvas.dc()));
    TablePaintArea area;
    area.client = Rect(0, 0, 400, 200);
    area.header = 20;
    // Of the system columns only the flags column takes up width here, so its width is where
    // column A begins.
    int flags = static_cast<int>(model.column(1)->scaledWidth);
    int L = static_cast<int>(model.lineHeight());
    // Thirty pixels into column A in row 1. The next point is 30 pixels into column B, 80 further
    // on, in row 0.
    EXPECT_EQ(tipText(painter.tooltipAt(dc, area, Point(flags + 30, 20 + L + 2))), "cell");
    EXPECT_EQ(tipText(painter.tooltipAt(dc, area, Point(flags + 110, 20 + 2))), "cell");
    ASSERT_EQ(tips->asked.size(), 2u);
    // The cell keeps 2 pixels free on the left and 3 on the right, and the first data column gives
    // up 16 more for the row's icon. A's cell runs from flags + 18 to flags + 77, B's from flags +
    // 82 to flags + 157.
    EXPECT_EQ(tips->asked[0], Rect(flags + 2 + 16, 20 + L, flags + 80 - 3, 20 + 2 * L)) << "the icon's room";
    EXPECT_EQ(tips->asked[1], Rect(flags + 80 + 2, 20, flags + 160 - 3, 20 + L));
    EXPECT_EQ(tipText(painter.tooltipAt(dc, area, Point(flags + 30, 20 + 5 * L))), "-") << "below the rows";
}

// Notes where it paints in detail mode; every row has a value unless told.
class DetailColumn : public KeyColumnData {
public:
    // The list belongs to the test and is shared by the two column objects, so it holds the cells
    // of the whole row in paint order. It must outlive the columns' last paint.
    explicit DetailColumn(bool alwaysShown, std::vector<Rect>* cells) : cells(cells) { always = alwaysShown; }
    int paint(IDC*, IObject*, const Rect& cell, const Color&, const string&, bool detail) override
    {
        // Painting outside detail mode leaves no trace in the list.
        if (detail)
            cells->push_back(cell);
        return 0;
    }
    std::vector<Rect>* cells;
};

TEST(TablePaint, DetailModePairsFillTheSlotsAndTheAlignedRunEndsInTheLastSlot)
{
    // Columns X and Y may lack a value (key % 3 == 0); from B on every
    // column has one, "Comment" included, so the run starts at B.
    struct Case {
        const char* what;
        uint32_t pairs;
        uint32_t key;
        std::vector<std::pair<int, int>> slots; // (line, slot) of X? Y? B C D E Comment
    } const cases[] = {
        {"2 a line, X and Y shown", 2, 1, {{0, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}}},
        {"2 a line, X and Y absent", 2, 3, {{0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}},
        {"3 a line: B jumps back to a new line", 3, 1, {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}},
    };
    for (const auto& c : cases) {
        std::vector<Rect> cells;
        CountingHost host;
        TableModel model(false, &host);
        TablePainter painter(model);
        Reference<FakeTableSource> source(new FakeTableSource());
        Reference<DetailColumn> optional(new DetailColumn(false, &cells));
        Reference<DetailColumn> always(new DetailColumn(true, &cells));
        // Gives the model's own Comment column the same recording data, so the end of the run is
        // seen too.
        model.setSystemColumnData(nullptr, nullptr, always);
        model.setSource(source.get());
        model.addColumn(optional.get(), "X", 50, "", true, nullptr, false);
        model.addColumn(optional.get(), "Y", 50, "", true, nullptr, false);
        for (const char* n : {"B", "C", "D", "E"})
            model.addColumn(always.get(), n, 50, "", true, nullptr, false);
        source->put(0, FakeRecord(c.key), 0);
        model.setDetailMode(true);
        // In detail mode columns 2 and 3 set the widths of a pair's name and value, so one slot is
        // 40 + 60 = 100 pixels wide.
        model.column(2)->scaledWidth = 40;
        model.column(3)->scaledWidth = 60;
        model.setDetailPairs(c.pairs);
        model.reload();
        // Index 6 is B, after four system columns, X and Y. ASSERT, because the slots below mean
        // nothing with another start of the run.
        ASSERT_EQ(model.firstAlignedColumn(), 6u) << c.what;

        DibCanvas canvas(400, 200);
        Reference<IDC> dc(new IDC(nullptr, canvas.dc()));
        int L = static_cast<int>(model.lineHeight());
        uint32_t height = painter.paintRow(dc, 0, 0, 0, 400, false);
        int start = static_cast<int>(model.column(1)->scaledWidth);
        ASSERT_EQ(cells.size(), c.slots.size()) << c.what;
        int lines = 0;
        for (size_t k = 0; k < cells.size(); ++k) {
            int line = c.slots[k].first, slot = c.slots[k].second;
            // The value comes after the 40 pixels of the name. In slot 1 it begins at start + 140
            // and ends at start + 192, 8 short of the slot's end, and it leaves the line's last
            // pixel free.
            int left = start + slot * 100 + 40;
            EXPECT_EQ(cells[k], Rect(left, line * L, left + 60 - 8, line * L + L - 1)) << c.what << " pair " << k;
            lines = std::max(lines, line + 1);
        }
        EXPECT_EQ(c.slots.back().second, static_cast<int>(c.pairs) - 1) << c.what << ": the run ends in the last slot";
        // The row has neither comment nor notes, so its height is the number of lines the pairs
        // fill: 4, 3 and 3 in these cases.
        EXPECT_EQ(height, static_cast<uint32_t>(lines * L)) << c.what;
    }
}

TEST(TablePaint, TheDragImageHoldsTheSelectedVisibleRowsDarker)
{
    Painted p(6);
    p.model.select(1);
    // Row 2 between the two stays unselected. The image still spans it, so the dragged rows keep
    // their distance.
    p.model.select(3);
    int L = p.line();
    Reference<IDC> screen(new IDC(nullptr, p.canvas.dc()));
    Reference<IBitmap> image(p.painter.createDragImage(screen, p.area, Point(50, 10)));
    ASSERT_TRUE(image);
    BITMAP info;
    ASSERT_TRUE(GetObjectA(image->getHandle(), sizeof info, &info));
    EXPECT_EQ(info.bmWidth, 250) << "the grab point's x + 200";
    EXPECT_EQ(info.bmHeight, 3 * L + 7) << "rows 1 to 3 and 7 more";
    // The image is a device bitmap that cannot be read by pixel here, so it is copied to a canvas
    // first. The old bitmap is selected back before the memory context is deleted, since the image
    // is still owned and used elsewhere.
    DibCanvas copy(info.bmWidth, info.bmHeight);
    HDC memory = CreateCompatibleDC(copy.dc());
    HGDIOBJ old = SelectObject(memory, image->getHandle());
    BitBlt(copy.dc(), 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    // The image starts at the table's left edge, so a canvas x is valid in the copy as well. Its y
    // counts from the top of row 1, the first selected row.
    int cellX = p.columnLeft(4) + 5;
    Color dark = Color(157, 192, 234).brightness(80);
    EXPECT_EQ(copy.at(cellX, 2), dark) << "row 1";
    EXPECT_EQ(copy.at(cellX, L + 2), Color(SysColor(COLOR_WINDOW))) << "row 2 is not selected";
    EXPECT_EQ(copy.at(cellX, 2 * L + 2), dark) << "row 3";
    EXPECT_EQ(copy.at(cellX, 3 * L + 3), Color(SysColor(COLOR_WINDOW))) << "the margin below";

    // With nothing selected there is no image at all, and a caller must expect null.
    p.model.clearSelection();
    EXPECT_FALSE(p.painter.createDragImage(screen, p.area, Point(50, 10)));
}

} // namespace

#include "kwt/table/itable.h"
#include "tests/support/gui_pump.h"
#include "tests/table/table_frame.h"
#include "tests/support/screenshot.h"
#include "views/number_convertors.h"
#include "views/table_columns.h"

namespace {

Color windowPixel(IWindow* w, int x, int y)
{
    // Client coordinates, read from the screen. Outside the visible part GetPixel returns
    // CLR_INVALID, which would come out here as white, so the window has to be shown and painted
    // before the call.
    HDC dc = GetDC(w->getHandle());
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w->getHandle(), dc);
    return Color(GetRValue(c), GetGValue(c), GetBValue(c));
}

TEST(TablePaintWindow, ScreenshotsAtTwoResolutionsWithBarsAndMaskedPasswords)
{
    Reference<TableFrame> frame(new TableFrame(Rect(30, 30, 530, 330)));
    Reference<ITable> table(createTable(false));
    Reference<FakeTableSource> source(new FakeTableSource());
    table->setSource(source.get());
    member key;
    // The field is described by its offset and a size of 4 bytes, so this must match FakeRecord's
    // layout. The member is destroyed further down, once the last column has been added.
    init(key, offsetof(FakeRecord, key), mbr_type_generic(4));
    table->addColumn(colText(key, integerConvertor(0, 1000, -1, 0), false), "Key", 60, "number", true, nullptr, false);
    table->addColumn(colRatio(key, 1, 0, 20), "Load", 120, "", true, nullptr, false);
    table->addColumn(colPassword(key, integerConvertor(0, 1000, -1, 0)), "Secret", 60, "", true, nullptr, false);
    table->addColumn(colText(key, integerConvertor(0, 1000, -1, 0), false), "_hidden", 40, "", true, nullptr, false);
    // A state byte: the group's low byte (0 hides the value, 2 greys it).
    member state;
    init(state, offsetof(FakeRecord, group), mbr_type_generic(1));
    table->addColumn(optCol(state, colText(key, integerConvertor(0, 1000, -1, 0), false)), "State", 50, "", true,
                     nullptr, false);
    destroy(state);
    destroy(key);
    for (uint32_t id = 0; id < 8; ++id)
        source->put(id, FakeRecord(id * 3, id % 3), id);
    source->record(2)->comment = "uplink";
    source->record(4)->notes = 1;
    frame->add(table);
    frame->create(nullptr);
    frame->setVisible(true);
    table->model().select(1);
    table->reload();
    pumpPending();
    // Paints at once instead of waiting for a paint message, so the screenshot and the pixels read
    // below show the state just set.
    RedrawWindow(table->getHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pumpPending();
    EXPECT_TRUE(takeScreenshot(frame->getHandle(), "table_paint_96dpi.png"));

    int header = getEMSize(1.3f);
    int line = static_cast<int>(table->model().lineHeight());
    int flags = static_cast<int>(table->model().column(1)->scaledWidth);
    int keyLeft = flags;
    // Read at y = 3, because the border covers the header's top line.
    EXPECT_EQ(windowPixel(table, keyLeft, 3), Color(SysColor(COLOR_BTNHIGHLIGHT))) << "raised header";
    EXPECT_EQ(windowPixel(table, keyLeft + 5, 0), Color(SysColor(COLOR_BTNSHADOW))) << "the border over it";
    // Row 0 has neither comment nor notes and is one line high, so row 1 begins one line below the
    // header. The taller rows 2 and 4 lie further down.
    EXPECT_EQ(windowPixel(table, keyLeft + 5, header + line + 2), Color(157, 192, 234)) << "selected row 1";
    RECT client;
    GetClientRect(table->getHandle(), &client);
    EXPECT_EQ(windowPixel(table, client.right - 1, header + 2), Color(SysColor(COLOR_BTNSHADOW))) << "no bar: edge";
    EXPECT_EQ(windowPixel(table, 5, client.bottom - 1), Color(SysColor(COLOR_BTNSHADOW)));

    // A column being moved before "Load": the inverted marker at its left edge.
    int loadLeft = keyLeft + static_cast<int>(table->model().column(4)->scaledWidth);
    // Taken before the marker is set. Half the header's height keeps it clear of the border, and x
    // is the middle one of the marker's three lines.
    Color plain = windowPixel(table, loadLeft, header / 2);
    table->model().columnInsertAt = 5;
    RedrawWindow(table->getHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pumpPending();
    Color shadow = SysColor(COLOR_BTNSHADOW);
    EXPECT_EQ(windowPixel(table, loadLeft, header / 2),
              Color(plain.red() ^ shadow.red(), plain.green() ^ shadow.green(), plain.blue() ^ shadow.blue()));
    EXPECT_TRUE(takeScreenshot(frame->getHandle(), "table_paint_column_marker_96dpi.png"));
    table->model().columnInsertAt = TableModel::NONE;

    table->setDetailMode(true);
    pumpPending();
    RedrawWindow(table->getHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pumpPending();
    EXPECT_TRUE(takeScreenshot(frame->getHandle(), "table_paint_detail_96dpi.png"));
    table->setDetailMode(false);
    pumpPending();

    // The new rectangle is 750 x 450, the old 500 x 300 times 1.5, as 144 is to 96 DPI. Windows
    // sends such a rectangle with the message, so the test has to supply one.
    RECT suggested = {30, 30, 780, 480};
    SendMessageA(frame->getHandle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    pumpPending();
    RedrawWindow(table->getHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pumpPending();
    EXPECT_TRUE(takeScreenshot(frame->getHandle(), "table_paint_144dpi.png"));
    // The em, the line height and the scaled widths have changed with the resolution, so the three
    // values are read again before the same pixels are checked.
    header = getEMSize(1.3f);
    line = static_cast<int>(table->model().lineHeight());
    flags = static_cast<int>(table->model().column(1)->scaledWidth);
    EXPECT_EQ(windowPixel(table, flags, 3), Color(SysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(windowPixel(table, flags + 5, 0), Color(SysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(windowPixel(table, flags + 5, header + line + 2), Color(157, 192, 234));
    RECT back = {30, 30, 530, 330};
    // getEMSize and scaleToDPI take no window, so the resolution outlives this frame. Without
    // going back to 96 DPI, tests run later in the same process would compute their pixels at 144.
    SendMessageA(frame->getHandle(), WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&back));
    pumpPending();
    frame->destroy();
}

} // namespace
