// The form pane: label columns, shared labels, nested forms, long forms and
// scrolling by shown rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kwt/gdi/dpi.h"
#include "kwt/panes/field_pane.h"
#include "kwt/widget/label.h"
#include "kwt/widget/text_measure.h"
#include "kwt/widget/scroll_bar.h"
#include "tests/kwt_panes/test_child.h"

namespace {

// Builds form panes from stub children of known sizes and checks the sizes the panes answer and
// the rectangles they hand out. The usual path is to insert rows, set the pane's bounds and read
// the children's bounds back, with zero or round insets so that positions are plain sums. The DPI
// outlives the test that sets it, so it has to be put back. In the scrolling tests the bar's
// position is the index of the first row shown.
TestChild* fixed(int w, int h) { return new TestChild(Point(w, h), Point(w, h), Point(w, h)); }
// The width may grow to 1000, more than any pane here is wide, so a value takes all the width its
// row offers.
TestChild* value(int minW, int prefW, int h) { return new TestChild(Point(minW, h), Point(prefW, h), Point(1000, h)); }
int gapOf() { return getEMSize(0.3f); }

// The cast is unchecked, so pass only panes made with createFieldPane(true).
ScrollBar* scrollBarOf(IFieldPane* pane)
{
    // The scroll bar is the first child of a scrollable form.
    return static_cast<ScrollBar*>(pane->getChild(nullptr));
}

} // namespace

TEST(FieldPane, WithoutRowsAnswersNothingEvenWhenExpanding)
{
    Reference<IFieldPane> pane(createFieldPane(false));
    pane->setExpand(true);
    EXPECT_EQ(pane->computeSize(200, 100), Point(0, 0));
    EXPECT_EQ(pane->cast(103), static_cast<void*>(pane.get()));
    // The void pointers compare as addresses, so each must come from a pointer of the interface
    // asked for: the bases of one object can lie at different addresses.
    EXPECT_EQ(pane->cast(109), static_cast<void*>(static_cast<IFieldTable*>(pane.get())));
}

// The column is as wide as the widest label, 50. With the left inset of 10 it ends at 60, and the
// 30 wide label is pushed right to start at 30.
TEST(FieldPane, LabelsAreRightAlignedInOneColumnOnTheRowBaseline)
{
    int g = gapOf();
    ASSERT_GT(g, 0);
    Reference<IFieldPane> pane(createFieldPane(false));
    pane->setInsets(Insets(10, 10, 10, 10));
    TestChild* l1 = fixed(30, 12);
    TestChild* l2 = fixed(50, 12);
    TestChild* v1 = value(40, 100, 14);
    TestChild* v2 = value(40, 100, 14);
    pane->insertRowAfter(l1, v1, nullptr, nullptr);
    pane->insertRowAfter(l2, v2, nullptr, nullptr);
    EXPECT_EQ(pane->minimumColumnWidth(), 60u);
    pane->setExpand(false);
    EXPECT_EQ(pane->computeSize(-1, -1), Point(50 + g + 100 + 20, 28 + g + 20));
    // Values end at 300 - 10 = 290. A 12 high label in a 14 high row moves down 2, so its bottom
    // meets the value's at 24.
    pane->setBounds(nullptr, Rect(0, 0, 300, 200), 0);
    EXPECT_EQ(l1->getBounds(), Rect(30, 12, 60, 24));
    EXPECT_EQ(l2->getBounds(), Rect(10, 12 + 14 + g, 60, 24 + 14 + g));
    EXPECT_EQ(v1->getBounds(), Rect(60 + g, 10, 290, 24));
    EXPECT_EQ(v2->getBounds(), Rect(60 + g, 24 + g, 290, 38 + g));
}

TEST(FieldPane, ExtraWindowFollowsTheValue)
{
    int g = gapOf();
    Reference<IFieldPane> pane(createFieldPane(false));
    pane->setInsets(Insets(0, 0, 0, 0));
    TestChild* l = fixed(20, 10);
    TestChild* v = value(10, 50, 10);
    TestChild* e = fixed(16, 10);
    pane->insertRowAfter(l, v, e, nullptr);
    pane->computeSize(-1, -1);
    pane->setBounds(nullptr, Rect(0, 0, 200, 50), 0);
    int valueX = 20 + g;
    // The value gets what the label, the extra window and one gap for each leave over. Half a gap
    // goes before the extra window, and the rest of that gap stays free at the right edge.
    int offer = 200 - 20 - g - (16 + g);
    EXPECT_EQ(v->getBounds(), Rect(valueX, 0, valueX + offer, 10));
    EXPECT_EQ(e->getBounds(), Rect(valueX + offer + g / 2, 0, valueX + offer + g / 2 + 16, 10));
}

TEST(FieldPane, SharedLabelStandsOnTheFirstShownRowOfItsGroup)
{
    Reference<IFieldPane> pane(createFieldPane(false));
    pane->setInsets(Insets(0, 0, 0, 0));
    TestChild* l = fixed(30, 12);
    TestChild* v1 = value(40, 100, 12);
    TestChild* v2 = value(40, 100, 12);
    pane->insertRowAfter(l, v1, nullptr, nullptr);
    pane->insertRowAfter(sharedFieldLabel(), v2, nullptr, nullptr);
    pane->setBounds(nullptr, Rect(0, 0, 300, 200), 0);
    EXPECT_EQ(l->getBounds().top, v1->getBounds().top);
    EXPECT_GT(v2->getBounds().top, v1->getBounds().top);
    v1->setVisible(false);
    // The pass empties the hidden value's rectangle and moves the label to v2, now the first shown
    // row.
    pane->layout();
    EXPECT_EQ(v1->getBounds(), Rect(0, 0, 0, 0));
    EXPECT_EQ(l->getBounds().top, v2->getBounds().top);
    EXPECT_EQ(l->getBounds().right, 30);
}

TEST(FieldPane, NestedFormLinesUpItsLabelsWithTheOuterForm)
{
    int g = gapOf();
    Reference<IFieldPane> outer(createFieldPane(false));
    outer->setInsets(Insets(10, 10, 10, 10));
    TestChild* outerLabel = fixed(50, 12);
    TestChild* outerValue = value(40, 100, 12);
    outer->insertRowAfter(outerLabel, outerValue, nullptr, nullptr);
    IFieldPane* inner = createFieldPane(false);
    inner->setInsets(Insets(0, 0, 0, 0));
    TestChild* innerLabel = fixed(20, 12);
    TestChild* innerValue = value(40, 100, 12);
    inner->insertRowAfter(innerLabel, innerValue, nullptr, nullptr);
    outer->insertFullRowAfter(inner, nullptr);
    EXPECT_EQ(outer->minimumColumnWidth(), 60u);
    inner->setInsets(Insets(0, 0, 0, 0));
    // The outer column ends at 10 + 50 = 60, and the nested form's 20 wide label has to end there
    // too. Bounds of both levels are in one coordinate system and compare directly.
    outer->setBounds(nullptr, Rect(0, 0, 300, 200), 0);
    EXPECT_EQ(innerLabel->getBounds().right, outerLabel->getBounds().right);
    EXPECT_EQ(innerValue->getBounds().left, outerValue->getBounds().left);
    EXPECT_EQ(outerValue->getBounds().left, 60 + g);
}

TEST(FieldPane, ColumnWidthIsImposedUntilTheDpiChanges)
{
    int g = gapOf();
    Reference<IFieldPane> pane(createFieldPane(false));
    pane->setInsets(Insets(0, 0, 0, 0));
    TestChild* v = value(40, 100, 12);
    pane->insertRowAfter(fixed(30, 12), v, nullptr, nullptr);
    pane->setColumnWidth(100);
    pane->setBounds(nullptr, Rect(0, 0, 300, 200), 0);
    EXPECT_EQ(v->getBounds().left, 100 + g);
    // This drops the imposed 100, so the next pass goes by the 30 wide label again.
    pane->dpiChanged();
    pane->layout();
    EXPECT_EQ(v->getBounds().left, 30 + g);
}

// A form laid out at 96 DPI and again at 144: the label column holds the
// widest label as measured at 144 and each label shows its whole text,
// whether the windows were told of the change or missed the notice.
TEST(FieldPane, LabelColumnFollowsTheDpi)
{
    // The destructor runs however the test function is left, so later tests get 96 DPI.
    struct RestoreDpi {
        ~RestoreDpi() { setDPI(96, 96); }
    } restore;
    const char* const texts[] = {"Name", "Kind", "Rate limit in bursts"};
    for (bool notified : {true, false}) {
        setDPI(96, 96);
        Reference<IFieldPane> pane(createFieldPane(false));
        pane->setInsets(Insets(0, 0, 0, 0));
        std::vector<Label*> labels;
        std::vector<TestChild*> values;
        for (const char* t : texts) {
            labels.push_back(createLabel(t, false));
            values.push_back(value(40, 100, 12));
            pane->insertRowAfter(labels.back(), values.back(), nullptr, nullptr);
        }
        pane->setBounds(nullptr, Rect(0, 0, 600, 300), 0);
        const int narrow = labels[2]->getBounds().width();
        setDPI(144, 144);
        // In the second round no notice is sent, and the new bounds alone must lead to a fresh
        // measurement.
        if (notified)
            pane->doDpiChange();
        // One pixel wider than before, so that this is a real change of size and not the same
        // rectangle again.
        pane->setBounds(nullptr, Rect(0, 0, 601, 300), 0);
        int widest = 0;
        for (Label* l : labels)
            widest = std::max(widest, measureText(l, l->getFullText()).x);
        EXPECT_GT(widest, narrow) << "the text grows with the DPI";
        // With zero insets this is the right edge of the label column. The gap is asked for again
        // because the DPI has changed.
        const int column = values[0]->getBounds().left - gapOf();
        EXPECT_GE(column, widest) << (notified ? "told of the change" : "not told");
        for (Label* l : labels) {
            EXPECT_GE(l->getBounds().width(), measureText(l, l->getFullText()).x) << l->getFullText().c_str();
            EXPECT_EQ(std::string(l->getFullText().c_str()), std::string(l->getText().c_str()))
                << "shown whole, not shortened";
            EXPECT_LE(l->getBounds().right, column);
        }
    }
}

TEST(FieldPane, LongFormsAskForHalfTheirRows)
{
    int g = gapOf();
    for (int n : {30, 40}) {
        Reference<IFieldPane> pane(createFieldPane(false));
        pane->setInsets(Insets(0, 0, 0, 0));
        pane->setExpand(false);
        for (int i = 0; i < n; ++i)
            pane->insertRowAfter(nullptr, value(10, 20, 10), nullptr, nullptr);
        // Thirty rows count in full, forty count as twenty. The last row has no gap below it,
        // hence the final - g, and with no labels the width is the preferred 20 alone.
        int counted = n > 30 ? n / 2 : n;
        EXPECT_EQ(pane->computeSize(-1, -1), Point(20, counted * (10 + g) - g)) << n;
    }
}

TEST(FieldPane, RowsAreInsertedRemovedAndKeptInTabOrder)
{
    Reference<IFieldPane> pane(createFieldPane(false));
    TestChild* v1 = value(10, 10, 10);
    TestChild* v0 = value(10, 10, 10);
    TestChild* v2 = value(10, 10, 10);
    TestChild* e2 = fixed(5, 5);
    pane->insertRowAfter(fixed(5, 5), v1, nullptr, nullptr);
    pane->insertRowBefore(fixed(5, 5), v0, nullptr, v1);
    EXPECT_EQ(pane->getValueAbove(v1), v0);
    EXPECT_EQ(pane->getValueAbove(v0), nullptr);
    // The rows now read v0, v2, v1, and e2 comes straight after its value in the z-order.
    pane->insertRowAfter(nullptr, v2, e2, v0);
    EXPECT_EQ(pane->getValueAbove(v1), v2);
    EXPECT_EQ(pane->getValueAbove(v2), v0);
    EXPECT_LT(v0->getZOrder(), v2->getZOrder());
    EXPECT_LT(v2->getZOrder(), e2->getZOrder());
    EXPECT_LT(e2->getZOrder(), v1->getZOrder());
    // The test's own reference keeps v2 alive after the pane lets go of it.
    v2->addRef();
    pane->remove(v2);
    EXPECT_EQ(pane->getValueAbove(v1), nullptr); // the row keeps its extra
    // With its last window gone the row goes too, and v0 is next above v1.
    pane->remove(e2);
    EXPECT_EQ(pane->getValueAbove(v1), v0);
    v2->release();
}

TEST(FieldPane, ScrollsByShownRows)
{
    int g = gapOf();
    Reference<IFieldPane> pane(createFieldPane(true));
    pane->setInsets(Insets(0, 0, 0, 0));
    std::vector<TestChild*> values;
    for (int i = 0; i < 12; ++i) {
        values.push_back(value(10, 20, 10));
        pane->insertRowAfter(nullptr, values.back(), nullptr, nullptr);
    }
    ScrollBar* bar = scrollBarOf(pane);
    int rowStep = 10 + g;
    // Four rows and the gaps between them fit. A fifth would end at 4 * rowStep + 10, five pixels
    // too low, so the first row shown can be 0 to 12 - 4 = 8.
    pane->setBounds(nullptr, Rect(0, 0, 200, 4 * rowStep + 5), 0);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->getPosition(), 0);
    EXPECT_EQ(bar->getPage(), 4);
    EXPECT_EQ(bar->getMaximum(), 11);
    EXPECT_FALSE(values[3]->getBounds().isEmpty());
    EXPECT_TRUE(values[4]->getBounds().isEmpty());
    EXPECT_LT(values[0]->getBounds().right, bar->getBounds().left);

    struct Step {
        // -1 marks a wheel step; 0 would not do, since SB_LINEUP is 0.
        int code;
        int wheel;
        int position;
    };
    // Page steps are 5 rows, a wheel notch one row; partial notches add up.
    const Step steps[] = {{SB_PAGEDOWN, 0, 5}, {SB_PAGEDOWN, 0, 8}, {SB_PAGEDOWN, 0, 8}, {-1, 120, 7},
                          {-1, 60, 7},         {-1, 60, 6},         {-1, -120, 7},       {SB_LINEDOWN, 0, 8},
                          {SB_TOP, 0, 0},      {SB_LINEUP, 0, 0},   {SB_BOTTOM, 0, 8},   {SB_PAGEUP, 0, 3}};
    for (const Step& s : steps) {
        if (s.code >= 0)
            bar->fire(s.code, 0);
        else
            pane->onMouseWheel(0, Point(5, 5), s.wheel);
        EXPECT_EQ(bar->getPosition(), s.position) << s.code << " " << s.wheel;
        EXPECT_EQ(values[s.position]->getBounds().top, 0);
        EXPECT_TRUE(values[s.position + 3]->getBounds().bottom <= 4 * rowStep + 5);
        if (s.position > 0) {
            EXPECT_TRUE(values[s.position - 1]->getBounds().isEmpty());
        }
    }
    bar->fire(SB_THUMBTRACK, 6);
    EXPECT_EQ(bar->getPosition(), 6);
    EXPECT_EQ(values[6]->getBounds().top, 0);

    // Growing taller than all rows hides the bar and starts at the top.
    pane->setBounds(nullptr, Rect(0, 0, 200, 12 * rowStep + 5), 0);
    // Position 6 would leave the first rows unseen in a pane with room for all twelve, so it goes
    // back to 0.
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->getPosition(), 0);
    EXPECT_EQ(values[0]->getBounds().top, 0);
    EXPECT_EQ(values[11]->getBounds().top, 11 * rowStep);
    // The width the bar gave back is used from the next pass on.
    pane->layout();
    EXPECT_EQ(values[0]->getBounds().right, 200);
}

TEST(FieldPane, FocusOnAScrolledOutValueBringsItIntoView)
{
    int g = gapOf();
    Reference<IFieldPane> pane(createFieldPane(true));
    pane->setInsets(Insets(0, 0, 0, 0));
    std::vector<TestChild*> values;
    for (int i = 0; i < 12; ++i) {
        values.push_back(value(10, 20, 10));
        pane->insertRowAfter(nullptr, values.back(), nullptr, nullptr);
    }
    ScrollBar* bar = scrollBarOf(pane);
    pane->setBounds(nullptr, Rect(0, 0, 200, 4 * (10 + g) + 5), 0);
    pane->onChildFocus(values[10]);
    // Rows 0 to 3 were shown. The pane scrolls just far enough to make row 10 the last of four, 10
    // - 3 = 7.
    EXPECT_EQ(bar->getPosition(), 7);
    EXPECT_EQ(values[10]->getBounds().top, 3 * (10 + g));
    pane->onChildFocus(values[2]);
    EXPECT_EQ(bar->getPosition(), 2);
    EXPECT_EQ(values[2]->getBounds().top, 0);
    pane->onChildFocus(values[3]); // already shown: nothing moves
    EXPECT_EQ(bar->getPosition(), 2);
}

TEST(FieldPane, ScrollingFormAsksForAtLeastItsFirstFourRows)
{
    int g = gapOf();
    Reference<IFieldPane> pane(createFieldPane(true));
    pane->setInsets(Insets(0, 0, 0, 0));
    pane->setExpand(false);
    for (int i = 0; i < 12; ++i)
        pane->insertRowAfter(nullptr, value(10, 20, 10), nullptr, nullptr);
    // At a gap of 4, four rows need 4 * 14 - 4 = 52, and the pane asks for that although only 30
    // is offered. All twelve need 164, so an offer of 200 is not used up.
    EXPECT_EQ(pane->computeSize(-1, 30).y, 4 * (10 + g) - g);
    EXPECT_EQ(pane->computeSize(-1, 200).y, 12 * (10 + g) - g);
    EXPECT_EQ(pane->computeSize(-1, -1).y, 12 * (10 + g) - g);
}

// The wheel goes to the innermost pane that scrolls: a pane without a
// scroll bar (a column, a nested form) or one whose rows all fit passes it
// on, so the form around it scrolls under the pointer.
TEST(FieldPane, OnlyAPaneThatScrollsTakesTheWheel)
{
    int rowStep = 10 + gapOf();
    struct Case {
        bool scrollable;
        int rowsShown; // the pane's height in rows
        bool taken;
    };
    // Twelve rows go into each pane. The first has no bar though its rows overflow, the second has
    // room for 20 rows, and the third shows 4 of 12 and can scroll.
    const Case cases[] = {{false, 4, false}, {true, 20, false}, {true, 4, true}};
    for (const Case& c : cases) {
        Reference<IFieldPane> pane(createFieldPane(c.scrollable));
        pane->setInsets(Insets(0, 0, 0, 0));
        std::vector<TestChild*> values;
        for (int i = 0; i < 12; ++i) {
            values.push_back(value(10, 20, 10));
            pane->insertRowAfter(nullptr, values.back(), nullptr, nullptr);
        }
        pane->setBounds(nullptr, Rect(0, 0, 200, c.rowsShown * rowStep + 5), 0);
        EXPECT_EQ(c.taken, pane->onMouseWheel(0, Point(5, 5), -120)) << c.scrollable << " " << c.rowsShown;
        // Taken, a notch down shows the second row first.
        EXPECT_EQ(c.taken, values[0]->getBounds().isEmpty()) << c.scrollable << " " << c.rowsShown;
    }
}
