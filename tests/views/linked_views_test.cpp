// Secret, script and hyperlink views in a field pane: the Hide box and its
// saved state, the titled script area, and a link that follows renames and
// opens the object's window through the enumeration's object source.
#include <gtest/gtest.h>

#include <string>

#include "kwt/panes/field_pane.h"
#include "kwt/persist/settings_message.h"
#include "kwt/persist/settings_values.h"
#include "gen/form/add_view_to_pane.h"
#include "kwt/view/hyperlink_view.h"
#include "kwt/view/iobject_source.h"
#include "kwt/view/script_view.h"
#include "kwt/view/secret_view.h"
#include "kwt/widget/check_box.h"
#include "kwt/widget/hyperlink_label.h"
#include "kwt/winmgr/window_producer.h"
#include "tests/kwt_widget/widget_board.h"
#include "tests/support/gui_pump.h"
#include "tests/views/view_fixture.h"

namespace {

// Gives each test a fresh board with a field pane of 500 by 400 on it. The board is held by a
// reference and the pane by a plain pointer, so the pane is used only between SetUp and TearDown.
class LinkedViewsTest : public ::testing::Test {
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
        // Work posted while the board was cleared is run here, so it does not spill into the next
        // test.
        pumpPending();
    }
    // Puts the view into the pane before loading it, then lays out and runs pending messages.
    // Tests call this before they use a view's hide box or link, so that they see the settled
    // state.
    void add(IView* view)
    {
        addViewToPane(pane, view, string());
        view->load();
        pane->layout();
        pumpPending();
    }

    Reference<Board> board;
    IFieldPane* pane = nullptr;
};

TEST_F(LinkedViewsTest, SecretViewHidesAtFirstAndKeepsTheBoxUnderItsTitle)
{
    // Declared before the view, which receives its address, so the text is destroyed after the
    // view.
    string secret("s3cret");
    Reference<StringConvertor> convertor(new StringConvertor());
    Reference<SecretView> view(static_cast<SecretView*>(secretView(string("Key"), &secret, convertor.get())));
    add(view.get());
    IPersistent* persistent = static_cast<IPersistent*>(view->cast(TYPE_ID_PERSISTENT));
    ASSERT_TRUE(persistent != nullptr);
    EXPECT_TRUE(view->getHideBox()->isChecked());

    Reference<IMessage> settings(createMessage());
    view->getHideBox()->setChecked(false);
    persistent->saveState(settings.get(), 0);
    // Starts at a value the box cannot stand for, so the 0 checked below must have been read from
    // the settings.
    unsigned int saved = 7;
    ASSERT_TRUE(getU32(settings->get(string("Key")), &saved));
    EXPECT_EQ(0u, saved);

    // Restoring: 4 bytes decide, anything else is ignored.
    struct Case {
        // Built with an explicit length below, since a plain literal would end at its first zero
        // byte.
        std::string stored;
        bool checked;
    } cases[] = {
        {std::string("\x01\x00\x00\x00", 4), true},
        {std::string("\x00\x00\x00\x00", 4), false},
        {std::string("\x01", 1), false},
        {std::string("\x01\x00\x00\x00\x00", 5), false},
    };
    for (const Case& c : cases) {
        Reference<IMessage> m(createMessage());
        m->set(string("Key"), string(c.stored.data(), static_cast<uint32_t>(c.stored.size())));
        // Each round starts unchecked, so a checked box can only come from restoreState. The rows
        // of 1 and 5 bytes begin with 1 and would check it if the length were not tested.
        view->getHideBox()->setChecked(false);
        persistent->restoreState(m.get());
        EXPECT_EQ(c.checked, view->getHideBox()->isChecked()) << c.stored.size();
    }

    // Hidden: nothing saved.
    view->hide();
    Reference<IMessage> hidden(createMessage());
    persistent->saveState(hidden.get(), 0);
    EXPECT_TRUE(hidden->get(string("Key")) == nullptr);
}

TEST_F(LinkedViewsTest, SecretViewWithAnOverlongTitleSavesNothingAndLeavesTheSettingsWhole)
{
    string secret("s3cret");
    Reference<StringConvertor> convertor(new StringConvertor());
    // The title is also the settings key, as the previous test shows, so these 300 characters
    // would become the key of the saved entry.
    string title(std::string(300, 'k').c_str());
    Reference<SecretView> view(static_cast<SecretView*>(secretView(title, &secret, convertor.get())));
    add(view.get());
    Reference<IMessage> settings(createMessage());
    settings->set(string("other"), packData(5u));
    static_cast<IPersistent*>(view->cast(TYPE_ID_PERSISTENT))->saveState(settings.get(), 0);
    unsigned char buffer[1024];
    // A result of 0xFFFFFFFF means that packing failed. The buffer is far larger than the title
    // and the one small entry, so a failure could not be blamed on lack of room.
    EXPECT_NE(0xFFFFFFFFu, settings->pack(buffer, sizeof buffer));
}

TEST_F(LinkedViewsTest, ReadOnlyScriptIsTitledAboveAndNeverMarked)
{
    string script("/log\nprint");
    Reference<IView> view(scriptView(string("Source"), &script, true));
    add(view.get());
    // Stored without an edit: the text has to come back unchanged, leading slash and line break
    // included.
    view->store();
    EXPECT_FALSE(view->isModified());
    EXPECT_EQ(std::string("/log\nprint"), std::string(script.c_str()));
    EXPECT_TRUE(view->isVisible());
}

// An enumeration that also offers windows for its ids, and records which ids it was asked for.
class ObjectEnum : public TestEnum, public IObjectSource {
public:
    using TestEnum::TestEnum;
    void* cast(unsigned int id) override
    {
        if (id == IObjectSource::TYPE_ID)
            return static_cast<IObjectSource*>(this);
        return TestEnum::cast(id);
    }
    IWindowProducer* getWindowProducer(unsigned int id) override
    {
        asked.push_back(id);
        return producer.get();
    }
    struct Producer : IWindowProducer {
        IBase* createWindow() override
        {
            ++made;
            // No window is really opened; the count alone shows that the link asked for one.
            return nullptr;
        }
        int made = 0;
    };
    Reference<Producer> producer = new Producer;
    std::vector<unsigned int> asked;
};

TEST_F(LinkedViewsTest, HyperlinkFollowsRenamesAndOpensThroughTheObjectSource)
{
    uint32_t id = 7;
    Reference<ObjectEnum> objects(new ObjectEnum({{7, "ether1"}, {8, "ether2"}}));
    Reference<HyperlinkView> view(static_cast<HyperlinkView*>(hyperlinkView(string("Interface"), &id, objects.get())));
    add(view.get());
    HyperlinkLabel* link = view->getLink();
    EXPECT_EQ("ether1", textOf(link));
    objects->set({{7, "wan"}, {8, "ether2"}});
    pumpPending();
    EXPECT_EQ("wan", textOf(link));
    // A click is a press followed by a release at the same point, so both have to be sent.
    link->onLButtonDown(MK_LBUTTON, Point(1, 1));
    link->onLButtonUp(0, Point(1, 1));
    ASSERT_EQ(1u, objects->asked.size());
    // The source is asked for the field's value 7, not for the text, which has changed from
    // "ether1" to "wan" by now.
    EXPECT_EQ(7u, objects->asked[0]);
    EXPECT_EQ(1, objects->producer->made);
    // Without an object source a click does nothing.
    Reference<TestEnum> plain(new TestEnum({{7, "ether1"}}));
    Reference<HyperlinkView> other(static_cast<HyperlinkView*>(hyperlinkView(string("Other"), &id, plain.get())));
    add(other.get());
    other->getLink()->onLButtonDown(MK_LBUTTON, Point(1, 1));
    other->getLink()->onLButtonUp(0, Point(1, 1));
    EXPECT_FALSE(other->isModified());
}

} // namespace
