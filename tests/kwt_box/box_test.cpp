// Message, question, progress and big boxes: answers arrive after the box is
// gone, the main window is disabled only while a box is open, and no call
// waits for the user.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "kwt/app/application.h"
#include "kwt/app/default_button.h"
#include "kwt/box/box.h"
#include "kwt/box/line_ends.h"
#include "kwt/menu/toolbar.h"
#include "tests/support/top_window.h"

namespace {

// Takes its notes at the moment the answer arrives, so a test can later check what was true then
// and not merely what is true after the click.
class AnswerRecorder : public EventListener {
public:
    void onEvent(IEvent* event) override
    {
        values.push_back(static_cast<AnswerEvent*>(event)->getValue());
        // This means something only where the test has set watchedBox, because IsWindow() is false
        // for a null handle as well.
        boxGone.push_back(!IsWindow(watchedBox));
        // Without a main window this records false, and the null check keeps getHandle() from
        // being called on nothing.
        mainEnabled.push_back(getMainWindow() && IsWindowEnabled(getMainWindow()->getHandle()));
    }
    HWND watchedBox = nullptr;
    std::vector<unsigned int> values;
    std::vector<bool> boxGone;
    std::vector<bool> mainEnabled;
};

// cast() hands back an untyped pointer for the interface asked for, so the type in the static_cast
// must match the TYPE_ID passed.
IWindow* windowOf(IBox* box) { return static_cast<IWindow*>(box->cast(IWindow::TYPE_ID)); }

IToolbar* toolbarOf(IBox* box)
{
    IWindow* w = windowOf(box);
    // getChild(nullptr) starts the walk and getChild(c) continues after c, until null ends it. The
    // first child that answers to the toolbar interface wins.
    for (IWindow* c = w->getChild(nullptr); c; c = w->getChild(c))
        if (IToolbar* t = static_cast<IToolbar*>(c->cast(IToolbar::TYPE_ID)))
            return t;
    return nullptr;
}

class BoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = new TopWindow();
        main->IWindow::setText(string("Main"));
        main->create(nullptr);
        main->setBounds(nullptr, Rect(20, 20, 620, 420), 0);
        main->setVisible(true);
        // The boxes disable and enable whatever is registered here, so it has to be set before a
        // test opens one.
        setMainWindow(main);
        dispatchPending();
    }
    void TearDown() override
    {
        dispatchPending();
        // The registration is dropped before the window is destroyed, so the application does not
        // go on naming a dead window.
        setMainWindow(nullptr);
        main->destroy();
    }
    bool mainEnabled() { return IsWindowEnabled(main->getHandle()) != 0; }

    Reference<TopWindow> main;
};

} // namespace

TEST(LineEnds, BareLineFeedsGetCarriageReturns)
{
    // The lone line feed gains a carriage return and the existing pair is left alone, so text that
    // is already converted does not grow.
    EXPECT_STREQ(withCarriageReturns(string("a\nb\r\nc")).c_str(), "a\r\nb\r\nc");
    EXPECT_STREQ(withCarriageReturns(string("\nx")).c_str(), "\r\nx");
    EXPECT_STREQ(withCarriageReturns(string("plain")).c_str(), "plain");
    EXPECT_STREQ(withCarriageReturns(string("\n\n")).c_str(), "\r\n\r\n");
}

TEST_F(BoxTest, QuestionBoxAnswersAfterItIsGone)
{
    const struct {
        unsigned int button;
        unsigned int value;
    } cases[] = {{8, 0}, {4, 1}};
    for (const auto& c : cases) {
        Reference<AnswerRecorder> answers(new AnswerRecorder());
        Reference<IBox> box(showQuestionBox(string("Question"), string("Go on?"), answers));
        IWindow* w = windowOf(box);
        // The handle has to be taken while the box is up, because the recorder compares against it
        // after the window is gone.
        answers->watchedBox = w->getHandle();
        // The call came back at once, with the box up and the main window off.
        EXPECT_TRUE(IsWindowVisible(w->getHandle()));
        EXPECT_FALSE(mainEnabled());
        IToolbar* bar = toolbarOf(box);
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->getButton(4)->isVisible());
        EXPECT_TRUE(bar->getButton(8)->isVisible());
        // The button exists in the bar but is hidden, so getButton() still returns it here.
        EXPECT_FALSE(bar->getButton(1)->isVisible());
        EXPECT_TRUE(static_cast<IDefaultButton*>(bar->getButton(4)->cast(202))->isDefault());
        bar->clickButton(c.button);
        // No messages are pumped between the click and this check, so the answer must arrive
        // within clickButton() itself.
        ASSERT_EQ(answers->values.size(), 1u);
        EXPECT_EQ(answers->values[0], c.value);
        EXPECT_TRUE(answers->boxGone[0]);
        // The main window is enabled again before the listener is called, which lets a listener
        // open another box or take the focus back.
        EXPECT_TRUE(answers->mainEnabled[0]);
        EXPECT_TRUE(mainEnabled());
    }
}

TEST_F(BoxTest, ProgressBoxCancelAnswersOneAndCloseAnswersNothing)
{
    Reference<AnswerRecorder> answers(new AnswerRecorder());
    Reference<IBox> box(showProgressBox(string("Working"), string("Step 1"), answers));
    EXPECT_TRUE(static_cast<IDefaultButton*>(toolbarOf(box)->getButton(2)->cast(202))->isDefault());
    toolbarOf(box)->clickButton(2);
    EXPECT_EQ(answers->values, (std::vector<unsigned int>{1}));

    Reference<IBox> second(showProgressBox(string("Working"), string("Step 2"), answers));
    EXPECT_FALSE(mainEnabled());
    // Closing from code re-enables the main window but is not an answer, so the recorder still
    // holds just the 1 from the first box.
    second->close();
    EXPECT_TRUE(mainEnabled());
    EXPECT_EQ(answers->values.size(), 1u);
}

TEST_F(BoxTest, LongerTextWidensWithoutMovingAndShorterKeepsTheSize)
{
    Reference<IBox> box(showProgressBox(string("Working"), string("short"), nullptr));
    IWindow* w = windowOf(box);
    Rect before = w->getBounds();
    box->setText(string("a much longer progress text than the one before it"));
    Rect wider = w->getBounds();
    EXPECT_GT(wider.width(), before.width());
    // Only the right side may grow: a box whose text changes during work must not jump about.
    EXPECT_EQ(wider.origin(), before.origin());
    box->setText(string("s"));
    // The whole rectangle is compared, so a shorter text may change neither size nor place.
    EXPECT_EQ(w->getBounds(), wider);
    box->close();
}

TEST_F(BoxTest, AddedButtonAnswersItsOwnListenerOnly)
{
    Reference<AnswerRecorder> answers(new AnswerRecorder());
    Reference<AnswerRecorder> own(new AnswerRecorder());
    // Creating without showing leaves room to set the listener and add buttons before show() puts
    // the box up.
    Reference<IBox> box(createMessageBox(string("Note"), string("Saved.")));
    box->setListener(answers);
    box->addButton(own, string("Details"));
    box->addSpace();
    box->show();
    ASSERT_NE(toolbarOf(box)->getButton(16), nullptr);
    // The added button has id 16. Its click goes to its own listener with value 0, bypasses the
    // box's listener, and still closes the box, as the enabled main window shows.
    toolbarOf(box)->clickButton(16);
    EXPECT_EQ(own->values, (std::vector<unsigned int>{0}));
    EXPECT_TRUE(answers->values.empty());
    EXPECT_TRUE(mainEnabled());
}

TEST_F(BoxTest, BoxWithoutListenerClosesOnAClick)
{
    Reference<IBox> box(showMessageBox(string("Note"), string("Done."), nullptr));
    // Taken before the click, since afterwards there is no window left to ask.
    HWND handle = windowOf(box)->getHandle();
    toolbarOf(box)->clickButton(1);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_TRUE(mainEnabled());
}

TEST_F(BoxTest, BigBoxShowsTheTextWithWindowsLineEnds)
{
    Reference<IBox> box(showBigMessageBox(string("Log"), string("first\nsecond\r\nthird")));
    IWindow* w = windowOf(box);
    EXPECT_FALSE(mainEnabled());
    // The text sits in a system EDIT control that is a direct child of the box, so it can be found
    // by class name and read with plain window calls.
    HWND edit = FindWindowExA(w->getHandle(), nullptr, "EDIT", nullptr);
    ASSERT_NE(edit, nullptr);
    char text[64] = {};
    GetWindowTextA(edit, text, sizeof(text));
    EXPECT_STREQ(text, "first\r\nsecond\r\nthird");
    RECT client;
    GetClientRect(w->getHandle(), &client);
    RECT editRect;
    GetWindowRect(edit, &editRect);
    // One rectangle is in screen and the other in client coordinates, so widths are compared and
    // not positions. The edit must fill more than half of the box.
    EXPECT_GT(editRect.right - editRect.left, (client.right - client.left) / 2);
    toolbarOf(box)->clickButton(1);
    EXPECT_TRUE(mainEnabled());
}
