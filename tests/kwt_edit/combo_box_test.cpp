// The combo box on a real window over enumerations of 0, 1, 25 and thousands
// of values: the list's rows and scrolling, navigation keys, first-letter
// cycling, opening above near the bottom of the screen, the ways to close,
// the editable form's value rules and the notifier's events in order.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kwt/gdi/dpi.h"
#include "kwt/model/enum_event.h"
#include "kwt/model/event_source.h"
#include "kwt/model/ienum.h"
#include "kwt/widget/combo_box.h"
#include "kwt/widget/drop_button.h"
#include "kwt/widget/drop_list.h"
#include "kwt/widget/scroll_bar.h"
#include "kwt/widget/text_edit.h"
#include "kwt/widget/text_measure.h"
#include "kwt/window/msg_event.h"
#include "kwt/window/window_event.h"
#include "tests/kwt_edit/send_keys.h"
#include "tests/kwt_widget/widget_board.h"

namespace {

// An enumeration the test changes, telling its notifier as a live one does.
class TestEnum : public IEnum {
public:
    TestEnum() : source(createEventSource()) {}
    void values(vector<unsigned int>& list) override
    {
        list.clear();
        for (unsigned int v : order)
            list.add(v);
    }
    bool name(unsigned int value, string* text) override
    {
        auto it = names.find(value);
        if (it == names.end())
            return false;
        *text = string(it->second.data(), static_cast<uint32_t>(it->second.size()));
        return true;
    }
    string getText(unsigned int value) override
    {
        auto it = comments.find(value);
        return it == comments.end() ? string() : string(it->second.c_str());
    }
    IListener* notifier() override { return source.get(); }

    void add(unsigned int value, const std::string& n)
    {
        order.push_back(value);
        names[value] = n;
    }
    void addUnnamed(unsigned int value) { order.push_back(value); }
    void tell(unsigned int kind, unsigned int value, bool flag = false)
    {
        source->fire(createEnumEvent(kind, value, flag));
    }

    std::vector<unsigned int> order;
    std::map<unsigned int, std::string> names;
    std::map<unsigned int, std::string> comments;
    Reference<EventSource> source;
};

Reference<TestEnum> numbered(int n)
{
    Reference<TestEnum> e(new TestEnum());
    for (int i = 0; i < n; ++i)
        e->add(static_cast<unsigned int>(100 + i), "value " + std::to_string(1000 + i));
    return e;
}

// Records the window events of one kind, with the key of a key event.
class EventLog : public EventListener {
public:
    explicit EventLog(std::vector<std::string>* log, const std::string& kind) : log(log), kind(kind) {}
    void onEvent(IEvent* e) override
    {
        if (kind == "key")
            log->push_back("key " + std::to_string(static_cast<MsgEvent*>(e)->getWParam()));
        else
            log->push_back(kind);
    }
    std::vector<std::string>* log;
    std::string kind;
};

class ComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override { board = showBoard(); }
    void TearDown() override
    {
        if (combo && combo->isDroppedDown())
            combo->dropDown(false);
        board->destroy();
        pumpPending();
    }
    void show(IEnum* e, bool editable, Point at = Point(20, 20))
    {
        // The pointer rests away from the board: a list that opens under it
        // would highlight the row there.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
        combo = static_cast<ComboBox*>(createComboBox(e, editable));
        board->add(combo.get());
        place(board.get(), combo.get(), Rect(at, combo->computeSize(200, 0)));
        bringToFront(board->getHandle());
        if (editable)
            combo->getEditor()->requestFocus();
        else
            combo->requestFocus();
        pumpPending();
    }
    unsigned int current()
    {
        unsigned int v = 0;
        return combo->getValue(&v) ? v : IComboBox::NO_VALUE;
    }

    Reference<Board> board;
    Reference<ComboBox> combo;
};

} // namespace

TEST_F(ComboBoxTest, ListRowsAndScrollingOverEnumerationSizes)
{
    struct Case {
        int values;
        bool sorted;
        unsigned int rows;
        bool scrolls;
    };
    const Case cases[] = {
        {0, false, 1, false}, {1, false, 1, false}, {25, false, 20, true}, {25, true, 20, true}, {3000, true, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.values << (c.sorted ? " sorted" : ""));
        Reference<TestEnum> e = numbered(c.values);
        show(e.get(), false);
        combo->setSorted(c.sorted);
        combo->dropDown(true);
        ASSERT_TRUE(combo->isDroppedDown());
        DropList* list = combo->getDropList();
        EXPECT_EQ(list->getClientAreaBounds().height(),
                  static_cast<int>(c.rows) * list->getItemHeight() + dropListBorder());
        EXPECT_EQ(list->visibleRowCount(), static_cast<int>(c.rows));
        // The list is as wide as the box plus the scroll bar.
        EXPECT_GE(list->getBounds().width(), combo->getBounds().width());
        // Scrolling moves the first row, never past the last page.
        list->scrollBy(1000000);
        int last = c.values > 20 ? c.values - 20 : 0;
        EXPECT_EQ(list->firstRow(), c.scrolls ? last : 0);
        list->scrollBy(-5);
        EXPECT_EQ(list->firstRow(), c.scrolls ? last - 5 : 0);
        EXPECT_EQ(list->getScrollBar()->isVisible(), c.scrolls);
        if (c.scrolls) {
            // The bar's events and the wheel move the rows shown.
            ScrollBar* bar = list->getScrollBar();
            bar->fire(ScrollEvent::THUMB_DRAGGED, 2);
            EXPECT_EQ(list->firstRow(), 2);
            bar->fire(ScrollEvent::LINE_FORWARD, 0);
            EXPECT_EQ(list->firstRow(), 3);
            bar->fire(ScrollEvent::PAGE_BACK, 0);
            EXPECT_EQ(list->firstRow(), 0);
            bar->fire(ScrollEvent::PAGE_FORWARD, 0);
            EXPECT_EQ(list->firstRow(), c.values - 20 < 20 ? c.values - 20 : 20);
            list->scrollBy(-list->firstRow());
            Point inside(10, 10);
            list->onMouseWheel(0, inside, -360);
            EXPECT_EQ(list->firstRow(), 3);
            list->onMouseWheel(0, inside, 60);
            EXPECT_EQ(list->firstRow(), 3);
            list->onMouseWheel(0, inside, 60);
            EXPECT_EQ(list->firstRow(), 2);
            // The highlight stays on its value while rows scroll.
            list->selectPosition(5);
            unsigned int highlighted = list->getSelected();
            list->scrollBy(1);
            EXPECT_EQ(list->getSelected(), highlighted);
        }
        combo->dropDown(false);
        board->remove(combo.get());
        combo = nullptr;
    }
}

TEST_F(ComboBoxTest, NavigationKeysStepThroughTheDisplayOrder)
{
    Reference<TestEnum> e = numbered(25);
    show(e.get(), false);
    struct Step {
        std::vector<WORD> keys;
        unsigned int value;
        bool open;
    };
    // Keeping a selection, the box starts on the first value.
    EXPECT_EQ(current(), 100u);
    // Closed: Left and Right step; Page keys by 20; Home and End.
    const Step steps[] = {
        {{VK_RIGHT}, 101, false}, {{VK_RIGHT, VK_RIGHT}, 103, false},
        {{VK_LEFT}, 102, false},  {{VK_NEXT}, 122, false},
        {{VK_NEXT}, 124, false},  {{VK_PRIOR}, 104, false},
        {{VK_PRIOR}, 100, false}, {{VK_END}, 124, false},
        {{VK_HOME}, 100, false},  {{VK_LEFT}, 100, false},
        {{VK_DOWN}, 100, true},   {{VK_DOWN, VK_DOWN}, 102, true},
        {{VK_UP}, 101, true},     {{VK_RETURN}, 101, false},
    };
    for (const Step& s : steps) {
        sendKeys(s.keys);
        EXPECT_EQ(current(), s.value) << s.keys[0];
        EXPECT_EQ(combo->isDroppedDown(), s.open) << s.keys[0];
    }
    // Sorted by name, stepping follows the names.
    Reference<TestEnum> named(new TestEnum());
    named->add(1, "delta");
    named->add(2, "alpha");
    named->add(3, "charlie");
    named->add(4, "bravo");
    combo->setEnum(named.get());
    combo->setSorted(true);
    combo->setValue(2);
    std::vector<unsigned int> walked;
    for (int i = 0; i < 4; ++i) {
        walked.push_back(current());
        sendKeys({VK_RIGHT});
    }
    EXPECT_EQ(walked, (std::vector<unsigned int>{2, 4, 3, 1}));
    // An empty enumeration yields no value.
    Reference<TestEnum> empty(new TestEnum());
    combo->setEnum(empty.get());
    sendKeys({VK_RIGHT});
    EXPECT_EQ(current(), IComboBox::NO_VALUE);
}

TEST_F(ComboBoxTest, FirstLetterCyclesAndOpensTheList)
{
    Reference<TestEnum> e(new TestEnum());
    e->add(10, "ether1");
    e->add(11, "bridge");
    e->add(12, "ether2");
    e->add(13, "vlan");
    e->add(14, "ether3");
    show(e.get(), false);
    combo->setValue(11);
    std::vector<unsigned int> seen;
    for (int i = 0; i < 4; ++i) {
        sendKeys({'E'});
        seen.push_back(current());
    }
    EXPECT_EQ(seen, (std::vector<unsigned int>{12, 14, 10, 12}));
    EXPECT_TRUE(combo->isDroppedDown());
    EXPECT_EQ(combo->getDropList()->getSelected(), 12u);
    combo->dropDown(false);
    // A letter no name begins with opens the list and changes nothing.
    sendKeys({'X'});
    EXPECT_TRUE(combo->isDroppedDown());
    EXPECT_EQ(current(), 12u);
    // Only the current value's name begins with it: it stays.
    combo->setValue(13);
    sendKeys({'V'});
    EXPECT_EQ(current(), 13u);
}

TEST_F(ComboBoxTest, WaysToCloseAndOpeningAboveNearTheBottom)
{
    Reference<TestEnum> e = numbered(25);
    show(e.get(), false);
    // Enter and Escape close, keeping what the navigation set.
    combo->dropDown(true);
    sendKeys({VK_DOWN, VK_DOWN});
    sendKeys({VK_ESCAPE});
    EXPECT_FALSE(combo->isDroppedDown());
    EXPECT_EQ(current(), 102u);
    // A release on a row selects it and closes.
    combo->dropDown(true);
    DropList* list = combo->getDropList();
    Rect area = list->itemArea();
    int h = list->getItemHeight();
    POINT row = {area.left + 5, area.top + 3 * h + h / 2};
    ClientToScreen(list->getHandle(), &row);
    clickAt(row);
    EXPECT_FALSE(combo->isDroppedDown());
    EXPECT_EQ(current(), 103u);
    EXPECT_FALSE(combo->getDropButton()->isPressed());
    // A click outside the list and the box closes without a change.
    combo->dropDown(true);
    POINT outside = {400, 350};
    ClientToScreen(board->getHandle(), &outside);
    clickAt(outside);
    EXPECT_FALSE(combo->isDroppedDown());
    EXPECT_EQ(current(), 103u);
    // A click on the box opens, a second one on it closes.
    Rect b = combo->getBounds();
    POINT onBox = {b.left + 5, b.top + 5};
    ClientToScreen(board->getHandle(), &onBox);
    clickAt(onBox);
    EXPECT_TRUE(combo->isDroppedDown());
    clickAt(onBox);
    EXPECT_FALSE(combo->isDroppedDown());
    // Losing the focus closes.
    combo->dropDown(true);
    Reference<ComboBox> other(static_cast<ComboBox*>(createComboBox(e.get(), false)));
    place(board.get(), other.get(), Rect(Point(20, 300), other->computeSize(100, 0)));
    other->requestFocus();
    pumpPending();
    EXPECT_FALSE(combo->isDroppedDown());

    // Near the bottom of the work area the list opens above the box.
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT frame;
    GetWindowRect(board->getHandle(), &frame);
    SetWindowPos(board->getHandle(), nullptr, frame.left, work.bottom - (frame.bottom - frame.top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    pumpPending();
    Rect client = board->getClientAreaBounds();
    int boxHeight = combo->getBounds().height();
    place(board.get(), combo.get(),
          Rect(Point(20, client.bottom - boxHeight - 4), Point(combo->getBounds().width(), boxHeight)));
    combo->requestFocus();
    combo->dropDown(true);
    RECT listRect;
    GetWindowRect(combo->getDropList()->getHandle(), &listRect);
    Rect listBounds(listRect.left, listRect.top, listRect.right, listRect.bottom);
    POINT boxTop = {20, client.bottom - boxHeight - 4};
    ClientToScreen(board->getHandle(), &boxTop);
    EXPECT_EQ(listBounds.bottom, boxTop.y);
    EXPECT_EQ(listBounds.left, boxTop.x);
    EXPECT_LE(listBounds.bottom, static_cast<int>(work.bottom));
    takeScreenshot({board->getHandle(), combo->getDropList()->getHandle()}, "kwt_combo_above.png");
    combo->dropDown(false);
}

TEST_F(ComboBoxTest, ClicksOnTheListsScrollBarScrollAndKeepItOpen)
{
    Reference<TestEnum> e = numbered(25);
    show(e.get(), false);
    combo->dropDown(true);
    DropList* list = combo->getDropList();
    ScrollBar* bar = list->getScrollBar();
    ASSERT_TRUE(bar->isVisible());
    Rect b = bar->getBounds();
    // The down arrow at the bar's bottom, then the track below the thumb.
    POINT arrow = {(b.left + b.right) / 2, b.bottom - bar->getThickness() / 2};
    ClientToScreen(list->getHandle(), &arrow);
    clickAt(arrow);
    EXPECT_TRUE(combo->isDroppedDown());
    EXPECT_GE(list->firstRow(), 1);
    int first = list->firstRow();
    POINT up = {(b.left + b.right) / 2, b.top + bar->getThickness() / 2};
    ClientToScreen(list->getHandle(), &up);
    clickAt(up);
    EXPECT_TRUE(combo->isDroppedDown());
    EXPECT_LT(list->firstRow(), first);
    // The value is still the one the box had.
    EXPECT_EQ(current(), 100u);
    // A row clicked afterwards is taken.
    Rect area = list->itemArea();
    POINT row = {area.left + 5, area.top + list->getItemHeight() / 2};
    ClientToScreen(list->getHandle(), &row);
    unsigned int expected = list->order().valueAt(static_cast<uint32_t>(list->firstRow()));
    clickAt(row);
    EXPECT_FALSE(combo->isDroppedDown());
    EXPECT_EQ(current(), expected);
}

TEST_F(ComboBoxTest, NotifierEventsInOrderAndUnknownForUnnamedValues)
{
    Reference<TestEnum> e(new TestEnum());
    e->add(1, "one");
    e->addUnnamed(2);
    e->add(3, "three");
    std::vector<std::string> log;
    show(e.get(), false);
    Reference<EventListener> select(new EventLog(&log, "select")), key(new EventLog(&log, "key")),
        focus(new EventLog(&log, "focus")), blur(new EventLog(&log, "blur"));
    combo->addSelectListener(select.get());
    combo->addKeyListener(key.get());
    combo->addFocusListener(focus.get());
    combo->addBlurListener(blur.get());
    Reference<ComboBox> other(static_cast<ComboBox*>(createComboBox(e.get(), false)));
    place(board.get(), other.get(), Rect(Point(20, 300), other->computeSize(100, 0)));
    other->requestFocus();
    combo->requestFocus();
    sendKeys({VK_RIGHT});
    combo->setValue(1);
    combo->setValue(1);
    other->requestFocus();
    pumpPending();
    EXPECT_EQ(log, (std::vector<std::string>{"blur", "focus", "key 39", "select", "select", "select", "blur"}));
    // A value without a name shows as "unknown" and reads back as a value.
    combo->setValue(2);
    EXPECT_EQ(std::string(combo->getText().c_str()), "unknown");
    EXPECT_EQ(std::string(combo->shownName(99).c_str()), "unknown");
    combo->removeSelectListener(select.get());
    size_t logged = log.size();
    combo->setValue(3);
    EXPECT_EQ(log.size(), logged);
    // setText of the shown text keeps the value; another text clears it.
    combo->setText(string("three"));
    EXPECT_EQ(current(), 3u);
    combo->setText(string("else"));
    EXPECT_EQ(current(), IComboBox::NO_VALUE);
}

TEST_F(ComboBoxTest, EditableFormReadsTheTextAndKeepsASelection)
{
    Reference<TestEnum> e(new TestEnum());
    e->add(5, "first");
    e->add(6, "second");
    show(e.get(), true);
    ITextEdit* editor = combo->getEditor();
    ASSERT_NE(editor, nullptr);
    combo->setValue(6);
    EXPECT_EQ(std::string(editor->getText().c_str()), "second");
    unsigned int a = 0, end = 0;
    combo->getSelection(&a, &end);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(end, 6u);
    EXPECT_EQ(current(), 6u);
    // The user types another value's name: getValue finds it by name.
    editor->setText(string("first"));
    EXPECT_EQ(current(), 5u);
    // A text that is no value's name reads as no value.
    editor->setText(string("third"));
    EXPECT_EQ(current(), IComboBox::NO_VALUE);
    // With keepSelection, a change of the enumeration then selects the first.
    e->add(7, "seventh");
    e->tell(0, 7);
    EXPECT_EQ(current(), 5u);
    EXPECT_EQ(std::string(editor->getText().c_str()), "first");
    // Without it, the text stays.
    combo->setKeepSelection(false);
    editor->setText(string("typed"));
    e->tell(4, IComboBox::NO_VALUE);
    EXPECT_EQ(std::string(editor->getText().c_str()), "typed");
    // Up and Down from the field reach the box and open its list.
    editor->requestFocus();
    sendKeys({VK_DOWN});
    EXPECT_TRUE(combo->isDroppedDown());
    sendKeys({VK_DOWN, VK_RETURN});
    EXPECT_FALSE(combo->isDroppedDown());
    EXPECT_EQ(current(), 5u);
    // Characters go to the field.
    editor->setSelection(0, 0xFFFFFFFFu);
    sendKeys({'Z'});
    EXPECT_EQ(std::string(editor->getText().c_str()), "z");
}

TEST_F(ComboBoxTest, AutoGrowWidensForAWiderNewNameOnly)
{
    Reference<TestEnum> e(new TestEnum());
    e->add(1, "short");
    show(e.get(), false);
    int before = combo->computeSize(0, 0).x;
    // Without autoGrow an added value keeps the measured width.
    e->add(2, "a considerably longer name");
    e->tell(0, 2);
    EXPECT_EQ(combo->computeSize(0, 0).x, before);
    // With it, a wider name makes the box measure again; a narrower one not.
    combo->setAutoGrow(true);
    e->add(3, "an even longer name than any before it");
    e->tell(0, 3);
    int grown = combo->computeSize(0, 0).x;
    EXPECT_GT(grown, before);
    e->add(4, "x");
    e->tell(0, 4);
    EXPECT_EQ(combo->computeSize(0, 0).x, grown);
    // A change of the whole list measures again.
    e->order = {1};
    e->tell(4, IComboBox::NO_VALUE);
    EXPECT_EQ(combo->computeSize(0, 0).x, before);
    // setMinChars sets a least width.
    combo->setMinChars(40);
    EXPECT_GT(combo->computeSize(0, 0).x, grown);
}

TEST_F(ComboBoxTest, ABoxLeavesNoListenerOnItsEnumeration)
{
    Reference<TestEnum> e = numbered(3);
    // Released without ever being shown.
    Reference<IComboBox> loose(createComboBox(e.get(), false));
    EXPECT_EQ(e->source->size(), 1u);
    loose = nullptr;
    EXPECT_EQ(e->source->size(), 0u);
    e->tell(4, IComboBox::NO_VALUE);
    // Shown, then destroyed with its window; and one moved to another enumeration.
    show(e.get(), false);
    Reference<TestEnum> other = numbered(2);
    combo->setEnum(other.get());
    EXPECT_EQ(e->source->size(), 0u);
    EXPECT_EQ(other->source->size(), 1u);
    board->remove(combo.get());
    combo->destroy();
    EXPECT_EQ(other->source->size(), 0u);
    combo = nullptr;
}

TEST_F(ComboBoxTest, DeviceNamesOfAnyBytesMeasureAndDraw)
{
    Reference<TestEnum> e(new TestEnum());
    e->add(1, std::string("with\0zero", 9));
    e->add(2, std::string(20000, 'w'));
    e->add(3, "\xFF\xFE\x01");
    show(e.get(), false);
    Point size = combo->computeSize(0, 0);
    EXPECT_GT(size.x, 200);
    combo->setBounds(nullptr, Rect(Point(20, 20), Point(200, size.y)), 0);
    combo->setValue(2);
    combo->dropDown(true);
    pumpPending();
    combo->getDropList()->invalidate(false);
    pumpPending();
    EXPECT_TRUE(combo->isDroppedDown());
    combo->dropDown(false);
}

class ComboBoxDisplay : public ::testing::TestWithParam<unsigned int> {};

TEST_P(ComboBoxDisplay, GeometryAndScreenshotsClosedAndOpen)
{
    setDPI(GetParam(), GetParam());
    Reference<Board> board = showBoard();
    Reference<TestEnum> e = numbered(25);
    e->comments[103] = "comment";
    Reference<ComboBox> combo(static_cast<ComboBox*>(createComboBox(e.get(), false)));
    Reference<ComboBox> editable(static_cast<ComboBox*>(createComboBox(e.get(), true)));
    board->add(combo.get());
    board->add(editable.get());
    Point size = combo->computeSize(0, 0);
    Insets f = combo->frameInsets();
    const int u = getEMSize(0.1f);
    EXPECT_EQ(f.left, u + 2);
    EXPECT_EQ(f.top, u + 1);
    Point widest = measureText(board.get(), string("value 1024"));
    EXPECT_GE(size.x, widest.x + scaleToDPI(16) + 7 + f.left + f.right);
    EXPECT_EQ(combo->computeSize(size.x + 50, 0).x, size.x + 50);
    EXPECT_EQ(combo->getBaseline(0), size.y - f.bottom);
    place(board.get(), combo.get(), Rect(Point(20, 20), size));
    place(board.get(), editable.get(), Rect(Point(20, 80), editable->computeSize(0, 0)));
    EXPECT_EQ(combo->getDropButton()->getBounds().width(), dropButtonWidth());
    // The text field leaves the button its width, and 2 more when compact.
    Rect box = editable->getBounds();
    EXPECT_EQ(editable->getEditor()->getBounds().width(), box.width() - dropButtonWidth());
    editable->setCompact(true);
    editable->layout();
    EXPECT_EQ(editable->getEditor()->getBounds().width(), box.width() - dropButtonWidth() - 2);
    editable->setCompact(false);
    editable->layout();
    // Disabling reaches the button and the field.
    editable->setEnabled(false);
    EXPECT_FALSE(editable->getEditor()->isEnabled());
    EXPECT_FALSE(editable->getDropButton()->isEnabled());
    editable->setEnabled(true);
    combo->setValue(103);
    editable->setValue(104);
    bringToFront(board->getHandle());
    combo->requestFocus();
    pumpPending();
    // Focused and closed: the text area shows the highlight colour.
    EXPECT_GT(Capture(board.get()).count(combo->getBounds(), sys(COLOR_HIGHLIGHT)), 0);
    std::string dpi = std::to_string(GetParam());
    board->invalidate(true);
    pumpFor(100);
    takeScreenshot(board->getHandle(), "kwt_combo_closed_" + dpi + ".png");
    combo->dropDown(true);
    pumpFor(100);
    takeScreenshot({board->getHandle(), combo->getDropList()->getHandle()}, "kwt_combo_open_" + dpi + ".png");
    combo->dropDown(false);
    board->destroy();
    pumpPending();
    setDPI(96, 96);
}

INSTANTIATE_TEST_SUITE_P(Dpi, ComboBoxDisplay, ::testing::Values(96u, 144u));
