// Check-box views and the number-bar view: what the user can toggle, the
// colours that show the state, what a store writes, and the bar's history.
#include <gtest/gtest.h>

#include <string>

#include "kwt/panes/field_pane.h"
#include "kwt/view/bool_edit_view.h"
#include "kwt/view/bool_view.h"
#include "gen/form/add_view_to_pane.h"
#include "kwt/view/num_bar_view.h"
#include "kwt/view/tristate_view.h"
#include "kwt/widget/check_box.h"
#include "kwt/widget/number_bar.h"
#include "tests/kwt_widget/widget_board.h"
#include "tests/support/gui_pump.h"
#include "tests/views/view_fixture.h"
#include "views/number_convertors.h"

namespace {

const Color BLUE(0, 0, 255);

class CountingListener : public EventListener {
public:
    void onEvent(IEvent*) override { ++told; }
    int told = 0;
};

class BoolViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        board = showBoard();
        pane = createFieldPane(false);
        place(board.get(), pane, Rect(0, 0, 500, 400));
    }
    void TearDown() override
    {
        clearBoard(board.get());
        pumpPending();
    }
    void add(IView* view)
    {
        addViewToPane(pane, view, string());
        view->load();
        pane->layout();
        pumpPending();
    }
    // Pixels of the colour in the box's text.
    int inColour(CheckBox* box, const Color& c)
    {
        Capture shot(board.get());
        Rect r = box->getBounds();
        Point at = box->toScreen(Point(0, 0));
        Point origin = board->toScreen(Point(0, 0));
        r.moveTo(Point(at.x - origin.x, at.y - origin.y));
        return shot.count(r, c);
    }
    // A click as the user makes it: press and release inside the box, through
    // the board's native window, so that a disabled box never hears it.
    void click(CheckBox* box)
    {
        // A lightweight box takes points in its native parent's coordinates.
        Rect b = box->getClientAreaBounds();
        Point inside(b.left + 3, b.top + b.height() / 2);
        sendMouse(board.get(), WM_LBUTTONDOWN, inside);
        sendMouse(board.get(), WM_LBUTTONUP, inside);
    }

    Reference<Board> board;
    IFieldPane* pane = nullptr;
};

TEST_F(BoolViewsTest, BoolViewShowsTheRecordAndCannotBeToggled)
{
    unsigned char value = 1;
    Reference<BoolView> view(static_cast<BoolView*>(boolView(string("Enabled"), &value)));
    add(view.get());
    CheckBox* box = view->getCheckBox();
    EXPECT_TRUE(box->isChecked());
    click(box);
    EXPECT_TRUE(box->isChecked());
    view->store();
    EXPECT_EQ(1, value);
    value = 0;
    view->load();
    EXPECT_FALSE(box->isChecked());
}

TEST_F(BoolViewsTest, BoolEditViewColoursAndStores)
{
    unsigned char value = 0;
    Reference<BoolEditView> view(static_cast<BoolEditView*>(boolEditView(string("Passive"), &value)));
    add(view.get());
    CheckBox* box = view->getCheckBox();
    EXPECT_EQ(0, inColour(box, BLUE));
    click(box);
    EXPECT_TRUE(view->isModified());
    EXPECT_GT(inColour(box, BLUE), 0);
    // Toggling back keeps the mark of an edit until the next load or store.
    click(box);
    EXPECT_GT(inColour(box, BLUE), 0);
    view->disable();
    EXPECT_EQ(0, inColour(box, BLUE));
    EXPECT_GT(inColour(box, sys(COLOR_GRAYTEXT)), 0);
    // Stored while disabled: the record keeps its value and the box reloads.
    click(box);
    view->store();
    EXPECT_EQ(0, value);
    view->enable();
    click(box);
    EXPECT_GT(inColour(box, BLUE), 0);
    view->store();
    EXPECT_EQ(1, value);
    EXPECT_FALSE(view->isModified());
    EXPECT_EQ(0, inColour(box, BLUE));
}

TEST_F(BoolViewsTest, BoolEditViewLiveValueFollowsTheBoxOnlyWhileHeard)
{
    unsigned char value = 0;
    Reference<BoolEditView> view(static_cast<BoolEditView*>(boolEditView(string("Passive"), &value)));
    add(view.get());
    bool* live = static_cast<bool*>(view->getValue());
    click(view->getCheckBox());
    EXPECT_FALSE(*live);
    Reference<CountingListener> heard(new CountingListener);
    view->addValueListener(heard.get());
    click(view->getCheckBox());
    click(view->getCheckBox());
    EXPECT_TRUE(*live);
    EXPECT_EQ(2, heard->told);
    view->removeValueListener(heard.get());
}

TEST_F(BoolViewsTest, DisabledTristateStoresFalseAndUnchecks)
{
    unsigned char negated = 1;
    Reference<TristateView> view(static_cast<TristateView*>(tristateView(string("Invert"), &negated)));
    add(view.get());
    CheckBox* box = view->getCheckBox();
    EXPECT_TRUE(box->isChecked());
    click(box);
    EXPECT_TRUE(view->isModified());
    click(box);
    view->store();
    EXPECT_EQ(1, negated);
    EXPECT_FALSE(view->isModified());
    view->disable();
    view->store();
    EXPECT_EQ(0, negated);
    EXPECT_FALSE(box->isChecked());
}

TEST_F(BoolViewsTest, NumberBarViewAppendsOneValuePerLoad)
{
    struct Case {
        bool gapWhenEmpty;
        unsigned int stored;
        unsigned int appended;
        const char* text;
    } cases[] = {
        {false, 42, 42, "42"},
        {true, 42, 42, "42"},
        // The no-value number: a gap with the flag, the number without it.
        {true, 0, 0xFFFFFFFFu, nullptr},
        {false, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        unsigned int value = c.stored;
        Reference<NumBarView> view(static_cast<NumBarView*>(
            numBarView(string("Load"), &value, numberConvertor(10, 0, 100, 0, 0), c.gapWhenEmpty, 10, 0, 100,
                       vector<unsigned int>(), vector<string>(), vector<Color>())));
        add(view.get());
        view->load();
        NumberBar* bar = view->getNumberBar();
        ASSERT_EQ(2u, bar->getValues().size());
        EXPECT_EQ(c.appended, bar->getValues()[1]) << c.gapWhenEmpty << " " << c.stored;
        if (c.text) {
            EXPECT_EQ(std::string(c.text), std::string(bar->getText().c_str()));
        }
        clearBoard(board.get());
        pane = createFieldPane(false);
        place(board.get(), pane, Rect(0, 0, 500, 400));
    }
}

} // namespace
