// The windows of the run kinds on the in-process device, opened as the
// launcher opens them (the kind's open through the installed makers): an
// action's Start and Stop with its progress, a query's results and title
// while it runs, a one-shot "Get", a wizard's pages to its end and a refused
// page kept, a command that asks first and reports the device's refusal.
// Screenshots of each window.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/container/object_map.h"
#include "api/container/runnable.h"
#include "api/packer/ipacker.h"
#include "foundation/message_fields.h"
#include "gen/form/object_form.h"
#include "gen/form/object_pane.h"
#include "gen/run_window/action_window.h"
#include "gen/run_window/doit_window.h"
#include "gen/run_window/query_window.h"
#include "gen/run_window/run_windows.h"
#include "gen/run_window/setup_window.h"
#include "gen/form/iobject_window.h"
#include "gen/form/paged_window.h"
#include "gen/service/service.h"
#include "gen/service/service_builder.h"
#include "gen/service/service_pages.h"
#include "gen/slots/slot.h"
#include "gen/type/caction.h"
#include "gen/type/cdoit.h"
#include "gen/type/citem.h"
#include "gen/type/cquery.h"
#include "gen/type/create_type.h"
#include "gen/type/csetup.h"
#include "gen/type/generic_object.h"
#include "gen/type/run_window_maker.h"
#include "kwt/mdi/mdi_pane.h"
#include "kwt/mdi/mdi_workspace.h"
#include "kwt/app/default_button.h"
#include "kwt/menu/toolbar.h"
#include "kwt/panes/deck_pane.h"
#include "kwt/widget/icombo_box.h"
#include "kwt/gdi/dpi.h"
#include "kwt/menu/toolbar_button.h"
#include "kwt/status_bar/status_bar.h"
#include "kwt/table/itable.h"
#include "kwt/widget/text_edit.h"
#include "tests/kwt_widget/widget_board.h"
#include "tests/objects/map_fixture.h"
#include "tests/objects/test_type.h"
#include "tests/peer/descriptor_text.h"
#include "tests/support/gui_pump.h"
#include "tests/support/log_capture.h"
#include "tests/support/own_window.h"
#include "tests/support/screenshot.h"
#include "views/skin.h"
#include "tests/support/std_text.h"
#include "tests/objects/record_u32.h"

namespace {

// The first window below (or at) w that answers the type query.
template <class T> T* findIn(IWindow* w, unsigned int id)
{
    // The window answers a void pointer already turned into the type asked for, so T must be the
    // type that belongs to id. A mismatch compiles and would give a wrong pointer.
    if (void* p = w->cast(id))
        return static_cast<T*>(p);
    // getChild(nullptr) gives the first child and getChild(c) the one after c. The walk goes depth
    // first and asks a window before its children, so of two nested matches the outer one is
    // found.
    for (IWindow* c = w->getChild(nullptr); c; c = w->getChild(c))
        if (T* t = findIn<T>(c, id))
            return t;
    return nullptr;
}

// A box of this process with the title: its text, after which the button
// (BoxWindow's ids: 1 OK, 4 Yes, 8 No) is pressed; empty when none is up.
struct BoxSeen {
    // Kept apart from the text so that a box without any text still differs from no box at all.
    bool shown = false;
    std::string text;
};
// Finds the box by its title, reads the text of its first child that has one, then presses the
// button with the given id in its toolbar. Tests compare the text afterwards, so the box may be
// gone by the time this returns.
BoxSeen answerBox(const char* title, unsigned int button)
{
    BoxSeen seen;
    HWND handle = findOwnWindow(nullptr, title);
    IWindow* box = handle ? IWindow::findWindow(handle) : nullptr;
    // With no such box the caller gets shown == false and nothing is pressed, so a test can also
    // call this just to clear a box away.
    if (!box)
        return seen;
    seen.shown = true;
    IToolbar* bar = nullptr;
    for (IWindow* c = box->getChild(nullptr); c; c = box->getChild(c)) {
        // The toolbar is remembered rather than pressed here: the press can close the box, and
        // this loop still walks its children.
        if (IToolbar* t = static_cast<IToolbar*>(c->cast(IToolbar::TYPE_ID)))
            bar = t;
        else if (seen.text.empty())
            seen.text = text(c->getText());
    }
    if (bar)
        bar->clickButton(button);
    // This delivers window messages but does not pump the device. A caller that expects a command
    // to go out, or its reply to come in, calls settle() after this.
    pumpPending();
    return seen;
}

// Each test gets a fresh board with an MDI workspace on it. make() builds a type from descriptor
// text, show() places the window that the type opened, and TearDown takes everything down in the
// order windows, board, types, because windows use the objects of the types.
class RunWindowTest : public MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        // An empty maker is set first to get hold of the one in force. This has to come before
        // installRunWindows(), or TearDown would put the installed maker back instead of the
        // earlier one.
        previous = setRunWindowMaker(RunWindowMaker{});
        installRunWindows();
        board = showBoard();
        space = createMDIWorkspace();
        place(board.get(), space, Rect(0, 0, 560, 420));
    }
    void TearDown() override
    {
        // Frames a test has already closed are skipped by their saved handle. Their pointers stay
        // in the list and may point to freed windows, so alive() has to be asked before destroy().
        for (IWindow* frame : frames)
            if (alive(frame))
                frame->destroy();
        frames.clear();
        handles.clear();
        // Closing a window can stop a run and send a cancel. Those messages are worked off while
        // the types, and the objects the replies belong to, still exist.
        settle();
        clearBoard(board.get());
        settle();
        device->pump();
        // The types go last, once no window should need them any more.
        for (CType* t : types) {
            // A closed window lets its object go: a window kept alive
            // would free the record after its type.
            if (IObject* o = t->currentObject()) {
                // One reference is the type's own. A count of 2, for example, means that something
                // such as a closed window still holds the object.
                EXPECT_EQ(1, o->getReferenceCount()) << "a window still holds the object of " << t->getTitle();
            }
            t->release();
            delete t;
        }
        setRunWindowMaker(previous);
        MapTest::TearDown();
    }
    // Builds a type from descriptor text and prepares it for opening; null when the text makes no
    // type or the type cannot be realized. T must be the class that the text's "type" stands for,
    // as the cast at the end is not checked.
    template <class T> T* make(const char* node)
    {
        // The descriptor is kept in the fixture, whose members are destroyed after TearDown, so it
        // outlives the type built from its root.
        descriptors.emplace_back(new Descriptor(node));
        CType* t = createType(descriptors.back()->root());
        if (!t)
            return nullptr;
        // Listed before realize(), so TearDown also frees a type whose realize() fails.
        types.push_back(t);
        if (!t->realize())
            return nullptr;
        t->attach(currentSkin());
        return static_cast<T*>(t);
    }
    // Sets how the device's table behaves when it is run and answers the settings by reference, so
    // a test can change them between two presses.
    peer::RunKind& kind(peer::RunKind::Kind k)
    {
        peer::Table& t = table();
        t.run.kind = k;
        return t.run;
    }
    // Pumps the device until it has nothing left, since one reply may cause the next request, and
    // then delivers the window messages. The next poll of a run waits for a timer, which a test
    // fires itself with host.fireOldest(1000).
    void settle()
    {
        while (device->pump() > 0) {
        }
        pumpPending();
    }
    // Places the frame the kind's open answered in the workspace.
    IWindow* show(IWindow* frame)
    {
        // Null is passed on, so the test's own ASSERT reports a window that did not open.
        if (!frame)
            return nullptr;
        space->add(frame);
        Point size = frame->computeSize(-1, -1);
        // Placed at (10, 10) and held to 540 by 400, a frame reaches at most (550, 410) and stays
        // inside the 560 by 420 workspace. A frame wanting 700 by 300 gets 540 by 300.
        frame->setBounds(nullptr, Rect(10, 10, 10 + std::min(size.x, 540), 10 + std::min(size.y, 400)), 0);
        frame->setVisible(true);
        // The cast is unchecked: a frame given to show() must be an MDI pane. An embedded window
        // is placed on the board instead.
        space->activateFrame(static_cast<IMDIPane*>(frame));
        settle();
        frames.push_back(frame);
        // Taken now because a destroyed frame no longer has a handle, while alive() needs the old
        // one to ask about.
        handles.push_back(frame->getHandle());
        return frame;
    }
    // The frame's window still exists (a destroyed frame has no handle).
    // The latest entry counts: a frame that opens after one closed may get
    // the closed one's address.
    bool alive(IWindow* frame)
    {
        // Counts down with an unsigned index: the test comes before the decrement, so two entries
        // give 1, then 0, then the end. The frame pointer is only compared and not followed, so a
        // freed frame may be passed.
        for (size_t i = frames.size(); i-- > 0;)
            if (frames[i] == frame)
                return IsWindow(handles[i]) != 0;
        // A frame that was not entered in the list counts as not alive.
        return false;
    }
    static std::string buttonText(IToolbar* bar, unsigned int id)
    {
        // "(none)" keeps a missing button apart from a button with an empty text.
        IWindow* b = bar->getButton(id);
        return b ? text(static_cast<ToolbarButton*>(b)->text) : std::string("(none)");
    }
    static bool isDefault(IToolbar* bar, unsigned int id)
    {
        IWindow* b = bar->getButton(id);
        // A missing button, or one that does not answer this type query, counts as not being the
        // default.
        IDefaultButton* d = b ? static_cast<IDefaultButton*>(b->cast(202)) : nullptr;
        return d && d->isDefault();
    }
    static IToolbar* toolbarOf(IWindow* frame) { return findIn<IToolbar>(frame, IToolbar::TYPE_ID); }
    static IStatusBar* statusOf(IWindow* frame) { return findIn<IStatusBar>(frame, TYPE_ID_STATUS_BAR); }
    static std::vector<bool> enabled(IToolbar* bar, std::initializer_list<unsigned int> ids)
    {
        // One answer per id, in the order given. A missing button reads as false just like a
        // disabled one, so tests that care about the difference also ask getButton().
        std::vector<bool> out;
        for (unsigned int id : ids)
            out.push_back(bar->getButton(id) && bar->getButton(id)->isEnabled());
        return out;
    }
    // On return the device has answered the press. A test that needs the moment between the press
    // and the reply calls clickButton() and pumpPending() itself.
    void click(IToolbar* bar, unsigned int id)
    {
        bar->clickButton(id);
        settle();
    }

    LogCapture quiet;
    // A member rather than a local of the wizard test, because the type it is attached to lives
    // until TearDown.
    Skin skin;
    RunWindowMaker previous;
    Reference<Board> board;
    MDIWorkspace* space = nullptr;
    // Runs in step with handles: entry i of one belongs to entry i of the other, and entries stay
    // after a frame has closed. Anything that adds to one must add to both.
    std::vector<IWindow*> frames;
    std::vector<HWND> handles;
    std::vector<std::unique_ptr<Descriptor>> descriptors;
    // Owned by the fixture through plain pointers; TearDown releases and deletes them.
    std::vector<CType*> types;
};

TEST_F(RunWindowTest, ActionWindowStartsPollsShowsProgressAndStops)
{
    // With four polls to the end, each answer adds 25 to the progress: the poll at the start gives
    // 25, and the one from the timer gives 50. The run is therefore still going when Stop is
    // pressed.
    kind(peer::RunKind::ACTION).polls = 4;
    CAction* type = make<CAction>("{type:'action',title:'Ping',path:[40,2],"
                                  "request:[{type:'number',name:'count',id:'u11'}],"
                                  "c:[{type:'number',name:'progress',id:'u1'},{type:'string',name:'text',id:'s2'}]}");
    ASSERT_NE(nullptr, type);
    IWindow* frame = show(type->open(false));
    ASSERT_NE(nullptr, frame) << "the installed maker opens the action's window";
    EXPECT_EQ("Ping", text(frame->getText()));
    IToolbar* bar = toolbarOf(frame);
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ("Start", buttonText(bar, RUN_START));
    EXPECT_EQ("Stop", buttonText(bar, RUN_STOP));
    EXPECT_NE(nullptr, bar->getButton(RUN_CLOSE)) << "top-level and not closing by itself";
    EXPECT_EQ((std::vector<bool>{true, false}), enabled(bar, {RUN_START, RUN_STOP}));
    EXPECT_TRUE(isDefault(bar, RUN_START));
    EXPECT_TRUE(takeScreenshot(frame->getHandle(), "run-action-idle.png"));

    ITextEdit* count = findIn<ITextEdit>(frame, ITextEdit::TYPE_ID);
    ASSERT_NE(nullptr, count);
    // Typed into the editor rather than set on the object, so the test covers the way from the
    // form to the request.
    count->setText(string("9"));
    click(bar, RUN_START);
    ASSERT_EQ(1u, device->sentOf(CMD_START).size());
    // The digits of an id are hexadecimal: "u11" is field 0x11, which is 17 and not 11.
    EXPECT_EQ(9u, device->sentOf(CMD_START)[0].getU32(nv::FIELD_U32 | 0x11, 0)) << "the form's value goes";
    EXPECT_EQ("Ping (Running)", text(frame->getText()));
    EXPECT_EQ((std::vector<bool>{false, true}), enabled(bar, {RUN_START, RUN_STOP}));
    EXPECT_TRUE(isDefault(bar, RUN_STOP)) << "Stop is the default while it runs";
    // Fires one timer, so exactly one more poll goes out.
    host.fireOldest(1000);
    settle();
    // The pointer is kept for the second run below: the same object is emptied and filled again,
    // not replaced.
    IObject* reply = type->getAction()->getStatusObject();
    EXPECT_EQ(50u, u32In(reply, type->replyType()->slot("progress"))) << "two polls answered";
    EXPECT_TRUE(takeScreenshot(frame->getHandle(), "run-action-running.png"));

    click(bar, RUN_STOP);
    EXPECT_EQ(1u, device->sentOf(CMD_CANCEL).size());
    EXPECT_EQ("Ping", text(frame->getText()));
    EXPECT_EQ((std::vector<bool>{true, false}), enabled(bar, {RUN_START, RUN_STOP}));
    // A timer left behind would poll a run that the device has already cancelled.
    EXPECT_EQ(0, host.count(1000)) << "no poll left after the stop";

    // A second start empties the reply first: the window shows this run.
    click(bar, RUN_START);
    // 25 and not 75: the 50 of the first run is gone, and the second run has had one answer.
    EXPECT_EQ(25u, u32In(reply, type->replyType()->slot("progress")));
    // One of four polls is answered, so the run is under way and Close has something to cancel.
    // That makes the second cancel, after the one from Stop.
    click(bar, RUN_CLOSE);
    EXPECT_FALSE(alive(frame));
    EXPECT_EQ(2u, device->sentOf(CMD_CANCEL).size()) << "closing stops the run";
}

TEST_F(RunWindowTest, ActionWindowStatusFieldsAndAutoClose)
{
    // Two polls finish this run: one at the start and one when the timer fires.
    kind(peer::RunKind::ACTION).polls = 2;
    CAction* type = make<CAction>("{type:'action',title:'Scan',path:[40,2],autoclose:1,"
                                  "c:[{type:'number',name:'progress',id:'u1'}]}");
    ASSERT_NE(nullptr, type);
    IObjectAction* action = type->getAction();
    // Built directly rather than through open(), so the test can reach statusBar(), buttons() and
    // startPressed(). The reference keeps the object for the checks made after its frame has
    // closed.
    Reference<ActionWindow> w(new ActionWindow(action, PANE_FORM, true, nullptr, nullptr, true));
    IWindow* frame = show(w->frame());
    EXPECT_EQ(nullptr, w->statusBar()) << "made on first use";
    EXPECT_EQ(nullptr, w->buttons()->getButton(RUN_CLOSE)) << "a window that closes by itself has no Close";
    string first("first"), second("second");
    w->addStatusText(&first);
    ASSERT_NE(nullptr, w->statusBar());
    w->addStatusText(&second);
    w->reloadViews();
    settle();
    // The texts take the fields in the order they were added, counted from 0.
    EXPECT_EQ("first", text(w->statusBar()->getFieldText(0)));
    EXPECT_EQ("second", text(w->statusBar()->getFieldText(1)));
    // The query answers a void pointer, so the expected address must first be converted to
    // IObjectWindow. With several base classes that part can lie at another address than the
    // object itself.
    EXPECT_EQ(static_cast<void*>(static_cast<IObjectWindow*>(w.get())), w->cast(TYPE_ID_OBJECT_WINDOW));

    w->startPressed();
    settle();
    EXPECT_TRUE(action->isRunning());
    host.fireOldest(1000);
    settle();
    EXPECT_FALSE(action->isRunning()) << "finished after two polls";
    EXPECT_FALSE(alive(frame)) << "an autoClose window goes when its run ends";
}

TEST_F(RunWindowTest, StopIsReportedAsStoppedInTheFirstStatusField)
{
    // Five polls keep the run unfinished: only the first is answered before Stop, so the end
    // reported is a stop and not a completion.
    kind(peer::RunKind::ACTION).polls = 5;
    CAction* type = make<CAction>("{type:'action',title:'Trace',path:[40,2],c:[{type:'number',name:'p',id:'u1'}]}");
    ASSERT_NE(nullptr, type);
    Reference<ActionWindow> w(new ActionWindow(type->getAction(), PANE_FORM, false, nullptr, nullptr, false));
    // Not top-level: a surrounded pane to embed, placed on the board.
    place(board.get(), w->frame(), Rect(0, 0, 300, 200));
    settle();
    // Entered by hand, as show() would have done, so that TearDown destroys this frame too.
    frames.push_back(w->frame());
    handles.push_back(w->frame()->getHandle());
    string note("ready");
    w->addStatusText(&note);
    EXPECT_EQ(nullptr, w->buttons()->getButton(RUN_CLOSE)) << "an embedded window has no Close";
    w->startPressed();
    settle();
    w->stopPressed();
    settle();
    // Field 0 belonged to "ready", the first text added; the outcome of the run takes its place.
    EXPECT_EQ("stopped", text(w->statusBar()->getFieldText(0)));
}

TEST_F(RunWindowTest, QueryWindowListsResultsAndSaysRunning)
{
    peer::RunKind& k = kind(peer::RunKind::QUERY);
    // Six results at two a poll need three polls. The test sees 2 after the start and 4 after the
    // timer, and stops with two still to come.
    k.results = 6;
    k.perPoll = 2;
    CQuery* type = make<CQuery>(
        "{type:'query',title:'Find',path:[40,2],nameval:'text',"
        "request:[{type:'string',name:'pattern',id:'s9'}],"
        "c:[{type:'number',name:'number',id:'u3',width:60},{type:'string',name:'text',id:'s2',width:90}]}");
    ASSERT_NE(nullptr, type);
    IWindow* frame = show(type->open(false));
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ("Find", text(frame->getText()));
    IToolbar* bar = toolbarOf(frame);
    ASSERT_NE(nullptr, bar) << "a query with parameters has buttons";
    EXPECT_EQ("Start", buttonText(bar, RUN_START));
    click(bar, RUN_START);
    EXPECT_EQ("Find (Running)", text(frame->getText()));
    IObjectQuery* query = type->getObjectQuery();
    EXPECT_EQ(2u, query->getResults()->size());
    host.fireOldest(1000);
    settle();
    EXPECT_EQ(4u, query->getResults()->size());
    IStatusBar* rows = statusOf(frame);
    ASSERT_NE(nullptr, rows);
    // A find() result of 0 means that the text begins with "4 item", so whatever follows in the
    // field does not matter.
    EXPECT_EQ(0u, text(rows->getFieldText(0)).find("4 item")) << "the table's count: " << text(rows->getFieldText(0));
    EXPECT_TRUE(takeScreenshot(frame->getHandle(), "run-query-running.png"));
    click(bar, RUN_STOP);
    EXPECT_EQ("Find", text(frame->getText()));
    EXPECT_EQ((std::vector<bool>{true, false}), enabled(bar, {RUN_START, RUN_STOP}));
}

TEST_F(RunWindowTest, OneShotQueryGetsWithoutStopAndAQueryWithoutParametersStartsAtOnce)
{
    peer::RunKind& k = kind(peer::RunKind::QUERY);
    // Results and results per poll are equal, so a single reply carries the whole list.
    k.results = 3;
    k.perPoll = 3;
    CQuery* oneShot = make<CQuery>("{type:'query',title:'List',path:[40,2],startcmd:4294967295,autorefresh:0,"
                                   "request:[{type:'number',name:'max',id:'u9'}],"
                                   "c:[{type:'number',name:'number',id:'u3'}]}");
    ASSERT_NE(nullptr, oneShot);
    IWindow* frame = show(oneShot->open(false));
    ASSERT_NE(nullptr, frame);
    IToolbar* bar = toolbarOf(frame);
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ("Get", buttonText(bar, RUN_START));
    EXPECT_EQ(nullptr, bar->getButton(RUN_STOP)) << "a one-shot query has no Stop";
    EXPECT_TRUE(device->sentOf(CMD_GETALL).empty()) << "nothing before Get";
    click(bar, RUN_START);
    // The press sends one CMD_GETALL, and its reply already holds all three results without any
    // timer being fired.
    EXPECT_EQ(1u, device->sentOf(CMD_GETALL).size());
    EXPECT_EQ(3u, oneShot->getObjectQuery()->getResults()->size());
    EXPECT_TRUE(takeScreenshot(frame->getHandle(), "run-query-oneshot.png"));

    // Emptied so that the counts below belong to the second query alone.
    device->sent.clear();
    k.results = 9; // more than one reply's worth: it still runs
    CQuery* bare = make<CQuery>("{type:'query',title:'All',path:[40,2],c:[{type:'number',name:'number',id:'u3'}]}");
    ASSERT_NE(nullptr, bare);
    IWindow* started = show(bare->open(false));
    ASSERT_NE(nullptr, started);
    IToolbar* none = toolbarOf(started);
    // Either no toolbar at all or one without Start is accepted.
    EXPECT_TRUE(!none || !none->getButton(RUN_START)) << "no parameters: no buttons";
    EXPECT_EQ(1u, device->sentOf(CMD_START).size()) << "started as the window opened";
    EXPECT_EQ("All (Running)", text(started->getText()));
    // Closed here so that the cancel can be counted. The frame stays in the list, and TearDown
    // passes over it because its handle is dead.
    started->destroy();
    settle();
    EXPECT_EQ(1u, device->sentOf(CMD_CANCEL).size()) << "closing the window stops the query";
}

TEST_F(RunWindowTest, WizardStepsToTheEndAndKeepsARefusedPage)
{
    peer::RunKind& k = kind(peer::RunKind::SETUP);
    // The presses of Next run as follows: page 1 to 2, refused on 2, answered with a stray page on
    // 2, 2 to 3, and 3 to the end. Page 2 is refused once, so the later presses get past it.
    k.pages = 3;
    k.refusePage = 2;
    k.refuseTimes = 1;
    k.refuseText = "Address in use";
    k.refuseCode = 0xfe0008; // the page is refused, the wizard goes on
    CSetup* type = make<CSetup>("{type:'setup',title:'Quick Set',path:[40,2],c:[{type:'number',name:'page',id:'u3'},"
                                "{type:'number',name:'b',id:'u4'},{type:'number',name:'c',id:'u5'}]}");
    ASSERT_NE(nullptr, type);
    // The skin opens a page before each field.
    const char* const fields[] = {"page", "b", "c"};
    const char* const titles[] = {"One", "Two", "Three"};
    for (int i = 0; i < 3; ++i)
        skin.addChild(string(fields[i]))->tab = string(titles[i]);
    // make() has already attached the current skin. This one must be attached before open(), as it
    // supplies the tabs that split the three fields into pages.
    type->attach(&skin);
    IWindow* frame = show(type->open(false));
    ASSERT_NE(nullptr, frame);
    IToolbar* bar = toolbarOf(frame);
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ((std::vector<bool>{false, true}), enabled(bar, {SETUP_BACK, SETUP_NEXT})) << "no Back on page 1";
    EXPECT_TRUE(takeScreenshot(frame->getHandle(), "run-setup-first.png"));

    click(bar, SETUP_NEXT);
    // Page numbers start at 1, so one press of Next leads to 2.
    EXPECT_EQ(2u, type->getManager()->getPageNumber());
    EXPECT_EQ((std::vector<bool>{true, true}), enabled(bar, {SETUP_BACK, SETUP_NEXT}));
    IStatusBar* status = statusOf(frame);
    ASSERT_NE(nullptr, status);
    EXPECT_EQ("Page 2", text(status->getFieldText(0)));

    click(bar, SETUP_NEXT);
    // The refusal comes in a box titled like the wizard. It has to be answered before the next
    // press.
    BoxSeen refused = answerBox("Quick Set", 1);
    EXPECT_TRUE(refused.shown);
    EXPECT_EQ("Address in use", refused.text);
    EXPECT_EQ(2u, type->getManager()->getPageNumber()) << "the refused page stays";
    EXPECT_EQ((std::vector<bool>{true, true}), enabled(bar, {SETUP_BACK, SETUP_NEXT}));

    {
        // The device answers page 2 with a page number past the pages.
        k.strayPage = 2;
        // Opened just before the press, so the text looked for comes from this step.
        LogCapture log;
        click(bar, SETUP_NEXT);
        EXPECT_TRUE(alive(frame));
        EXPECT_EQ(2u, type->getManager()->getPageNumber()) << "a page the wizard does not have: it stays";
        EXPECT_EQ((std::vector<bool>{true, true}), enabled(bar, {SETUP_BACK, SETUP_NEXT}));
        EXPECT_TRUE(log.contains("which the wizard does not have"));
        // Reset before the next press; otherwise the device would answer page 2 with the stray
        // number again and the wizard could not go on.
        k.strayPage = 0;
    }
    click(bar, SETUP_NEXT);
    EXPECT_EQ(3u, type->getManager()->getPageNumber());
    click(bar, SETUP_NEXT);
    EXPECT_FALSE(alive(frame)) << "the wizard closes at its end";
    // The box of success is still up after the wizard's own window has closed.
    BoxSeen done = answerBox("Quick Set", 1);
    EXPECT_TRUE(done.shown);
    EXPECT_EQ("Setup has completed successfully", done.text);
}

TEST_F(RunWindowTest, CommandWindowAsksFirstAndReportsARefusal)
{
    peer::RunKind& k = kind(peer::RunKind::COMMAND);
    // The first command that reaches the device is refused and the second is accepted.
    k.refuseTimes = 1;
    CDoit* type = make<CDoit>("{type:'doit',title:'Reboot',path:[40,2],cmd:16646145,confirm:'Reboot now?',"
                              "progress:'rebooting',errorprefix:'Reboot Error',"
                              "c:[{type:'number',name:'delay',id:'u5'}]}");
    ASSERT_NE(nullptr, type);
    // The rows are steps of one story and their order matters: No closes the window with nothing
    // sent, Yes is refused and leaves it open, and Yes again in that same window succeeds and
    // closes it. The sent count and the errors add up over the rows, so the last row still lists
    // the one earlier error.
    struct Case {
        unsigned int answer; // 4 Yes, 8 No
        size_t sent;
        bool open;
        std::vector<std::string> errors;
    } cases[] = {
        {8, 0, false, {}},
        {4, 1, true, {"Reboot Error - action failed (6)"}},
        {4, 2, false, {"Reboot Error - action failed (6)"}},
    };
    IWindow* frame = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Opens a window for the first row and after a row that closed it; a window left open by a
        // refusal is used again.
        if (!frame)
            frame = show(type->open(false));
        ASSERT_NE(nullptr, frame);
        IToolbar* bar = toolbarOf(frame);
        ASSERT_NE(nullptr, bar);
        EXPECT_EQ("Reboot", buttonText(bar, DOIT_RUN));
        click(bar, DOIT_RUN);
        // Checked before the box is answered: both buttons stay disabled while the question is up.
        EXPECT_EQ((std::vector<bool>{false, false}), enabled(bar, {DOIT_RUN, DOIT_CANCEL})) << "while it asks";
        BoxSeen question = answerBox("Reboot", c.answer);
        EXPECT_TRUE(question.shown);
        EXPECT_EQ("Reboot now?", question.text);
        // answerBox() does not pump the device, so the command and its reply are worked off here,
        // before the counts are compared.
        settle();
        EXPECT_EQ(c.sent, device->sentOf(16646145u).size());
        EXPECT_EQ(c.open, alive(frame));
        EXPECT_EQ(c.errors, errors());
        // The toolbar and the status bar belong to the frame, so they may be asked only while it
        // is open.
        if (c.open) {
            EXPECT_EQ((std::vector<bool>{true, true}), enabled(bar, {DOIT_RUN, DOIT_CANCEL})) << "try again";
            // The progress text "rebooting" is cleared again once the command has been refused.
            EXPECT_EQ("", text(statusOf(frame)->getFieldText(0)));
            EXPECT_TRUE(takeScreenshot(frame->getHandle(), "run-doit.png"));
        } else {
            // The frame has been destroyed; dropping the pointer makes the next row open a new
            // one.
            frame = nullptr;
        }
    }
}

TEST_F(RunWindowTest, RepliesAfterTheWindowClosedReachNobody)
{
    kind(peer::RunKind::COMMAND);
    CDoit* type = make<CDoit>("{type:'doit',title:'Flush',path:[40,2],cmd:16646145,progress:'flushing',"
                              "c:[{type:'number',name:'n',id:'u5'}]}");
    ASSERT_NE(nullptr, type);
    IWindow* frame = show(type->open(false));
    ASSERT_NE(nullptr, frame);
    IToolbar* bar = toolbarOf(frame);
    // Not click(), which would also pump the device: the reply must still be outstanding when the
    // window closes. The descriptor has no "confirm", so the command runs without a question.
    bar->clickButton(DOIT_RUN);
    pumpPending();
    EXPECT_EQ("flushing", text(statusOf(frame)->getFieldText(0))) << "the progress text while it runs";
    frame->destroy();
    // Now the device works off the command, with the window already gone.
    settle();
    EXPECT_EQ(1u, device->sentOf(16646145u).size()) << "the command went; its answer found no window";
}

// Kept outside the test because the terminal hook is a plain function and cannot carry state of
// its own.
nv::message windowTerminalParameters;
int terminalsOpened = 0;
void keepWindowTerminal(const nv::message& parameters)
{
    windowTerminalParameters = parameters;
    ++terminalsOpened;
}

TEST_F(RunWindowTest, TerminalKindWithParametersOpensTheTerminalFromItsWindow)
{
    TerminalCallback previousTerminal = setTerminalHook(keepWindowTerminal);
    // The counter outlives a test, so it starts from 0 here.
    terminalsOpened = 0;
    CDoit* type = make<CDoit>("{type:'termopen',title:'Telnet',c:[{type:'number',name:'port',id:'u5'}]}");
    ASSERT_NE(nullptr, type);
    IWindow* frame = show(type->open(false));
    ASSERT_NE(nullptr, frame) << "with parameters the terminal kind opens its window first";
    // Opening the window must not open the terminal yet; that waits for the button.
    EXPECT_EQ(0, terminalsOpened);
    ITextEdit* port = findIn<ITextEdit>(frame, ITextEdit::TYPE_ID);
    ASSERT_NE(nullptr, port);
    port->setText(string("2323"));
    IToolbar* bar = toolbarOf(frame);
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ("Telnet", buttonText(bar, DOIT_RUN));
    click(bar, DOIT_RUN);
    EXPECT_EQ(1, terminalsOpened);
    EXPECT_EQ(2323u, windowTerminalParameters.getU32(nv::FIELD_U32 | 5, 0)) << "the form's values go to the terminal";
    EXPECT_FALSE(alive(frame)) << "the window closes once the terminal opened";
    setTerminalHook(previousTerminal);
}

// The id of the toolbar's button with the text; 0 when none (the
// buttons slots add take the toolbar's automatic ids).
unsigned int buttonNamed(IToolbar* bar, const std::string& wanted)
{
    // Looks through 64 ids from the first automatic one. Ids without a button are skipped, so gaps
    // do no harm, and of two buttons with the same text the lower id is found.
    for (unsigned int id = IToolbar::FIRST_AUTOMATIC_ID; id < IToolbar::FIRST_AUTOMATIC_ID + 64; ++id) {
        IWindow* b = bar->getButton(id);
        if (b && text(static_cast<ToolbarButton*>(b)->text) == wanted)
            return id;
    }
    return 0;
}

// A form's command and mode buttons in its real toolbar: "Reboot" asks
// first and shows the device's refusal under its error prefix; the mode
// switch shows the button of the next mode only.
TEST_F(RunWindowTest, FormCommandAndModeButtonsInTheFormsToolbar)
{
    ObjectFormMaker previousForms = setObjectFormMaker(makeObjectForm);
    table(true).object.set(nv::u32_id(1), 7u);
    // A device command of its own: the form itself asks the item's path for
    // its policies (0xFE0001) whenever it loads.
    const uint32_t reboot = 1001u;
    // The refusal is a rule for this one command, so the other requests of the form are still
    // answered normally.
    device->rules[reboot].status = 2;
    device->rules[reboot].errorNumber = ERROR_NOTALLOWED;
    CItem* type = make<CItem>("{type:'item', title:'System', path:[40,2], c:[{type:'number', name:'uptime', id:'u1'},"
                              " {type:'doit', name:'Reboot', cmd:1001, confirm:'Reboot now?',"
                              " errorprefix:'Reboot Error'},"
                              " {type:'toggle', name:'Mode', modes:['Basic', 'Advanced']}]}");
    ASSERT_NE(nullptr, type);
    IWindow* frame = show(type->open(false));
    ASSERT_NE(nullptr, frame);
    IToolbar* bar = toolbarOf(frame);
    ASSERT_NE(nullptr, bar);
    // The ids are looked up once and used throughout. A hidden button is found as well, which
    // matters because one of the two mode buttons is hidden at any time.
    const unsigned int command = buttonNamed(bar, "Reboot");
    const unsigned int basic = buttonNamed(bar, "Basic");
    const unsigned int advanced = buttonNamed(bar, "Advanced");
    ASSERT_NE(0u, command);
    ASSERT_NE(0u, basic);
    ASSERT_NE(0u, advanced);
    EXPECT_NE(basic, advanced) << "a toggle without \"id\" gets distinct button ids";

    // The sent counts add up over the rows: No leaves 0, and Yes brings it to 1. The device
    // refuses that one, which gives the error.
    struct Case {
        unsigned int answer; // 4 Yes, 8 No
        size_t sent;
        std::vector<std::string> errors;
    } cases[] = {{8, 0, {}}, {4, 1, {"Reboot Error - not permitted (9)"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Compared with the count before the press, so the check holds in both rows whatever was
        // sent earlier.
        const size_t before = device->sentOf(reboot).size();
        click(bar, command);
        EXPECT_EQ(before, device->sentOf(reboot).size()) << "nothing goes before the answer";
        BoxSeen question = answerBox("Reboot", c.answer);
        EXPECT_TRUE(question.shown);
        EXPECT_EQ("Reboot now?", question.text);
        settle();
        EXPECT_EQ(c.sent, device->sentOf(reboot).size());
        EXPECT_EQ(c.errors, errors());
        // The error box of the refusal, closed.
        answerBox("Reboot Error", 1);
    }
    EXPECT_TRUE(takeScreenshot(frame->getHandle(), "form-command-buttons.png"));

    // Mode 0 shows the button of mode 1; each press moves on and back.
    const bool shownFirst[][2] = {{false, true}, {true, false}, {false, true}};
    // Each pair tells whether Basic and Advanced are visible. Step 0 is in mode 0 and shows
    // Advanced; pressing it gives mode 1, which shows Basic; pressing that leads back to mode 0
    // and Advanced.
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(shownFirst[step][0], bar->getButton(basic)->isVisible());
        EXPECT_EQ(shownFirst[step][1], bar->getButton(advanced)->isVisible());
        click(bar, shownFirst[step][0] ? basic : advanced);
    }
    setObjectFormMaker(previousForms);
}

// The types the form's entries asked to open, in order.
std::vector<CType*> openedTypes;
// Takes the place of the real opener, so a press leaves a trace here and no further window comes
// up.
void recordOpen(CType* type) { openedTypes.push_back(type); }

// The services of one descriptor text, started; answers the last one.
ServiceEntry* startServices(const Descriptor& d)
{
    // The descriptor stays with the caller. In the tests below it lives until after
    // clearServices(), and so longer than the services built from it.
    ServiceBuilder builder;
    builder.makeService(*d.root());
    CService::broadcastStart();
    // Null when the text made no service, which the tests catch with an ASSERT.
    return serviceCount() ? serviceAt(serviceCount() - 1) : nullptr;
}

// The texts of the frame's visible text editors.
std::vector<std::string> visibleEdits(IWindow* w)
{
    std::vector<std::string> found;
    for (IWindow* c = w->getChild(nullptr); c; c = w->getChild(c)) {
        // A hidden window is passed over with everything below it, so the editors of a page that
        // is not shown do not count.
        if (!c->isVisible())
            continue;
        if (c->cast(ITextEdit::TYPE_ID))
            found.push_back(text(c->getText()));
        // The texts found deeper down follow their parent's, so the list keeps the order of the
        // window tree. The window passed in is not looked at itself, only what lies below it.
        for (const std::string& t : visibleEdits(c))
            found.push_back(t);
    }
    return found;
}

// A service whose first type opens a form: each later titled type the
// user may open (not hidden, its predicate true) becomes a button of the
// form that opens that type; the form is found from its frame only while
// the form lives.
TEST_F(RunWindowTest, AFormServiceOffersItsLaterShownTypesAsButtonsOfTheForm)
{
    ObjectFormMaker previousForms = setObjectFormMaker(makeObjectForm);
    TypeWindowOpener previousOpener = setTypeWindowOpener(recordOpen);
    openedTypes.clear();
    table(true).object.set(nv::u32_id(1), 7u);
    // Of the six types, System is the form itself, Secret is hidden, Never has an "or" without any
    // terms, which is false, and the fifth has no title. That leaves Clock at index 1 and Disk at
    // index 5 as buttons.
    Descriptor d("{name:'Sys', title:'System', c:["
                 " {type:'item', title:'System', path:[40,2], c:[{type:'number', name:'uptime', id:'u1'}]},"
                 " {type:'item', title:'Clock', path:[40,3], c:[{type:'number', name:'time', id:'u1'}]},"
                 " {type:'item', title:'Secret', hide:1, path:[40,4], c:[{type:'number', name:'a', id:'u1'}]},"
                 " {type:'item', title:'Never', pred:{type:'or', pred:[]}, path:[40,5],"
                 "  c:[{type:'number', name:'b', id:'u1'}]},"
                 " {type:'item', path:[40,6], c:[{type:'number', name:'c', id:'u1'}]},"
                 " {type:'item', title:'Disk', path:[40,7], c:[{type:'number', name:'free', id:'u1'}]}]}");
    ServiceEntry* service = startServices(d);
    ASSERT_NE(nullptr, service);
    // The types that get no button are created too, so the indexes match the order in the text.
    ASSERT_EQ(6u, service->types.size());
    IWindow* frame = show(service->makeWindow());
    ASSERT_NE(nullptr, frame);
    EXPECT_NE(nullptr, frame->cast(IMDIPane::TYPE_ID)) << "a window of its own";
    IObjectWindow* form = static_cast<IObjectWindow*>(frame->cast(TYPE_ID_OBJECT_WINDOW));
    ASSERT_NE(nullptr, form) << "the frame leads to its form";
    IToolbar* bar = static_cast<IToolbar*>(form->cast(IToolbar::TYPE_ID));
    ASSERT_NE(nullptr, bar);
    // The toolbar reached through the form and the one found by walking the frame must be the same
    // object.
    EXPECT_EQ(bar, toolbarOf(frame)) << "the form's own button column";
    EXPECT_NE(0u, buttonNamed(bar, "Clock"));
    EXPECT_NE(0u, buttonNamed(bar, "Disk"));
    for (const char* absent : {"System", "Secret", "Never"})
        EXPECT_EQ(0u, buttonNamed(bar, absent)) << absent;
    // Automatic ids rise as buttons are added, so the lower id was added first.
    EXPECT_LT(buttonNamed(bar, "Clock"), buttonNamed(bar, "Disk")) << "in the order of the types";
    EXPECT_TRUE(takeScreenshot(frame->getHandle(), "service-form-entries.png"));

    // Pressed against the order of the types, so the record shows that each button opens its own
    // type.
    click(bar, buttonNamed(bar, "Disk"));
    click(bar, buttonNamed(bar, "Clock"));
    EXPECT_EQ((std::vector<CType*>{service->types[5], service->types[1]}), openedTypes);

    // Keeps the frame object alive past destroy(), so that it can still be asked below.
    Reference<IWindow> held(frame);
    frame->destroy();
    settle();
    EXPECT_EQ(nullptr, held->cast(TYPE_ID_OBJECT_WINDOW)) << "a closed form is no longer found from its frame";
    // Let go before the makers are put back and the services cleared, so the frame does not
    // outlive the types behind it.
    held = nullptr;
    setTypeWindowOpener(previousOpener);
    setObjectFormMaker(previousForms);
    clearServices();
}

// A selector service opens one window with a page per shown type: each
// page is the type's form embedded (no window of its own), the window
// turns to the page whose object is active, and the OK of a page closes
// the whole window.
TEST_F(RunWindowTest, ASelectorServiceShowsItsTypesEmbeddedAsPagesOfOneWindow)
{
    ObjectFormMaker previousForms = setObjectFormMaker(makeObjectForm);
    // Clearing the maker hands back the one in force, so it must be done before
    // installPagedWindows() sets its own.
    ServicePagesMaker previousPages = setServicePagesMaker(nullptr);
    installPagedWindows();
    {
        peer::Table& first = device->tables.make(peer::Path{40, 2}, true);
        // The "active" field reads this flag the other way round: disabled here and not disabled
        // in the second table makes Second the active one.
        first.object.set(nv::bool_id(STD_DISABLED), true);
        first.object.set(nv::u32_id(1), 7u);
    }
    {
        peer::Table& second = device->tables.make(peer::Path{40, 3}, true);
        second.object.set(nv::bool_id(STD_DISABLED), false);
        second.object.set(nv::u32_id(3), 42u);
    }
    Descriptor d("{name:'Pick', title:'Pick one', selector:1, c:["
                 " {type:'item', title:'First', path:[40,2],"
                 "  c:[{type:'active'}, {type:'number', name:'uptime', id:'u1'}]},"
                 " {type:'item', title:'Hidden', hide:1, path:[40,4], c:[{type:'number', name:'a', id:'u1'}]},"
                 " {type:'item', path:[40,5], c:[{type:'number', name:'b', id:'u1'}]},"
                 " {type:'item', title:'Second', path:[40,3],"
                 "  c:[{type:'active'}, {type:'number', name:'load', id:'u3'}]}]}");
    ServiceEntry* service = startServices(d);
    ASSERT_NE(nullptr, service);
    ASSERT_TRUE(service->selector);
    IWindow* frame = show(service->makeWindow());
    ASSERT_NE(nullptr, frame);
    settle();
    EXPECT_EQ("Pick one", text(frame->getText()));
    IComboBox* box = findIn<IComboBox>(frame, IComboBox::TYPE_ID);
    IDeckPane* deck = findIn<IDeckPane>(frame, IDeckPane::TYPE_ID);
    ASSERT_NE(nullptr, box);
    ASSERT_NE(nullptr, deck);
    std::vector<IWindow*> pages;
    for (IWindow* c = deck->getChild(nullptr); c; c = deck->getChild(c))
        pages.push_back(c);
    // First and Second are left of the four types, so Second is page 1 although it stands at index
    // 3 in the descriptor.
    EXPECT_EQ(2u, pages.size()) << "hidden and untitled types get no page";
    EXPECT_EQ(1, deck->getCurrent()) << "the page whose object is active";
    EXPECT_EQ("Second", text(box->getText()));

    // Looks at the visibility anew on each call, so it can be asked again after the window has
    // turned to another page.
    const auto shownPage = [&]() -> IWindow* {
        std::vector<IWindow*> shown;
        for (IWindow* p : pages)
            if (p->isVisible())
                shown.push_back(p);
        EXPECT_EQ(1u, shown.size()) << "one page at a time";
        return shown.empty() ? nullptr : shown[0];
    };
    IWindow* page = shownPage();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(nullptr, page->cast(IMDIPane::TYPE_ID)) << "an embedded form has no window of its own";
    EXPECT_EQ(nullptr, frame->cast(TYPE_ID_OBJECT_WINDOW)) << "the pages' window is no form";
    IObjectWindow* form = static_cast<IObjectWindow*>(page->cast(TYPE_ID_OBJECT_WINDOW));
    ASSERT_NE(nullptr, form);
    // The 42 was put into the table at path 40,3. First's editor, holding 7, sits on a hidden page
    // and is not listed.
    EXPECT_EQ((std::vector<std::string>{"42"}), visibleEdits(page)) << "the active type's own values";
    // Laid out at normal size and at one and a half times that, with a screenshot of each.
    for (unsigned int dpi : {96u, 144u}) {
        setDPI(dpi, dpi);
        frame->relayout();
        settle();
        EXPECT_TRUE(takeScreenshot(frame->getHandle(), "selector-service-" + std::to_string(dpi) + ".png"));
    }
    // The DPI setting is not tied to this window, so it is put back for what follows.
    setDPI(96, 96);

    // The user's choice shows the other type's form.
    box->setValue(0);
    settle();
    EXPECT_EQ("First", text(box->getText()));
    page = shownPage();
    ASSERT_NE(nullptr, page);
    // The 7 comes from the table at path 40,2, so this page shows its own object and not the
    // active one.
    EXPECT_EQ((std::vector<std::string>{"7"}), visibleEdits(page));
    // The form and its toolbar are fetched again, as the earlier pointer belongs to the page that
    // is now hidden.
    form = static_cast<IObjectWindow*>(page->cast(TYPE_ID_OBJECT_WINDOW));
    ASSERT_NE(nullptr, form);
    IToolbar* bar = static_cast<IToolbar*>(form->cast(IToolbar::TYPE_ID));
    ASSERT_NE(nullptr, bar);
    // Button 1 is the page's OK.
    click(bar, 1);
    EXPECT_FALSE(alive(frame)) << "the page's OK closes the window it is placed in";
    setServicePagesMaker(previousPages);
    setObjectFormMaker(previousForms);
    // The services are cleared while the descriptor they were built from still exists.
    clearServices();
}

} // namespace
