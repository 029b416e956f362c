// Check boxes, radio bands and compact buttons under real input: keys
// through SendInput (so that repeats and Ctrl are the system's own), mouse
// presses and moves through the window, and the box images read back.
#include <gtest/gtest.h>

#include "kwt/app/program_instance.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/icon.h"
#include "kwt/panes/field_pane.h"
#include "kwt/widget/check_box.h"
#include "kwt/widget/compact_buttons.h"
#include "kwt/widget/scroll_bar.h"
#include "kwt/widget/widget_event.h"
#include "tests/kwt_widget/widget_board.h"

namespace {

// Drives check boxes, radio buttons and compact buttons on a shown board window and checks their
// state, their events and their pixels. Keys go in as system input and reach the widget that has
// the focus, while mouse messages are posted straight to the board. Both helpers pump messages
// before they return, so the checks after them see the result. Recorder listeners collect the
// events, and boxInside() reads the drawn state. A test that injects a key press also has to
// inject its release, because the system's key state outlives the test.
void key(WORD vk, bool up)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
    // Injected input passes through the system's input queue and may arrive after SendInput
    // returns, so this pumps for a while instead of emptying the queue once.
    pumpFor(30);
}

// p is in the board's client coordinates. keys carries the button state a real message would have:
// MK_LBUTTON for a press or a drag, 0 for a release. The real pointer does not move.
void post(Board* board, unsigned int message, const Point& p, WPARAM keys)
{
    PostMessageA(board->getHandle(), message, keys, MAKELPARAM(p.x, p.y));
    pumpPending();
}

// The colour inside the box image of a box placed at r (16-pixel images).
Color boxInside(Board* board, CheckBox* box)
{
    const Rect c = box->getClientAreaBounds();
    const int top = c.top + getEMSize(0.1f) + 2;
    const int height = c.height() - 2 * (getEMSize(0.1f) + 2);
    // The image is centred on a width of 13, not 16, so it starts left of the client area: at 16
    // pixels (13 - 16) / 2 is -1, as integer division drops the fraction.
    const int x = c.left + (scaleToDPI(13) - scaleToDPI(16)) / 2;
    const int y = top + (height - scaleToDPI(16)) / 2;
    Capture shot(board);
    // The point (4, 12) of the image lies inside the frame but clear of the check mark, so a
    // checked box still reads as its background colour here.
    return shot.at(x + scaleToDPI(4), y + scaleToDPI(12));
}

// Gives each test a fresh board with one unchecked box at (20, 20) that already has the focus, so
// key() reaches it at once. The listener is added before any input, which lets the tests count
// events from 0.
struct CheckFixture : testing::Test {
    void SetUp() override
    {
        board = showBoard();
        box = createCheckBox(string("Enabled"));
        place(board, box, Rect(Point(20, 20), box->computeSize(0, 0)));
        changes = new Recorder();
        box->addListener(changes);
        box->requestFocus();
        pumpPending();
    }
    void TearDown() override { clearBoard(board); }
    Reference<Board> board;
    Reference<CheckBox> box;
    Reference<Recorder> changes;
};

// Three presses without a release leave the depth at 1, not 3, so a single release brings it back
// to 0. The box changes on that release, not on the press, and sends one event.
TEST_F(CheckFixture, AHeldSpaceShowsThePressedBoxAndTogglesOnce)
{
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(sys(COLOR_WINDOW), boxInside(board, box));
    key(VK_SPACE, false);
    key(VK_SPACE, false); // the system's repeats
    key(VK_SPACE, false);
    EXPECT_EQ(1u, box->getKeyDepth());
    EXPECT_EQ(sys(COLOR_3DLIGHT), boxInside(board, box));
    EXPECT_FALSE(box->isChecked());
    key(VK_SPACE, true);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(1u, changes->events.size());
    EXPECT_EQ(0u, box->getKeyDepth());
    EXPECT_EQ(sys(COLOR_WINDOW), boxInside(board, box));
}

// Plus sets and minus clears, whatever the state was. The second VK_ADD finds the box already
// checked and still sends an event, so five steps give five events.
TEST_F(CheckFixture, PlusAndMinusSetAndAReleaseNotifiesEvenWithoutAChange)
{
    const struct {
        WORD vk;
        bool checked;
    } steps[] = {{VK_ADD, true}, {VK_ADD, true}, {VK_SUBTRACT, false}, {VK_OEM_MINUS, false}, {VK_OEM_PLUS, true}};
    size_t n = 0;
    for (const auto& s : steps) {
        key(s.vk, false);
        key(s.vk, true);
        EXPECT_EQ(s.checked, box->isChecked()) << s.vk;
        EXPECT_EQ(++n, changes->events.size()) << s.vk;
    }
    WidgetEvent* e = static_cast<WidgetEvent*>(changes->events.back().get());
    // Compared as IWindow pointers, because an object with several bases can have a different
    // address for each of them.
    EXPECT_EQ(static_cast<IWindow*>(box.get()), e->getSource());
}

TEST_F(CheckFixture, NothingHappensWhileCtrlIsHeld)
{
    key(VK_CONTROL, false);
    key(VK_SPACE, false);
    EXPECT_EQ(0u, box->getKeyDepth());
    key(VK_SPACE, true);
    key(VK_ADD, false);
    key(VK_ADD, true);
    // Ctrl is let go only after the other keys are released; left down, it would make the boxes of
    // later tests ignore their keys.
    key(VK_CONTROL, true);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(0u, changes->events.size());
}

// Losing the focus has to clear the depth, as the release will go to another widget. That widget
// then gets a release without a press and must stay at 0 and look unpressed.
TEST_F(CheckFixture, TheKeyDepthNeverUnderflowsAndDropsWithTheFocus)
{
    Reference<CheckBox> other(createCheckBox(string("Other")));
    place(board, other, Rect(Point(20, 60), other->computeSize(0, 0)));
    key(VK_SPACE, false);
    EXPECT_EQ(1u, box->getKeyDepth());
    other->requestFocus();
    pumpPending();
    EXPECT_EQ(0u, box->getKeyDepth());
    key(VK_SPACE, true); // its press went to the first box
    EXPECT_EQ(0u, other->getKeyDepth());
    EXPECT_EQ(sys(COLOR_WINDOW), boxInside(board, other));
}

TEST_F(CheckFixture, AClickTogglesOnlyWhenReleasedInside)
{
    const Rect b = box->getBounds();
    const Point in(b.left + 5, b.top + b.height() / 2);
    post(board, WM_LBUTTONDOWN, in, MK_LBUTTON);
    EXPECT_TRUE(box->isPressed());
    post(board, WM_MOUSEMOVE, Point(300, 300), MK_LBUTTON);
    // The box looks unpressed while the pointer is away, and the look comes back when the drag
    // returns, as the second half shows. Where the button is released decides the toggle, not
    // where it was pressed.
    EXPECT_EQ(sys(COLOR_WINDOW), boxInside(board, box)); // pointer outside: not pressed-looking
    post(board, WM_LBUTTONUP, Point(300, 300), 0);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(0u, changes->events.size());

    post(board, WM_LBUTTONDOWN, in, MK_LBUTTON);
    post(board, WM_MOUSEMOVE, Point(300, 300), MK_LBUTTON);
    post(board, WM_MOUSEMOVE, in, MK_LBUTTON);
    EXPECT_EQ(sys(COLOR_3DLIGHT), boxInside(board, box));
    post(board, WM_LBUTTONUP, in, 0);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(1u, changes->events.size());
}

TEST_F(CheckFixture, ReadOnlyBoxesKeepTheirMarkAndInterfacesAnswer)
{
    box->setChecked(true);
    box->setEditable(false);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(box->hasTabStop());
    // The read-only frame is transparent inside: the face shows through,
    // and the mark stays black although the window is disabled.
    const Rect c = box->getClientAreaBounds();
    Capture shot(board);
    const int y = c.top + getEMSize(0.1f) + 2 + (c.height() - 2 * (getEMSize(0.1f) + 2) - 16) / 2;
    // The offsets below count pixels in an unscaled 16-pixel image, so they hold only at a scale
    // of 1. The -1 is the same (13 - 16) / 2 shift as in boxInside().
    if (scaleToDPI(16) == 16) {
        EXPECT_EQ(sys(COLOR_BTNFACE), shot.at(c.left - 1 + 10, y + 4));
        EXPECT_EQ(sys(COLOR_WINDOWTEXT), shot.at(c.left - 1 + 3, y + 8));
    }
    EXPECT_EQ(static_cast<IWindow*>(box.get()), box->cast(8));
    // cast() hands back an untyped pointer, so the id and the type it is cast to must belong
    // together; the compiler cannot check the pair.
    IBoolValue* value = static_cast<IBoolValue*>(box->cast(213));
    ASSERT_NE(nullptr, value);
    EXPECT_TRUE(*value->getValuePointer());
    EXPECT_NE(nullptr, box->cast(201));
    EXPECT_NE(nullptr, box->cast(6));
    EXPECT_EQ(nullptr, box->cast(107));
}

// side is the space at each edge. If getEMSize(0.1f) were 1 and getEMSize(1.0f) 13, side would be
// 3 and the empty box 13 + 6 = 19 both ways. Text adds its own width to the box's and sets the
// height, and a requested width of 400 replaces the computed one.
TEST(CheckBoxSize, EmptyAndTextBoxes)
{
    const int side = getEMSize(0.1f) + 2;
    Reference<CheckBox> empty(createCheckBox(string()));
    EXPECT_EQ(Point(getEMSize(1.0f) + 2 * side, getEMSize(1.0f) + 2 * side), empty->computeSize(0, 0));
    Reference<CheckBox> named(createCheckBox(string("Passive")));
    const Point t = guiTextSize("Passive");
    EXPECT_EQ(Point(t.x + getEMSize(1.0f) + 2 * side, t.y + 2 * side), named->computeSize(0, 0));
    EXPECT_EQ(Point(400, t.y + 2 * side), named->computeSize(400, 0));
    EXPECT_EQ(t.y + side, named->getBaseline(0));
}

// Moving the selection unchecks the old button and checks the new one but sends one event, whose
// source is the newly selected button. Clicking the selected button again changes and sends
// nothing, unlike a check box, which sends an event on each release.
TEST(RadioBand, SelectsOneAndNotifiesOncePerChange)
{
    Reference<Board> board = showBoard();
    Reference<IRadioBand> band(createRadioBand());
    Reference<Recorder> changes(new Recorder());
    band->addListener(changes);
    Reference<CheckBox> radios[3] = {createRadioButton(string("tcp"), band), createRadioButton(string("udp"), band),
                                     createRadioButton(string("icmp"), band)};
    for (int i = 0; i < 3; ++i)
        place(board, radios[i], Rect(Point(20, 20 + 30 * i), radios[i]->computeSize(0, 0)));
    band->select(radios[0]);
    ASSERT_EQ(1u, changes->events.size());

    const Rect b = radios[1]->getBounds();
    const Point in(b.left + 5, b.top + b.height() / 2);
    post(board, WM_LBUTTONDOWN, in, MK_LBUTTON);
    post(board, WM_LBUTTONUP, in, 0);
    EXPECT_FALSE(radios[0]->isChecked());
    EXPECT_TRUE(radios[1]->isChecked());
    ASSERT_EQ(2u, changes->events.size());
    EXPECT_EQ(static_cast<IWindow*>(radios[1].get()),
              static_cast<WidgetEvent*>(changes->events.back().get())->getSource());
    post(board, WM_LBUTTONDOWN, in, MK_LBUTTON); // the selected one again
    post(board, WM_LBUTTONUP, in, 0);
    EXPECT_EQ(2u, changes->events.size());

    radios[2]->requestFocus();
    pumpPending();
    key(VK_SPACE, false);
    key(VK_SPACE, true);
    EXPECT_TRUE(radios[2]->isChecked());
    EXPECT_FALSE(radios[1]->isChecked());
    EXPECT_EQ(3u, changes->events.size());

    // A selected button that goes leaves the band sound.
    clearBoard(board);
    // This button is the current selection, so the next select() has to move on from one that both
    // the board and this test have let go.
    radios[2] = nullptr;
    band->select(radios[0]);
    EXPECT_TRUE(radios[0]->isChecked());
}

TEST(CompactButtons, BandsHitsClicksAndNoButtons)
{
    Reference<Board> board = showBoard();
    Reference<IIcon> arrows(loadIconFromBitmap(programInstance, 334, 0));
    Reference<CompactButtons> pair(createCompactButtons(arrows, nullptr, 2));
    const Point s = pair->computeSize(0, 0);
    EXPECT_EQ(Point(scaleToDPI(16) + getEMSize(0.1f), scaleToDPI(16) + 2), s);
    place(board, pair, Rect(Point(40, 40), s));
    // With an unscaled image s.y is 16 + 2 = 18 and step is 9. Rows 40 to 48 hit button 0, 49 to
    // 57 hit button 1, and 58 is outside. The drawn bands are one row taller and meet in row 48,
    // which counts as button 0.
    const int step = s.y / 2;
    const struct {
        int y;
        int index;
    } hits[] = {{40, 0}, {40 + step - 1, 0}, {40 + step, 1}, {40 + s.y - 1, 1}, {40 + s.y, -1}, {39, -1}};
    for (const auto& h : hits)
        EXPECT_EQ(h.index, pair->hitIndex(Point(42, h.y))) << h.y;
    // Neighbouring bands share their edge line.
    EXPECT_EQ(Rect(Point(40, 40), Point(s.x, step + 1)), pair->bandRect(0));
    EXPECT_EQ(Rect(Point(40, 40 + step - 1), Point(s.x, step + 1)), pair->bandRect(1));

    Reference<Recorder> up(new Recorder()), down(new Recorder());
    pair->addButtonListener(0, up);
    pair->addButtonListener(1, down);
    pair->addButtonListener(7, up); // past the end: ignored
    post(board, WM_LBUTTONDOWN, Point(42, 42), MK_LBUTTON);
    post(board, WM_LBUTTONUP, Point(42, 40 + s.y - 2), 0); // released on the other button
    EXPECT_EQ(0u, up->events.size() + down->events.size());
    post(board, WM_LBUTTONDOWN, Point(42, 40 + s.y - 2), MK_LBUTTON);
    post(board, WM_LBUTTONUP, Point(42, 40 + s.y - 2), 0);
    EXPECT_EQ(1u, down->events.size());
    pair->setButtonEnabled(1, false);
    // A disabled button is not hit at all, so its place answers like empty space.
    EXPECT_EQ(-1, pair->hitIndex(Point(42, 40 + s.y - 2)));
    pair->setButtonTooltip(0, string("Up"));
    Reference<IWindow> tip(pair->getTooltipWindow(Point(42, 42)));
    EXPECT_NE(nullptr, tip.get());
    EXPECT_EQ(nullptr, pair->getTooltipWindow(Point(42, 40 + s.y - 2)));

    Reference<CompactButtons> none(createCompactButtons(arrows, nullptr, 0));
    // Placed at the pair's size, so the point tested lies inside it and the -1 comes from having
    // no buttons. The click after it only has to pass without harm.
    place(board, none, Rect(Point(80, 40), s));
    EXPECT_EQ(-1, none->hitIndex(Point(82, 42)));
    post(board, WM_LBUTTONDOWN, Point(82, 42), MK_LBUTTON);
    post(board, WM_LBUTTONUP, Point(82, 42), 0);
    clearBoard(board);
}

// A compact button holds the mouse while merely hovered, to see the pointer
// leave. A wheel turn with the pointer resting on it scrolls the form the
// button sits in, and the button lets go of its hover.
TEST(CompactButtons, TheWheelOverAHoveredButtonScrollsTheFormAroundIt)
{
    Reference<Board> board = showBoard();
    Reference<IIcon> arrows(loadIconFromBitmap(programInstance, 334, 0));
    Reference<IFieldPane> form(createFieldPane(true));
    form->setInsets(Insets(0, 0, 0, 0));
    std::vector<CompactButtons*> rows;
    for (int i = 0; i < 12; ++i) {
        rows.push_back(createCompactButtons(arrows, nullptr, 2));
        // With nullptr as the row to follow, each row goes to the end of the form. The checks
        // below rely on that: row 1 takes row 0's place after one scroll step.
        form->insertRowAfter(nullptr, rows.back(), nullptr, nullptr);
    }
    const int rowHeight = rows[0]->computeSize(0, 0).y;
    // Twelve rows in the height of four, so that the form needs its scroll bar.
    place(board, form, Rect(20, 20, 220, 20 + 4 * rowHeight));
    // The cast is unchecked: it relies on the scroll bar being the form's first child.
    ScrollBar* bar = static_cast<ScrollBar*>(form->getChild(nullptr));
    ASSERT_TRUE(bar->isVisible());
    ASSERT_EQ(0, bar->getPosition());
    const Rect first = rows[0]->getBounds();
    ASSERT_FALSE(first.isEmpty());
    const Point over(first.left + 2, first.top + 2);
    const Point screen = board->toScreen(over);
    // The real pointer rests there too, so that no move of the system's own
    // takes the hover away.
    SetCursorPos(screen.x, screen.y);
    pumpPending();

    post(board, WM_MOUSEMOVE, over, 0);
    ASSERT_EQ(0, rows[0]->getHot());
    ASSERT_EQ(rows[0], IWindow::getCaptureWindow()) << "hovered, the button holds the mouse";
    // A wheel message carries screen coordinates, unlike the mouse messages from post(). The turn
    // sits in the high word of wParam as a signed 16-bit value, so the cast to WORD keeps the bits
    // of -120. One such notch moves the bar by one row, from 0 to 1.
    PostMessageA(board->getHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                 MAKELPARAM(screen.x, screen.y));
    pumpPending();
    EXPECT_EQ(1, bar->getPosition());
    EXPECT_TRUE(rows[0]->getBounds().isEmpty()) << "the first row scrolled out";
    EXPECT_EQ(first.top, rows[1]->getBounds().top);
    EXPECT_EQ(-1, rows[0]->getHot());
    EXPECT_EQ(nullptr, IWindow::getCaptureWindow());

    // Pressed, the button keeps the mouse; the wheel still reaches the form.
    const Point onSecond(rows[1]->getBounds().left + 2, rows[1]->getBounds().top + 2);
    post(board, WM_LBUTTONDOWN, onSecond, MK_LBUTTON);
    ASSERT_EQ(rows[1], IWindow::getCaptureWindow());
    const Point screen2 = board->toScreen(onSecond);
    PostMessageA(board->getHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(WHEEL_DELTA)),
                 MAKELPARAM(screen2.x, screen2.y));
    pumpPending();
    EXPECT_EQ(0, bar->getPosition());
    // The scroll back moves row 1 down, away from the pointer, yet it must keep both the capture
    // and its pressed button until the release.
    EXPECT_EQ(rows[1], IWindow::getCaptureWindow());
    EXPECT_EQ(0, rows[1]->getPressed());
    // Released at the board's corner, outside the form, which starts at (20, 20): the capture has
    // to end wherever the button comes up.
    post(board, WM_LBUTTONUP, Point(0, 0), 0);
    EXPECT_EQ(nullptr, IWindow::getCaptureWindow());
    clearBoard(board);
}

} // namespace
