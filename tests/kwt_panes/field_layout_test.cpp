// The form pane's arithmetic, checked as tables of child rectangles: label
// column, baselines, extra windows, shared labels, nested forms and scrolling
// by shown rows.
#include <gtest/gtest.h>

#include <map>

#include "kwt/panes/field_layout.h"
#include "kwt/panes/surrounded_layout.h"
#include "tests/kwt_panes/fake_items.h"

namespace {

typedef std::vector<Rect> Rects;

class FakeForms : public NestedForms {
public:
    std::map<unsigned int, int> columns;          // forms and the label column each needs
    std::map<unsigned int, unsigned int> imposed; // what the pass imposed on each

    int minimumColumnWidth(unsigned int item) override
    {
        auto it = columns.find(item);
        return it == columns.end() ? -1 : it->second;
    }
    void setColumnWidth(unsigned int item, unsigned int width) override { imposed[item] = width; }
};

struct Form {
    FakeItems items;
    FakeForms forms;
    vector<FieldRowItems> rows;
    FieldParams p;

    Form(int gap, Insets insets)
    {
        p.gap = gap;
        p.insets = insets;
        p.columnWidth = 0;
        p.expand = false;
        p.scrollBar = FIELD_NO_ITEM;
        p.extraWidth = 0;
    }
    uint32_t fixed(int w, int h, int baseline = -1)
    {
        items.add(Point(w, h), Point(w, h), Point(w, h)).baseline = baseline;
        return items.count() - 1;
    }
    uint32_t value(int least, int preferred, int h, int baseline = -1)
    {
        items.add(Point(least, h), Point(preferred, h), Point(1000, h)).baseline = baseline;
        return items.count() - 1;
    }
    void row(uint32_t label, uint32_t value, uint32_t extra = FIELD_NO_ITEM, bool shared = false)
    {
        FieldRowItems r = {label, value, extra, shared};
        rows.add(r);
    }
    void fullRow(uint32_t window) { row(FIELD_NO_ITEM, FIELD_NO_ITEM, window); }
    Point size(int w, int h) { return fieldComputeSize(items, forms, rows, p, w, h); }
    FieldScroll layout(const Rect& area, int position = 0, bool fromScroll = false)
    {
        return fieldLayout(items, forms, rows, p, area, position, fromScroll);
    }
    Rect at(uint32_t i) const { return items.children[i].bounds; }
};

const Rect HIDDEN(0, 0, 0, 0);

} // namespace

TEST(FieldLayout, LabelsStandRightAlignedInOneColumnOnTheRowBaseline)
{
    Form f(4, Insets(10, 10, 10, 10));
    uint32_t a = f.fixed(30, 12, 9);
    uint32_t v1 = f.value(40, 100, 14, 11);
    uint32_t b = f.fixed(50, 12, 9);
    uint32_t v2 = f.value(40, 100, 14, 11);
    f.row(a, v1);
    f.row(b, v2);
    EXPECT_EQ(fieldMinimumColumnWidth(f.items, f.forms, f.rows, f.p), 60u);
    EXPECT_EQ(fieldBaseline(f.items, f.rows, 14), 11);

    struct {
        int w, h;
        bool expand;
        Point expected;
    } const sizes[] = {
        {-1, -1, false, Point(50 + 4 + 100 + 20, 14 + 4 + 14 + 20)},
        {0, 0, false, Point(50 + 4 + 40 + 20, 52)},
        {300, 100, false, Point(300, 52)}, // the values take the width on offer
        {300, 100, true, Point(300, 100)},
        {100, 30, true, Point(114, 52)}, // never below the minimum
    };
    for (const auto& s : sizes) {
        f.p.expand = s.expand;
        EXPECT_EQ(f.size(s.w, s.h), s.expected) << s.w << "x" << s.h << " expand " << s.expand;
    }

    FieldScroll scroll = f.layout(Rect(0, 0, 300, 200));
    EXPECT_EQ(f.items.rects(),
              (Rects{Rect(30, 12, 60, 24), Rect(64, 10, 290, 24), Rect(10, 30, 60, 42), Rect(64, 28, 290, 42)}));
    EXPECT_EQ(scroll.shown, 2);
    EXPECT_EQ(scroll.page, 2);
    EXPECT_TRUE(scroll.settled);

    f.p.columnWidth = 80; // imposed by an enclosing form
    f.layout(Rect(0, 0, 300, 200));
    EXPECT_EQ(f.at(a), Rect(60, 12, 90, 24));
    EXPECT_EQ(f.at(v1), Rect(94, 10, 290, 24));
}

TEST(FieldLayout, ExtraWindowsFollowTheValueAtTheWidestExtrasMinimum)
{
    Form f(4, Insets());
    uint32_t l = f.fixed(20, 10);
    uint32_t v = f.value(10, 50, 10);
    uint32_t e = f.fixed(16, 10);
    uint32_t w = f.value(10, 30, 10);
    uint32_t x = f.items.count();
    f.items.add(Point(8, 10), Point(24, 10), Point(24, 10));
    f.row(l, v, e);
    f.row(FIELD_NO_ITEM, w, x);

    // The extra column is as wide as the widest extra's minimum, half a gap
    // after the value.
    EXPECT_EQ(f.size(-1, -1), Point(20 + 4 + 50 + 16 + 2, 24));
    EXPECT_EQ(f.p.extraWidth, 16u);
    f.layout(Rect(0, 0, 200, 50));
    EXPECT_EQ(f.items.rects(), (Rects{Rect(0, 0, 20, 10), Rect(24, 0, 180, 10), Rect(182, 0, 198, 10),
                                      Rect(24, 14, 180, 24), Rect(182, 14, 198, 24)}));
}

TEST(FieldLayout, SharedLabelStandsOnTheFirstShownRowOfItsGroup)
{
    Form f(4, Insets());
    uint32_t l = f.fixed(30, 12);
    uint32_t v1 = f.value(40, 100, 12);
    uint32_t v2 = f.value(40, 100, 12);
    f.row(l, v1);
    f.row(FIELD_NO_ITEM, v2, FIELD_NO_ITEM, true);

    f.layout(Rect(0, 0, 300, 200));
    EXPECT_EQ(f.items.rects(), (Rects{Rect(0, 0, 30, 12), Rect(34, 0, 300, 12), Rect(34, 16, 300, 28)}));

    f.items.children[v1].visible = false;
    FieldScroll scroll = f.layout(Rect(0, 0, 300, 200));
    EXPECT_EQ(f.items.rects(), (Rects{Rect(0, 0, 30, 12), HIDDEN, Rect(34, 0, 300, 12)}));
    EXPECT_EQ(scroll.shown, 1);
    // The hidden row takes no height in the size either.
    EXPECT_EQ(f.size(-1, -1), Point(30 + 4 + 100, 12));
}

TEST(FieldLayout, NestedFormsShareTheLabelColumn)
{
    Form f(4, Insets(5, 0, 0, 0));
    uint32_t l = f.fixed(30, 10);
    uint32_t v = f.value(40, 100, 10);
    uint32_t nested = f.items.count();
    f.items.add(Point(100, 20), Point(150, 20), Point(1000, 20));
    uint32_t plain = f.items.count();
    f.items.add(Point(60, 8), Point(60, 8), Point(60, 8));
    f.forms.columns[nested] = 45;
    f.row(l, v);
    f.fullRow(nested);
    f.fullRow(plain);

    EXPECT_EQ(fieldMinimumColumnWidth(f.items, f.forms, f.rows, f.p), 5u + 45u);
    // The nested form's own width outgrows label and value.
    EXPECT_EQ(f.size(-1, -1), Point(5 + 150, 10 + 4 + 20 + 4 + 8));
    EXPECT_EQ(f.forms.imposed[nested], 45u);

    f.forms.imposed.clear();
    f.layout(Rect(0, 0, 200, 100));
    EXPECT_EQ(f.forms.imposed[nested], 45u);
    // Full rows start at the inset and grow up to the inner width.
    EXPECT_EQ(f.items.rects(),
              (Rects{Rect(20, 0, 50, 10), Rect(54, 0, 200, 10), Rect(5, 14, 200, 34), Rect(5, 38, 65, 46)}));

    // A nested form that stops being shown no longer widens the column.
    f.items.children[nested].visible = false;
    EXPECT_EQ(fieldMinimumColumnWidth(f.items, f.forms, f.rows, f.p), 5u + 30u);
}

TEST(FieldLayout, LastFullRowIsCutToTheRoomLeft)
{
    Form f(2, Insets());
    uint32_t v = f.value(10, 20, 10);
    uint32_t tall = f.items.count();
    f.items.add(Point(50, 5), Point(50, 40), Point(80, 300));
    f.row(FIELD_NO_ITEM, v);
    f.fullRow(tall);
    f.layout(Rect(0, 0, 60, 30));
    EXPECT_EQ(f.items.rects(), (Rects{Rect(0, 0, 60, 10), Rect(0, 12, 60, 30)}));
}

TEST(FieldLayout, ScrollsByShownRows)
{
    struct {
        bool barShown;
        int position;
        bool fromScroll;
        int first, page;
        bool settled;
        Rects values;
    } const cases[] = {
        {true,
         0,
         false,
         0,
         3,
         true,
         {Rect(0, 0, 90, 10), Rect(0, 12, 90, 22), Rect(0, 24, 90, 34), HIDDEN, HIDDEN, HIDDEN}},
        {true,
         3,
         true,
         3,
         3,
         true,
         {HIDDEN, HIDDEN, HIDDEN, Rect(0, 0, 90, 10), Rect(0, 12, 90, 22), Rect(0, 24, 90, 34)}},
        // Room below the last row pulls rows above the position back in,
        // unless the position came from the scroll bar itself.
        {true, 5, false, 3, 1, false, {HIDDEN, HIDDEN, HIDDEN, HIDDEN, HIDDEN, Rect(0, 0, 90, 10)}},
        {true, 5, true, 5, 1, true, {HIDDEN, HIDDEN, HIDDEN, HIDDEN, HIDDEN, Rect(0, 0, 90, 10)}},
        // A hidden bar leaves the position alone and the width to the rows.
        {false,
         4,
         false,
         0,
         3,
         true,
         {Rect(0, 0, 100, 10), Rect(0, 12, 100, 22), Rect(0, 24, 100, 34), HIDDEN, HIDDEN, HIDDEN}},
    };
    for (const auto& c : cases) {
        Form f(2, Insets());
        std::vector<uint32_t> values;
        for (int i = 0; i < 6; ++i) {
            values.push_back(f.value(10, 20, 10));
            f.row(FIELD_NO_ITEM, values.back());
        }
        f.p.scrollBar = f.items.count();
        f.items.add(Point(8, 10), Point(8, 50), Point(8, 1000)).visible = c.barShown;
        FieldScroll scroll = f.layout(Rect(0, 0, 100, 39), c.position, c.fromScroll);
        SCOPED_TRACE(::testing::Message() << "position " << c.position << " fromScroll " << c.fromScroll);
        EXPECT_EQ(scroll.first, c.first);
        EXPECT_EQ(scroll.shown, 6);
        EXPECT_EQ(scroll.page, c.page);
        EXPECT_EQ(scroll.settled, c.settled);
        Rects placed;
        for (uint32_t v : values)
            placed.push_back(f.at(v));
        EXPECT_EQ(placed, c.values);
        EXPECT_EQ(f.at(f.p.scrollBar), c.barShown ? Rect(92, 0, 100, 39) : Rect(-1, -1, -1, -1));
    }
}

TEST(FieldLayout, SizeOfLongAndScrollingForms)
{
    struct {
        int rows;
        bool scrollable;
        int h;
        Point expected;
    } const cases[] = {
        {12, false, -1, Point(20, 12 * 12 - 2)},
        {30, false, -1, Point(20, 30 * 12 - 2)},
        {40, false, -1, Point(20, 20 * 12 - 2)}, // long forms ask for half their rows
        {12, true, -1, Point(20 + 8 + 2, 12 * 12 - 2)},
        {12, true, 200, Point(30, 12 * 12 - 2)},
        {12, true, 30, Point(30, 4 * 12 - 2)}, // at least the first four rows
        {12, true, 100, Point(30, 100)},
    };
    for (const auto& c : cases) {
        Form f(2, Insets());
        for (int i = 0; i < c.rows; ++i)
            f.row(FIELD_NO_ITEM, f.value(10, 20, 10));
        if (c.scrollable) {
            f.p.scrollBar = f.items.count();
            f.items.add(Point(8, 10), Point(8, 50), Point(8, 1000)).visible = false;
        }
        EXPECT_EQ(f.size(-1, c.h), c.expected) << c.rows << " rows, scrollable " << c.scrollable << ", h " << c.h;
    }
    Form none(2, Insets(3, 3, 3, 3));
    none.p.expand = true;
    EXPECT_EQ(none.size(200, 100), Point(0, 0));
}

// A scrolling form as the one child of its window, placed by the border
// layout: in the centre it gets the window's whole area and shows every row
// that fits; as the top band it gets its least height, its first four rows,
// however tall the window is.
TEST(FieldLayout, AScrollingFormInTheCentreOfItsWindowShowsEveryRowThatFits)
{
    struct FormAsChild : LayoutItems {
        explicit FormAsChild(Form& f) : form(f) {}
        unsigned int count() override { return 1; }
        bool isVisible(unsigned int) override { return true; }
        Point computeSize(unsigned int, int w, int h) override { return form.size(w, h); }
        int getBaseline(unsigned int, int) override { return 0; }
        void setBounds(unsigned int, const Rect& r) override { bounds = r; }
        void setVisible(unsigned int, bool) override {}
        Form& form;
        Rect bounds;
    };
    const int rows = 20, step = 12; // rows of 10 pixels and a gap of 2
    const Rect window(0, 0, 300, 200);
    struct Case {
        bool centre;
        int shown;
    };
    for (const Case& c : {Case{true, (window.height() + 2) / step}, Case{false, 4}}) {
        Form f(2, Insets(0, 0, 0, 0));
        f.p.expand = true;
        f.p.scrollBar = f.items.count();
        f.items.add(Point(8, 0), Point(8, 0), Point(8, 10000));
        for (int i = 0; i < rows; ++i)
            f.row(FIELD_NO_ITEM, f.value(10, 50, 10));
        FormAsChild child(f);
        SurroundedParams p = {-1, -1, -1, -1, -1, Insets(0, 0, 0, 0), 0, 0};
        (c.centre ? p.center : p.top) = 0;
        surroundedLayout(child, p, window);
        EXPECT_EQ(window.width(), child.bounds.width()) << c.centre;
        f.layout(child.bounds);
        int placed = 0;
        for (uint32_t r = 0; r < f.rows.size(); ++r)
            placed += f.at(f.rows[r].value).isEmpty() ? 0 : 1;
        EXPECT_EQ(c.shown, placed) << c.centre;
    }
}
