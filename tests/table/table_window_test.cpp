// The table's window under Wine: where it puts its scroll bars, how its
// ranges follow the rows, and its scrolling by bar, wheel and call, at
// 96 DPI and one step higher.
#include <gtest/gtest.h>

#include <windows.h>

#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/icon.h"
#include "kwt/menu/toolbar.h"
#include "kwt/table/category_strip.h"
#include "tests/support/dib_canvas.h"
#include "kwt/table/filter_bar.h"
#include "kwt/table/itable.h"
#include "kwt/widget/scroll_bar.h"
#include "kwt/widget/text_measure.h"
#include "tests/support/fake_table_source.h"
#include "tests/support/gui_pump.h"
#include "tests/support/screenshot.h"

namespace {

// A top-level canvas that gives its one child the whole client area.
class Frame : public IWindow {
public:
    // The bounds are given while there is no window yet: Shown calls create() later, once the
    // table has been added.
    explicit Frame(Rect r) { setBounds(nullptr, r, 0); }
    void realize(IWindow*) override { createCanvas(nullptr, WS_OVERLAPPEDWINDOW, 0, false, nullptr); }
    bool isTopWindow() override { return true; }
    void layout() override
    {
        // getChild(nullptr) yields the first child, or null for an empty frame, which then has
        // nothing to lay out. A second child would get no bounds here.
        if (IWindow* child = getChild(nullptr))
            child->setBounds(nullptr, getClientAreaBounds(), 0);
    }
};

// Walks the children by passing each one back to getChild() to reach the next. The cast to
// ScrollBar is unchecked, so this helper must change together with the table's child order.
ScrollBar* bar(ITable* table, bool vertical)
{
    // The filter bar comes first, then the vertical and the horizontal bar.
    IWindow* filterBar = table->getChild(nullptr);
    IWindow* first = table->getChild(filterBar);
    IWindow* second = table->getChild(first);
    return static_cast<ScrollBar*>(vertical ? first : second);
}

// A shown table with its source and three data columns, C0 to C2. The fixed columns come first, so
// C0 is column 4 of the model and the flags column is column 1. Only C0 gets a filter factory.
struct Shown {
    explicit Shown(uint32_t rows, uint32_t columnWidth = 60)
    {
        table->setSource(source.get());
        for (int i = 0; i < 3; ++i)
            table->addColumn(data.get(), string(("C" + std::to_string(i)).c_str()), columnWidth, "", true,
                             i == 0 ? keys.get() : nullptr, false);
        // The rows go in before the frame is created and shown, so the first layout already has
        // them and a test can read the bars right after construction.
        for (uint32_t id = 0; id < rows; ++id)
            source->put(id, FakeRecord(id), id);
        frame->add(table);
        frame->create(nullptr);
        frame->setVisible(true);
        pumpPending();
    }
    // The window is destroyed here, while the references below still hold the table, the source
    // and the column data. Members are released only after this body has run.
    ~Shown() { frame->destroy(); }
    Reference<Frame> frame{new Frame(Rect(30, 30, 430, 330))};
    Reference<ITable> table{createTable(false)};
    Reference<FakeTableSource> source{new FakeTableSource()};
    Reference<KeyColumnData> data{new KeyColumnData()};
    Reference<KeyFilterFactory> keys{new KeyFilterFactory()};
};

// Works out the expected place and range of the bars from the em sizes at the current DPI, so the
// same checks serve after a DPI change. It needs enough rows for a vertical bar; the ASSERT leaves
// this helper, not the calling test.
void expectPlacement(Shown& s)
{
    ITable* t = s.table;
    Rect c = t->getClientAreaBounds();
    int header = getEMSize(1.3f);
    int line = getEMSize(1.15f);
    EXPECT_EQ(static_cast<int>(t->model().lineHeight()), line);
    ScrollBar* v = bar(t, true);
    ScrollBar* h = bar(t, false);
    ASSERT_TRUE(v->isVisible());
    Rect vb = v->getBounds();
    EXPECT_EQ(vb.right, c.right);
    EXPECT_EQ(vb.left, c.right - v->computeSize(-1, -1).x);
    EXPECT_EQ(vb.top, c.top + header);
    // A hidden horizontal bar takes no height, so the vertical bar then runs down to the bottom of
    // the client area.
    int hh = h->isVisible() ? h->computeSize(-1, -1).y : 0;
    EXPECT_EQ(vb.bottom, c.bottom - hh);
    // The page is the row area in whole lines.
    int view = ((c.bottom - c.top - 2 - hh) - header) / line * line;
    // The division drops a partly visible line: with 15-pixel lines, a row area of 250 gives a
    // page of 250 / 15 * 15 = 240.
    EXPECT_EQ(v->getPage(), view);
    // The maximum is inclusive, the last pixel rather than the height: 100 rows of 15 pixels make
    // 1500, so the maximum is 1499.
    EXPECT_EQ(v->getMaximum(), static_cast<int>(t->model().totalHeight()) - 1);
}

TEST(TableWindow, ScrollBarsFollowTheRowsAndColumns)
{
    // A hundred rows are far too tall for the 300-pixel frame, while three columns of 60 fit its
    // width, so the test starts with the vertical bar alone.
    Shown s(100);
    EXPECT_EQ(s.table->model().rowCount(), 100u);
    expectPlacement(s);
    EXPECT_FALSE(bar(s.table, false)->isVisible());
    // Wide columns bring the horizontal bar along the bottom.
    s.table->addColumn(s.data.get(), "Wide", 900, "", true, nullptr, false);
    s.table->reload();
    ScrollBar* h = bar(s.table, false);
    ASSERT_TRUE(h->isVisible());
    Rect c = s.table->getClientAreaBounds();
    EXPECT_EQ(h->getBounds().bottom, c.bottom);
    // With both bars shown, the horizontal one stops where the vertical one begins, and the corner
    // belongs to neither.
    EXPECT_EQ(h->getBounds().right, bar(s.table, true)->getBounds().left);
    expectPlacement(s);
    // Few rows: no vertical bar, and nothing scrolls.
    for (uint32_t id = 3; id < 100; ++id)
        s.source->erase(id);
    // Rows 0 to 2 are left, which fit the view without scrolling.
    s.table->reload();
    EXPECT_FALSE(bar(s.table, true)->isVisible());
    // Code 7 goes to the end of the range, as the next test shows with a long table. Here the
    // range is empty, so the position has to stay 0.
    s.table->scrollVertically(7, 0);
    EXPECT_EQ(s.table->scrollTop(), 0u);
}

TEST(TableWindow, BarWheelAndCallsScrollWithinTheRange)
{
    Shown s(100);
    uint32_t line = s.table->model().lineHeight();
    ScrollBar* v = bar(s.table, true);
    // The furthest position at which a full page still fits. With a maximum of 1499 and a page of
    // 240 it is 1499 - 240 + 1 = 1260, which is the total height less the page.
    uint32_t last = static_cast<uint32_t>(v->getMaximum() - v->getPage() + 1);
    v->fire(ScrollEvent::LINE_FORWARD, 0);
    EXPECT_EQ(s.table->scrollTop(), line);
    v->fire(ScrollEvent::PAGE_FORWARD, 0);
    EXPECT_EQ(s.table->scrollTop(), line + static_cast<uint32_t>(v->getPage()));
    s.table->scrollVertically(7, 0);
    EXPECT_EQ(s.table->scrollTop(), last);
    s.table->onMouseWheel(0, Point(5, 5), -120); // towards the user: down, already at the end
    EXPECT_EQ(s.table->scrollTop(), last);
    s.table->onMouseWheel(0, Point(5, 5), 120);
    EXPECT_EQ(s.table->scrollTop(), last - 120 / (120 / line));
    s.table->scrollVertically(6, 0);
    // With a 15-pixel line the divisor is 8: the first half notch gives 7 with 4 left over, the
    // second (60 + 4) / 8 = 8. Together that is 15; losing the rest would give 14.
    s.table->onMouseWheel(0, Point(5, 5), -60);
    s.table->onMouseWheel(0, Point(5, 5), -60);
    // Two half notches make one whole notch: the first one's rest is kept.
    EXPECT_EQ(s.table->scrollTop(), 120 / (120 / line));
    // Showing a row below the view brings its bottom in.
    s.table->scrollVertically(6, 0);
    s.table->showRow(50);
    uint32_t page = static_cast<uint32_t>(v->getPage());
    // Row 50 ends at 51 lines, and the view goes one pixel past that. With 15-pixel lines and a
    // page of 240 the position is 765 - 240 + 1 = 526.
    EXPECT_EQ(s.table->scrollTop(), 51 * line - page + 1);
    // The position need no longer be a multiple of the line height, so the top row may be cut. The
    // hit test just under the header must still agree with the model's own lookup.
    EXPECT_EQ(s.table->idAt(Point(3, static_cast<int>(getEMSize(1.3f) + 1)), false),
              s.table->model().row(s.table->model().rowAtY(s.table->scrollTop(), nullptr, false)).id);
}

TEST(TableWindow, AutoScrollKeepsTheLastRowInViewOnlyWhenItWasThere)
{
    Shown s(100);
    s.table->setAutoScroll(true);
    s.table->scrollVertically(7, 0);
    for (uint32_t id = 100; id < 110; ++id) {
        // There is no reload() between adding and checking, so the table must extend its range and
        // follow it while the source reports the row.
        s.source->add(id, FakeRecord(id), id);
        ASSERT_EQ(s.table->scrollTop() + bar(s.table, true)->getPage(), s.table->model().totalHeight()) << id;
    }
    s.table->reload();
    EXPECT_EQ(s.table->scrollTop() + bar(s.table, true)->getPage(), s.table->model().totalHeight());
    // Away from the end, a new row must leave the position alone, even with auto-scroll on.
    s.table->scrollVertically(6, 0);
    s.source->add(200, FakeRecord(200), 200);
    s.table->reload();
    EXPECT_EQ(s.table->scrollTop(), 0u);
}

TEST(TableWindow, FlagsWidthCountsLettersAndZeroHidesTheColumn)
{
    Shown s(3);
    Column* flags = s.table->model().column(1);
    s.table->setFlagsWidth(2);
    EXPECT_EQ(flags->visible, 1);
    EXPECT_GT(flags->scaledWidth, static_cast<uint32_t>(scaleToDPI(6)));
    uint32_t two = flags->scaledWidth;
    s.table->setFlagsWidth(4);
    // The width is a fixed 6 scaled pixels plus one letter width per flag. Two more letters must
    // therefore add what the first two took: with 7-pixel letters at 96 DPI, 34 - 20 = 20 - 6.
    EXPECT_EQ(flags->scaledWidth - two, two - static_cast<uint32_t>(scaleToDPI(6)));
    s.table->setFlagsWidth(0);
    EXPECT_EQ(flags->visible, 0);
}

TEST(TableWindow, TheFilterBarSitsAboveTheHeaderAndAppliesItsRows)
{
    Shown s(10);
    ITable* t = s.table;
    t->setFilterBarVisible(true);
    pumpPending();
    ASSERT_TRUE(t->isFilterBarVisible());
    // This local hides the helper bar() for the rest of the test.
    IWindow* bar = t->getChild(nullptr);
    EXPECT_TRUE(bar->isVisible());
    int barHeight = bar->getBounds().bottom - bar->getBounds().top;
    EXPECT_GT(barHeight, 0);
    EXPECT_EQ(bar->computeSize(-1, -1).y, barHeight);
    // The row area starts below the bar and the header.
    uint32_t firstId = t->model().row(0).id;
    EXPECT_EQ(t->idAt(Point(3, barHeight + getEMSize(1.3f) + 1), false), firstId);
    // One pixel below the filter bar is still the header, which belongs to no row.
    EXPECT_EQ(t->idAt(Point(3, barHeight + 1), false), TableModel::NONE);

    // The row's widgets drive the logic: a column, an operator, an operand.
    IFilterRowView* row = static_cast<FilterBar*>(bar)->filterRows().rowView(0);
    // Column 4 is C0, the one that was given a filter factory.
    row->selectColumn(4);
    row->selectOperator(3);
    // Typing the operand into the focused edit.
    row->focusOperand();
    pumpPending();
    // The character goes to the table's window handle, not to one of the edit's own, so it arrives
    // in the operand only if the focus was set first.
    SendMessageA(t->getHandle(), WM_CHAR, '3', 1);
    pumpPending();
    EXPECT_EQ(std::string(row->operandText().c_str()), "3");
    EXPECT_EQ(t->model().rowCount(), 10u); // nothing applies while typing
    EXPECT_TRUE(static_cast<FilterBar*>(bar)->filterRows().isPending());
    // This call is not a plain query: it applies the pending rows. The checks that nothing has
    // been applied yet must stay above it.
    EXPECT_TRUE(t->isFilterActive()); // presses "Filter"
    EXPECT_EQ(t->model().rowCount(), 9u);
    EXPECT_EQ(s.source->lastFilterCount, 1u);
    // False although one filter is in force: with nothing pending there is nothing left to press.
    EXPECT_FALSE(t->isFilterActive());
    takeScreenshot(s.frame->getHandle(), "table_filter_bar.png");

    // Hiding the bar also drops its filter: the source is asked again with no filters and all ten
    // rows return.
    t->setFilterBarVisible(false);
    EXPECT_EQ(t->model().rowCount(), 10u);
    EXPECT_EQ(s.source->lastFilterCount, 0u);
    EXPECT_FALSE(t->isFilterActive());
}

// The toolbar of the bar's first filter row (the one with buttons 1 and 2).
IToolbar* rowToolbar(IWindow* filterBar)
{
    for (IWindow* row = filterBar->getChild(nullptr); row; row = filterBar->getChild(row)) {
        for (IWindow* part = row->getChild(nullptr); part; part = row->getChild(part)) {
            // cast() gives null for a part that is no toolbar, so the result is tested before use.
            // A toolbar without a button 1 is passed over too.
            IToolbar* tools = static_cast<IToolbar*>(part->cast(IToolbar::TYPE_ID));
            if (tools && tools->getButton(1))
                return tools;
        }
    }
    return nullptr;
}

// Whether the painted button shows the resource image somewhere, pixel for
// pixel as the image draws on the button face at that size.
bool showsImage(IWindow* button, int id, int size)
{
    Rect b = button->getBounds();
    // The button paints at its own bounds, so the canvas reaches from 0 to its right and bottom
    // edges rather than just covering its size.
    DibCanvas painted(b.right, b.bottom);
    Reference<IDC> dc(new IDC(nullptr, painted.dc()));
    button->paint(dc);

    Reference<IIcon> icon(loadIconFromBitmap(GetModuleHandleA(nullptr), id, 0));
    // A missing image counts as not shown. The negative checks alone would then pass, so they rely
    // on the positive ones beside them.
    if (!icon)
        return false;
    DibCanvas image(size, size);
    // The image is laid on the same face colour as the button, so that its transparent and blended
    // pixels can match as well.
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    RECT all = {0, 0, size, size};
    FillRect(image.dc(), &all, face);
    DeleteObject(face);
    DrawIconEx(image.dc(), 0, 0, icon->getHandle(size), size, size, 0, nullptr, DI_NORMAL);

    // Tries each position where the image fits whole, including flush with the far edges. A
    // 24-pixel square button and a 16-pixel image give 9 by 9 positions; a differing pixel ends
    // that position at once.
    for (int top = b.top; top + size <= b.bottom; ++top) {
        for (int left = b.left; left + size <= b.right; ++left) {
            bool same = true;
            for (int y = 0; y < size && same; ++y) {
                for (int x = 0; x < size && same; ++x)
                    same = painted.pixel(left + x, top + y) == image.pixel(x, y);
            }
            if (same)
                return true;
        }
    }
    return false;
}

TEST(TableWindow, FilterRowButtonsShowTheAddAndRemoveImagesAtEachDpi)
{
    Shown s(3);
    s.table->setFilterBarVisible(true);
    pumpPending();
    IToolbar* tools = rowToolbar(s.table->getChild(nullptr));
    ASSERT_TRUE(tools);
    unsigned int before = getDPI();
    // The frame keeps its place and size at each DPI.
    RECT bounds = {30, 30, 430, 330};
    // The DPI in use first, then 144, where scaleToDPI(16) grows from 16 to 24 if the first was
    // 96.
    for (unsigned int dpi : {before, 144u}) {
        // SendMessage returns after the message has been handled, so passing the address of a
        // local rectangle is fine here.
        SendMessageA(s.frame->getHandle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&bounds));
        pumpPending();
        int size = scaleToDPI(16);
        SCOPED_TRACE(testing::Message() << dpi << " DPI, images of " << size << " pixels");
        EXPECT_TRUE(showsImage(tools->getButton(1), 329, size)) << "Add";
        EXPECT_TRUE(showsImage(tools->getButton(2), 330, size)) << "Remove";
        // The swapped pairs must not match, which shows that the search can tell the two images
        // apart.
        EXPECT_FALSE(showsImage(tools->getButton(1), 330, size));
        EXPECT_FALSE(showsImage(tools->getButton(2), 329, size));
    }
    // getDPI() takes no window, so the value is shared; it is put back for the tests that follow.
    SendMessageA(s.frame->getHandle(), WM_DPICHANGED, MAKEWPARAM(before, before), reinterpret_cast<LPARAM>(&bounds));
    pumpPending();
}

TEST(TableWindow, CategoryStripsDrawRulesAndTheNameBelowTheirExtraHeight)
{
    for (int extra : {2, 5}) {
        const int line = 15;
        DibCanvas canvas(300, 40);
        Reference<IDC> dc(new IDC(nullptr, canvas.dc()));
        Rect strip(0, 10, 300, 10 + line + extra);
        paintCategoryStrip(dc, strip, line, "ether1");
        Color window = SysColor(COLOR_WINDOW);
        Color shadow = SysColor(COLOR_BTNSHADOW);
        // The extra height comes first, then the rule at half of the 15-pixel line, 15 / 2 = 7.
        // For an extra of 2 that is row 10 + 2 + 7 = 19, for 5 it is row 22.
        int rule = strip.top + extra + 7;
        EXPECT_EQ(canvas.at(1, strip.top), window) << extra;
        EXPECT_EQ(canvas.at(8, rule), shadow.brightness(70)) << extra;
        EXPECT_EQ(canvas.at(8, rule + 1), shadow) << extra;
        EXPECT_EQ(canvas.at(1, rule), window) << "the rule starts two pixels in";
        EXPECT_EQ(canvas.at(296, rule), window) << "and ends four pixels before the right";
        EXPECT_EQ(canvas.at(150, strip.bottom - 1), SysColor(COLOR_3DLIGHT)) << extra;
        EXPECT_EQ(canvas.at(5, 5), Color(0u)) << "nothing outside the strip";
        // The name is drawn from x 16 in the shadow colour on an opaque
        // background, so it breaks the rule where it stands.
        int inked = 0;
        for (int x = 16; x < 120; ++x) {
            // Row rule + 1 is left out because the rule itself has the shadow colour there and
            // would be counted as part of the name.
            for (int y = strip.top; y < strip.bottom - 1; ++y)
                inked += canvas.at(x, y) == shadow && y != rule + 1;
        }
        EXPECT_GT(inked, 10) << extra;
        EXPECT_EQ(canvas.at(200, rule), shadow.brightness(70)) << "the rule goes on after the name";
    }
}

TEST(TableWindow, APointOnACategoryStripHitsNoRow)
{
    Shown s(10);
    for (uint32_t id = 0; id < 10; ++id)
        s.source->put(id, FakeRecord(id, id / 5), id); // two categories of five
    s.table->setShowCategories(true);
    TableModel& m = s.table->model();
    // The header of a row is the strip above it, here at the first row of the second category.
    ASSERT_EQ(m.row(5).header, m.lineHeight() + 5);
    int rowsTop = getEMSize(1.3f);
    // rowTop() includes the strip, so this is where the strip begins; row 5 itself starts a
    // header's height further down.
    int strip = rowsTop + static_cast<int>(m.rowTop(5));
    EXPECT_EQ(s.table->idAt(Point(3, strip + 1), false), TableModel::NONE);
    EXPECT_EQ(s.table->idAt(Point(3, strip + static_cast<int>(m.row(5).header) + 1), false), 5u);
    EXPECT_EQ(s.table->idAt(Point(3, strip - 1), false), 4u);
    // The lower-half probe looks 8 pixels further down.
    EXPECT_EQ(s.table->idAt(Point(3, strip - 9), true), 4u);
}

TEST(TableWindow, DetailModePairsFollowTheWidthAndRowsFollowThePairs)
{
    Shown s(4);
    TableModel& m = s.table->model();
    s.table->setDetailMode(true);
    pumpPending();
    Column* name = m.column(2);
    Column* value = m.column(3);
    EXPECT_EQ(name->visible, 1);
    EXPECT_EQ(value->visible, 1);
    // The label column fits the widest "name:" (the first data column with
    // room for the icon) plus 10.
    uint32_t widest = 0;
    for (const char* label : {"C0:", "C1:", "C2:"}) {
        // Column widths are kept unscaled, so the measured pixels are converted back before they
        // are compared with name->width.
        uint32_t w = static_cast<uint32_t>(unscaleFromDPI(measureText(nullptr, label).x)) +
                     (std::string(label) == "C0:" ? 16 : 0);
        widest = w > widest ? w : widest;
    }
    EXPECT_EQ(name->width, 10 + widest);
    uint32_t line = m.lineHeight();
    // Reads the pair count on each call, so the same check serves both window widths.
    auto expectHeights = [&]() {
        uint32_t pairs = m.detailPairs();
        ASSERT_GE(pairs, 1u);
        for (uint32_t i = 0; i < m.rowCount(); ++i) {
            uint32_t key = asRecord(m.row(i).object)->key;
            uint32_t values = key % 3 != 0 ? 3 : 0; // every key column has a value or none does
            // Values fill the lines pair by pair: three values take 3 lines at one pair, 1 + 2 / 2
            // = 2 at two, and 1 at three or more. The comparison also keeps values - 1 from
            // wrapping round when there are none.
            uint32_t lines = 1 + (pairs < values ? (values - 1) / pairs : 0);
            EXPECT_EQ(m.row(i).height, lines * line) << "key " << key << " pairs " << pairs;
        }
    };
    int pair = static_cast<int>(name->scaledWidth + value->scaledWidth);
    // Room for four pairs, while only three are required below, since the frame's borders and the
    // other parts take some of the width.
    s.frame->setBounds(nullptr, Rect(30, 30, 30 + 4 * pair + 100, 330), 0);
    pumpPending();
    uint32_t wide = m.detailPairs();
    EXPECT_GE(wide, 3u);
    expectHeights();
    // A window narrower than two pairs fits one per line; the heights follow.
    s.frame->setBounds(nullptr, Rect(30, 30, 30 + pair + 60, 330), 0);
    pumpPending();
    EXPECT_EQ(m.detailPairs(), 1u);
    expectHeights();
    s.table->setDetailMode(false);
    EXPECT_EQ(m.row(0).height, line);
}

TEST(TableWindow, TheHorizontalBarMovesByWholeColumnsWithinTheExtent)
{
    // Three columns of 300 are wider than the 400-pixel frame, which brings the horizontal bar.
    Shown s(5, 300);
    ScrollBar* h = bar(s.table, false);
    ASSERT_TRUE(h->isVisible());
    uint32_t flags = s.table->model().column(1)->scaledWidth;
    h->fire(ScrollEvent::LINE_FORWARD, 0);
    EXPECT_EQ(s.table->scrollLeft(), flags); // to the first data column
    h->fire(ScrollEvent::LINE_FORWARD, 0);
    EXPECT_EQ(s.table->scrollLeft(), flags + s.table->model().column(4)->scaledWidth);
    h->fire(ScrollEvent::LINE_BACK, 0);
    EXPECT_EQ(s.table->scrollLeft(), flags);
    s.table->scrollHorizontally(7, 0);
    uint32_t end = s.table->scrollLeft();
    EXPECT_EQ(static_cast<int>(end), h->getMaximum() - h->getPage() + 1);
    h->fire(ScrollEvent::PAGE_FORWARD, 0);
    EXPECT_EQ(s.table->scrollLeft(), end);
    // Dragging takes the position as it is, in pixels, without snapping to a column start as the
    // line steps do.
    h->fire(ScrollEvent::THUMB_DRAGGED, 5);
    EXPECT_EQ(s.table->scrollLeft(), 5u);
    s.table->scrollHorizontally(6, 0);
    EXPECT_EQ(s.table->scrollLeft(), 0u);
}

TEST(TableWindow, PreferredSizeCountsColumnsAndVisibleRows)
{
    Shown s(3);
    ITable* t = s.table;
    int header = getEMSize(1.3f);
    int line = static_cast<int>(t->model().lineHeight());
    int flags = static_cast<int>(t->model().column(1)->scaledWidth);
    // Each column is scaled on its own and then multiplied, so that rounding matches the table's
    // sum.
    int data = 3 * scaleToDPI(60);
    struct Case {
        int w, h;
        int width, height;
    };
    // A hint of -1 asks for the preferred size and 0 for the smallest, while a positive one is
    // returned unchanged. The two directions are independent, as the mixed cases show.
    const Case cases[] = {
        {-1, -1, 20 + flags + data, header + 3 * line + 2 + 14 * line},
        {0, 0, 20 + flags, header + 3 * line + 2},
        {500, 0, 500, header + 3 * line + 2},
        {0, 900, 20 + flags, 900},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t->computeSize(c.w, c.h), Point(c.width, c.height)) << c.w << "x" << c.h;
    t->setVisibleRows(4, true);
    // Four visible rows add three lines to the smallest height, as the first row is already
    // counted in it.
    EXPECT_EQ(t->computeSize(0, 0).y, header + 3 * line + 2 + 3 * line);
    t->setFilterBarVisible(true);
    IWindow* bar = t->getChild(nullptr);
    EXPECT_EQ(t->computeSize(0, 0).y, bar->computeSize(-1, -1).y + header + 3 * line + 2 + 3 * line);
    EXPECT_GE(t->computeSize(0, 0).x, bar->computeSize(-1, -1).x);
}

TEST(TableWindow, AHigherDpiRescalesLinesAndColumns)
{
    Shown s(100);
    unsigned int before = getDPI();
    uint32_t width = s.table->model().column(4)->scaledWidth;
    // The frame grows by the same factor as the DPI from 96 to 144: 400 by 300 becomes 600 by 450.
    RECT suggested = {30, 30, 630, 480};
    SendMessageA(s.frame->getHandle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    pumpPending();
    ASSERT_GT(getDPI(), before);
    EXPECT_GT(s.table->model().column(4)->scaledWidth, width);
    // The width is scaled from the unscaled 60, giving 90 at 144 DPI, not from the previously
    // scaled value, so repeated changes gather no rounding error.
    EXPECT_EQ(s.table->model().column(4)->scaledWidth, static_cast<uint32_t>(scaleToDPI(60)));
    expectPlacement(s);
    RECT back = {30, 30, 430, 330};
    SendMessageA(s.frame->getHandle(), WM_DPICHANGED, MAKEWPARAM(before, before), reinterpret_cast<LPARAM>(&back));
    pumpPending();
    expectPlacement(s);
}

TEST(TableWindow, TheTableAnswersItsTypeIdAndListensOnlyWhileShown)
{
    Shown s(5);
    // cast() returns a void pointer, so it must hold the address of the ITable part itself; the
    // inner cast makes sure that this address is compared.
    EXPECT_EQ(s.table->cast(TYPE_ID_TABLE), static_cast<void*>(static_cast<ITable*>(s.table)));
    EXPECT_EQ(s.source->listenerCount(), 1u);
    s.source->add(7, FakeRecord(2));
    EXPECT_EQ(s.table->model().rowCount(), 6u);
    s.frame->setVisible(false);
    EXPECT_EQ(s.source->listenerCount(), 0u);
    // Pausing while hidden must survive the next showing: the table listens when it is both
    // visible and not paused, and either change can complete the pair.
    s.table->setPaused(true);
    s.frame->setVisible(true);
    EXPECT_EQ(s.source->listenerCount(), 0u);
    s.table->setPaused(false);
    EXPECT_EQ(s.source->listenerCount(), 1u);
}

} // namespace
