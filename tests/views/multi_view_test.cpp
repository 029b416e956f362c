// The list editor in a field pane over a list of texts: loads that pad to
// the least count, buttons that add and remove, the strips' states at the
// most entries, the mode byte, the presence flag, and what a disabled list
// stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/debug_trace.h"
#include "kwt/panes/field_pane.h"
#include "gen/form/add_view_to_pane.h"
#include "kwt/view/multi_view.h"
#include "kwt/view/text_edit_view.h"
#include "kwt/widget/compact_buttons.h"
#include "kwt/widget/static_box.h"
#include "tests/kwt_edit/send_keys.h"
#include "tests/kwt_widget/widget_board.h"
#include "tests/support/gui_pump.h"
#include "tests/support/log_capture.h"
#include "tests/views/view_fixture.h"

namespace {

typedef vector<string> Texts;

// Text views over the elements; the live list is a list of texts too.
class TextElements : public IElementViewFactory {
public:
    explicit TextElements(IConvertor* convertor) : convertor(convertor) {}
    IView* createElementView(void* element) override { return textView("Entry", element, convertor.get(), 10, 1); }
    void* liveList() override { return &live; }
    Reference<IConvertor> convertor;
    Texts live;
};

Texts texts(const std::vector<std::string>& items)
{
    Texts t;
    for (const auto& s : items)
        t.add(string(s.c_str()));
    return t;
}

std::vector<std::string> plain(const Texts& t)
{
    std::vector<std::string> out;
    for (uint32_t i = 0; i < t.size(); ++i)
        out.push_back(t[i].c_str());
    return out;
}

class MultiViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        board = showBoard();
        pane = createFieldPane(false);
        place(board.get(), pane, Rect(0, 0, 500, 400));
        convertor = new StringConvertor();
        factory = new TextElements(convertor.get());
        accessor = stringArrayAccessor();
    }
    void TearDown() override
    {
        clearBoard(board.get());
        pumpPending();
    }
    Reference<MultiView> add(Texts* list, unsigned int minCount, unsigned int maxCount, unsigned char* mode = nullptr,
                             IConvertor* modeConvertor = nullptr)
    {
        Reference<MultiView> view(new MultiView("Hosts", list, accessor.get(), factory.get(), minCount, maxCount, false,
                                                mode, modeConvertor));
        addViewToPane(pane, view.get(), string());
        view->load();
        pane->layout();
        pumpPending();
        return view;
    }
    std::vector<std::string> shown(MultiView* view)
    {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < view->entryCount(); ++i)
            out.push_back(textOf(static_cast<TextEditView*>(view->entryView(i))->getEditor()));
        return out;
    }
    IWindow* title()
    {
        for (IWindow* w = pane->getChild(nullptr); w; w = pane->getChild(w))
            if (w->cast(TYPE_ID_FIELD_TITLE))
                return w;
        return pane;
    }
    // Whether a button of the strip takes clicks.
    static bool takesClicks(CompactButtons* strip, int index)
    {
        Rect r = strip->bandRect(index);
        Point centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        return strip->hitIndex(centre) == index;
    }

    Reference<Board> board;
    IFieldPane* pane = nullptr;
    Reference<StringConvertor> convertor;
    Reference<TextElements> factory;
    Reference<IAccessor> accessor;
};

const unsigned int NONE = ~0u;

TEST_F(MultiViewTest, LoadPadsToTheLeastCountAndUpdateReloadsWhilePadded)
{
    Texts list = texts({"a"});
    Reference<MultiView> view = add(&list, 3, 5);
    EXPECT_EQ((std::vector<std::string>{"a", "", ""}), shown(view.get()));
    EXPECT_EQ(Color(0, 0, 255), title()->getForeground());
    EXPECT_TRUE(view->isModified());

    list = texts({"b", "c"});
    view->update(); // padded and unedited: reloads
    EXPECT_EQ((std::vector<std::string>{"b", "c", ""}), shown(view.get()));

    // Too many entries read from the record: red, and the first entry reports.
    Texts many = texts({"1", "2", "3", "4"});
    Reference<MultiView> full = add(&many, NONE, 3);
    EXPECT_FALSE(full->isValid());
    EXPECT_EQ(4u, full->entryCount());

    Texts empty;
    Reference<MultiView> none = add(&empty, NONE, 0);
    EXPECT_EQ(0u, none->entryCount());
    EXPECT_TRUE(none->getHeader()->isVisible());
    string t, text;
    none->reportError(t, text);
    EXPECT_EQ("Wrong Hosts", std::string(t.c_str()));
    EXPECT_EQ("Erron in Hosts - at least one entry expected!", std::string(text.c_str()));
    // The presence flag follows the record.
    EXPECT_FALSE(*static_cast<bool*>(none->cast(TYPE_ID_PRESENCE_FLAG)));
    EXPECT_TRUE(*static_cast<bool*>(view->cast(TYPE_ID_PRESENCE_FLAG)));
    EXPECT_EQ(nullptr, view->cast(TYPE_ID_WINDOW));
}

TEST_F(MultiViewTest, ButtonsAddAndRemoveUpToTheMostEntries)
{
    Texts list = texts({"a", "b"});
    Reference<MultiView> view = add(&list, 1, 3);
    ASSERT_EQ(2u, view->entryCount());
    EXPECT_TRUE(takesClicks(view->entryButtons(0), 1));

    view->userAdd(2); // the add half of the second entry's strip
    EXPECT_EQ((std::vector<std::string>{"a", "b", ""}), shown(view.get()));
    EXPECT_TRUE(static_cast<TextEditView*>(view->entryView(2))->getEditor()->hasFocus());
    EXPECT_EQ(Color(0, 0, 255), title()->getForeground());
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(takesClicks(view->entryButtons(i), 1)) << i; // at the most: no add

    view->userRemove(0);
    EXPECT_EQ((std::vector<std::string>{"b", ""}), shown(view.get()));
    EXPECT_TRUE(takesClicks(view->entryButtons(0), 1));
    EXPECT_TRUE(static_cast<TextEditView*>(view->entryView(0))->getEditor()->hasFocus());

    view->userRemove(1);
    EXPECT_FALSE(takesClicks(view->entryButtons(0), 0));          // at the least: no remove
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), plain(list)); // nothing written yet
    view->store();
    EXPECT_EQ((std::vector<std::string>{"b"}), plain(list));
    EXPECT_FALSE(view->isModified());

    // Removing the last entry below the least is red and shows the header.
    view->userRemove(0);
    EXPECT_EQ(Color(255, 0, 0), title()->getForeground());
    EXPECT_TRUE(view->getHeader()->isVisible());
    EXPECT_FALSE(view->isValid());
}

TEST_F(MultiViewTest, ValueListenersHearEntryEdits)
{
    Texts list = texts({"a"});
    Reference<Recorder> told(new Recorder());
    Reference<MultiView> view = add(&list, NONE, 4);
    view->addValueListener(told.get());
    view->userAdd(1);
    EXPECT_EQ(1u, told->events.size());
    EXPECT_EQ((std::vector<std::string>{"a", ""}), plain(*static_cast<Texts*>(view->getValue())));
    view->removeValueListener(told.get());
    view->userAdd(0);
    EXPECT_EQ(1u, told->events.size());
    EXPECT_EQ(3u, static_cast<Texts*>(view->getValue())->size()); // refilled on asking
}

TEST_F(MultiViewTest, ModeByteAndDisabledStore)
{
    Texts list = texts({"a", "b"});
    unsigned char mode = 2;
    struct ModeNames : public StringConvertor {
        string format(const void* v) override { return *static_cast<const unsigned char*>(v) == 2 ? "any" : "?"; }
    };
    Reference<IConvertor> names(new ModeNames());
    Reference<MultiView> view = add(&list, NONE, 4, &mode, names.get());
    EXPECT_EQ(0u, view->entryCount());
    EXPECT_EQ("any", textOf(view->getPlaceholder()));
    mode = 1;
    view->load();
    EXPECT_EQ(2u, view->entryCount());
    EXPECT_EQ("", textOf(view->getPlaceholder()));

    // A disabled list stores the elements it held when it was made.
    list = texts({"changed"});
    view->load();
    view->userAdd(1);
    view->disable();
    EXPECT_FALSE(view->entryView(0)->isEnabled());
    view->store();
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), plain(list));
    EXPECT_EQ(2u, view->entryCount());
}

TEST_F(MultiViewTest, KeysAddAndRemoveEntries)
{
    Texts list = texts({"a"});
    Reference<MultiView> view = add(&list, NONE, 4);
    auto editorOf = [&](uint32_t i) { return static_cast<TextEditView*>(view->entryView(i))->getEditor(); };
    bringToFront(board->getHandle());
    editorOf(0)->requestFocus();
    pumpPending();

    // Backspace removes an entry only once its field is empty.
    sendKeys({VK_END, VK_BACK});
    settleInput();
    pumpFor(30);
    ASSERT_EQ(1u, view->entryCount());
    sendKeys({VK_BACK});
    settleInput();
    pumpFor(30);
    EXPECT_EQ(0u, view->entryCount());
    EXPECT_TRUE(view->getHeader()->isVisible());

    // Typing on the empty list's placeholder starts the first entry.
    view->getPlaceholder()->requestFocus();
    pumpPending();
    sendKeys({'K'});
    settleInput();
    ASSERT_EQ(1u, view->entryCount());
    EXPECT_EQ((std::vector<std::string>{"k"}), shown(view.get()));
    EXPECT_TRUE(editorOf(0)->hasFocus());

    // Insert adds before the entry; Delete removes only an empty one, and
    // not while Shift is held.
    sendKeys({VK_INSERT});
    settleInput();
    EXPECT_EQ((std::vector<std::string>{"", "k"}), shown(view.get()));
    EXPECT_TRUE(editorOf(0)->hasFocus());
    sendKeys({VK_DELETE}, true);
    settleInput();
    pumpFor(30);
    EXPECT_EQ(2u, view->entryCount());
    sendKeys({VK_DELETE});
    settleInput();
    pumpFor(30);
    EXPECT_EQ((std::vector<std::string>{"k"}), shown(view.get()));
    sendKeys({VK_HOME, VK_DELETE});
    settleInput();
    pumpFor(30);
    EXPECT_EQ(1u, view->entryCount()); // the text lost its "k", the entry stays
    EXPECT_EQ((std::vector<std::string>{""}), shown(view.get()));
    view->store();
    EXPECT_EQ((std::vector<std::string>{""}), plain(list));
}

// Entries whose validation waits for a lookup the test ends.
class LookupView : public TextEditView {
public:
    LookupView(void* element, IConvertor* c) : TextEditView("Entry", element, c, 10, 1) {}
    bool isValidating(EventListener* listener) override
    {
        asked.push_back(Reference<EventListener>(listener));
        return true;
    }
    void cancelValidation() override { ++cancels; }
    std::vector<Reference<EventListener>> asked;
    int cancels = 0;
};

class LookupElements : public TextElements {
public:
    explicit LookupElements(IConvertor* c) : TextElements(c) {}
    IView* createElementView(void* element) override
    {
        made.push_back(new LookupView(element, convertor.get()));
        return made.back();
    }
    std::vector<LookupView*> made;
};

class Counter : public EventListener {
public:
    void onEvent(IEvent*) override { ++told; }
    int told = 0;
};

TEST_F(MultiViewTest, EntriesValidationsArePassedOnAndEndOnce)
{
    Reference<LookupElements> lookups(new LookupElements(convertor.get()));
    factory = lookups.get();
    Texts list = texts({"host1", "host2"});
    Reference<MultiView> view = add(&list, NONE, 4);
    Reference<Counter> waiter(new Counter());
    ASSERT_TRUE(view->isValidating(waiter.get()));
    ASSERT_EQ(2u, lookups->made.size());
    lookups->made[0]->asked.back()->onEvent(nullptr);
    EXPECT_EQ(0, waiter->told);
    lookups->made[1]->asked.back()->onEvent(nullptr);
    EXPECT_EQ(1, waiter->told);
    lookups->made[1]->asked.back()->onEvent(nullptr); // a stray end counts nothing
    EXPECT_EQ(1, waiter->told);

    // An end from an earlier pass does not count down a new one.
    ASSERT_TRUE(view->isValidating(waiter.get()));
    lookups->made[0]->asked[0]->onEvent(nullptr);
    lookups->made[1]->asked[0]->onEvent(nullptr);
    EXPECT_EQ(1, waiter->told);
    view->cancelValidation();
    EXPECT_EQ(1, lookups->made[0]->cancels);
    lookups->made[0]->asked.back()->onEvent(nullptr);
    lookups->made[1]->asked.back()->onEvent(nullptr);
    EXPECT_EQ(1, waiter->told);
}

// A list editor that is traced (its slot's name begins with '!') logs each
// load with the list's address and the count it read; others log nothing.
TEST_F(MultiViewTest, OnlyATracedListLogsItsLoads)
{
    Texts list = texts({"a", "b"});
    Texts other = texts({"c"});
    Reference<MultiView> traced = add(&list, NONE, 0);
    Reference<MultiView> untraced = add(&other, NONE, 0);
    traceObject(static_cast<IView*>(traced.get()));
    LogCapture log;
    traced->load();
    untraced->load();
    stringbuf expected;
    ostream line(&expected);
    line << "MultiView::load " << static_cast<const void*>(&list) << " sz=2";
    EXPECT_TRUE(log.contains(expected.str().c_str())) << log.text();
    EXPECT_EQ(log.text().find("MultiView::load"), log.text().rfind("MultiView::load")) << log.text();
}

} // namespace
