// The object form window on an Interfaces row of the in-process device: the
// buttons the row gets, an untouched OK that sends nothing, an edit that OK
// sends and the row takes, Apply that stays open, and a removal by the
// device that closes an untouched form. Screenshots of the plain layout.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/message_fields.h"
#include "api/table_pane/object_window_hooks.h"
#include "gen/form/object_pane.h"
#include "kwt/widget/header.h"
#include "kwt/view/convertor_view.h"
#include "kwt/view/opt_edit_view.h"
#include "gen/form/collapsible_section.h"
#include "gen/form/object_form.h"
#include "gen/form/object_window.h"
#include "gen/form/paged_window.h"
#include "api/object/object_owner.h"
#include "api/packer/ipacker.h"
#include "kwt/gdi/dpi.h"
#include "gen/service/service.h"
#include "gen/service/service_builder.h"
#include "gen/slots/slot.h"
#include "gen/type/cmap.h"
#include "gen/type/ctype.h"
#include "gen/type/generic_object.h"
#include "kwt/mdi/mdi_pane.h"
#include "kwt/panes/grid_pane.h"
#include "kwt/mdi/mdi_workspace.h"
#include "kwt/menu/toolbar.h"
#include "kwt/status_bar/status_bar.h"
#include "kwt/panes/deck_pane.h"
#include "kwt/tabs/tab_pane.h"
#include "kwt/widget/icombo_box.h"
#include "views/skin.h"
#include "kwt/view/object_views.h"
#include "kwt/widget/text_edit.h"
#include "kwt/widget/label.h"
#include "kwt/view/aview.h"
#include "gen/form/iobject_window.h"
#include "views/number_convertors.h"
#include "tests/kwt_widget/widget_board.h"
#include "kwt/persist/persistent.h"
#include "kwt/persist/settings_message.h"
#include "kwt/winmgr/window_manager.h"
#include "tests/kwt_winmgr/fake_workspace.h"
#include "tests/objects/map_fixture.h"
#include "tests/objects/test_type.h"
#include "tests/peer/descriptor_text.h"
#include "tests/peer/generated_tables.h"
#include "tests/support/gui_pump.h"
#include "tests/support/log_capture.h"
#include "tests/support/own_window.h"
#include "tests/support/screenshot.h"

namespace {

// Fixture for forms on real data: the in-process device serves generated tables, the matching
// descriptor is built into services, and the live map of the interfaces type supplies the rows. A
// workspace on a visible board takes the frames. Tests open forms through open or frameAround and
// call settle before they look at a result that travels through the device or the message queue.
class FormWindowTest : public MapTest {
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        // A fixed seed, so the generated tables and descriptor are the same in every run.
        std::mt19937 rng(1);
        peer::DescriptorWriter writer(rng, 0);
        // The descriptor text and the device's tables come from the same writer, so the paths in
        // the built types lead to tables the device really has.
        text = writer.file(0, writer.interfacesService());
        peer::makeGeneratedTables(device->tables, writer.tables());
        ServiceBuilder builder;
        descriptor.reset(new Descriptor(text.c_str()));
        // The children of the root are the services; each node is handed to the builder
        // separately.
        for (const JSNode* n = descriptor->root()->value.child; n; n = n->next)
            builder.makeService(*n);
        CService::broadcastStart();
        interfaces = findType({20, 0});
        ASSERT_NE(nullptr, interfaces);
        objects = interfaces->liveMap();
        // The reload only asks for the rows; they arrive while settle pumps the device, so the
        // count means something only after it.
        objects->reload();
        settle();
        ASSERT_GT(objects->count(), 1u);

        board = showBoard();
        space = createMDIWorkspace();
        // The size matters to open, which caps its frames so that they fit inside these 500 by 400
        // units.
        place(board.get(), space, Rect(0, 0, 500, 400));
    }
    void TearDown() override
    {
        // Forms still open end here, so none keeps the map alive after
        // the test.
        for (Reference<ObjectWindow>& w : opened)
            if (!w->commands().hasClosed())
                w->close();
        // Dropping the references before settle lets the events of the closing forms run while the
        // device and the services are still there.
        opened.clear();
        settle();
        // The board only lets go of its native children: the workspace
        // (500x400 at its corner), while the board still holds it, would
        // stay over what the next case shows.
        for (IWindow* child = board->getChild(nullptr); child; child = board->getChild(child))
            if (child == space) {
                // The space is destroyed only when the board still lists it. A test that ended the
                // workspace itself sets space to null, which no child equals. The loop must stop
                // here, because the child it would continue from is gone.
                space->destroy();
                break;
            }
        clearBoard(board.get());
        settle();
        // Services go after the windows that show their types and before the base fixture, which
        // clears up what it set up first.
        clearServices();
        MapTest::TearDown();
    }
    // Looks through the types of every service for one with exactly this path and answers null
    // when there is none. The cast to CMap rests on the caller: the path must be that of a map
    // type.
    CMap* findType(const std::vector<uint32_t>& path)
    {
        for (uint32_t s = 0; s < serviceCount(); ++s)
            for (CType* type : serviceAt(s)->types) {
                const uint32_t* p = type->getPath();
                std::vector<uint32_t> have;
                // A type's path is a list ended by 0xFFFFFFFF, so 20, 0, 0xFFFFFFFF is read as
                // {20, 0}. A type without a path gives an empty list, which does not equal the
                // path asked for here.
                for (uint32_t i = 0; p && p[i] != 0xFFFFFFFFu; ++i)
                    have.push_back(p[i]);
                if (have == path)
                    return static_cast<CMap*>(type);
            }
        return nullptr;
    }
    void settle()
    {
        // The device goes first, until it has nothing left to do, and the waiting window messages
        // after it. It is a single pass; settleLayout repeats it where timers are involved.
        while (device->pump() > 0) {
        }
        pumpPending();
    }
    // settle, then the frames' deferred relayouts (a timer of the MDI
    // pane) as well: a form that showed or hid rows is laid out again.
    void settleLayout()
    {
        // Ten rounds with a pause of 10 ms each give a timer at least 100 ms to come due. The
        // settle after the loop handles what the last pause let through.
        for (int i = 0; i < 10; ++i) {
            settle();
            Sleep(10);
        }
        settle();
    }
    IObject* row(uint32_t i)
    {
        // The index is a position in display order, not an object id, and must be below the number
        // of rows. The ids are collected anew on every call, so the answer follows a reload.
        vector<uint32_t> ids;
        objects->collectDisplayIds(ids);
        return objects->findObject(ids[i]);
    }
    // Opens the form of the object as a frame of the workspace.
    ObjectWindow* open(IObject* object, Skin* skin = nullptr)
    {
        // The window is a form on the object, with the skin if one is given. It is put into the
        // opened list below, which keeps it alive for the caller's plain pointer and lets TearDown
        // close it.
        ObjectWindow* w = new ObjectWindow(object, false, skin);
        IMDIPane* frame = w->frame();
        space->add(frame);
        Point size = frame->computeSize(-1, -1);
        // Takes the frame's preferred size, capped at 480 by 380. From the corner at 10, 10 the
        // frame then ends at 490, 390 at most, inside the workspace of 500 by 400.
        frame->setBounds(nullptr, Rect(10, 10, 10 + std::min(size.x, 480), 10 + std::min(size.y, 380)), 0);
        frame->setVisible(true);
        space->activateFrame(frame);
        settle();
        opened.push_back(Reference<ObjectWindow>(w));
        return w;
    }
    // Shows a form body alone in a frame of the workspace, as a form window
    // does; answers the frame.
    IMDIPane* frameAround(IWindow* body, int width, int height)
    {
        // The local reference ends with this function; the frame lives on through the workspace it
        // was added to. The callers destroy it themselves when they are done.
        Reference<IMDIPane> frame(createMDIPane(string("Layout"), nullptr, 6, 0));
        frame->setCenter(body);
        space->add(frame.get());
        frame->setBounds(nullptr, Rect(10, 10, 10 + width, 10 + height), 0);
        frame->setVisible(true);
        space->activateFrame(frame.get());
        settle();
        return frame.get();
    }
    static bool inside(IWindow* w, IWindow* ancestor)
    {
        // Starts at the window itself, so a window counts as inside itself, and a null window is
        // inside nothing.
        for (IWindow* p = w; p; p = p->getParent())
            if (p == ancestor)
                return true;
        return false;
    }
    // The frame's visible text editors from top to bottom.
    static std::vector<ITextEdit*> edits(ObjectWindow* w) { return edits(w->frame()); }
    static std::vector<ITextEdit*> edits(IWindow* top)
    {
        std::vector<ITextEdit*> found;
        // Walks the tree with a list of its own instead of recursion. The order of the finds
        // depends on that list, so they are sorted at the end. The top window itself is not
        // tested, only what lies below it.
        std::vector<IWindow*> todo{top};
        while (!todo.empty()) {
            IWindow* at = todo.back();
            todo.pop_back();
            for (IWindow* c = at->getChild(nullptr); c; c = at->getChild(c)) {
                ITextEdit* edit = static_cast<ITextEdit*>(c->cast(ITextEdit::TYPE_ID));
                // Some widgets have no handle, so that is checked first. IsWindowVisible also
                // answers false when a parent is hidden, which drops the editors of tab and deck
                // pages that are not showing.
                if (edit && c->getHandle() && IsWindowVisible(c->getHandle()))
                    found.push_back(edit);
                todo.push_back(c);
            }
        }
        // Sorted by the top edge in screen coordinates, so editors in different parents can be
        // compared. Editors side by side have equal tops, and std::sort leaves their order open;
        // index into the result only where each row has one editor.
        std::sort(found.begin(), found.end(), [](ITextEdit* a, ITextEdit* b) {
            RECT ra, rb;
            GetWindowRect(a->getHandle(), &ra);
            GetWindowRect(b->getHandle(), &rb);
            return ra.top < rb.top;
        });
        return found;
    }
    // Replaces the editor's text as typing does: all selected, then the
    // characters one by one.
    void type(ITextEdit* edit, const std::string& text)
    {
        edit->requestFocus();
        settle();
        // Selecting everything makes the first character replace the old text. SendMessage returns
        // after each character has been handled, so they arrive in order; the 1 is the repeat
        // count of the key.
        edit->setSelection(0, 0xFFFFFFFF);
        for (char c : text)
            SendMessageA(edit->getHandle(), WM_CHAR, static_cast<WPARAM>(c), 1);
        settle();
    }
    // Reads the value straight from the object's record at the offset of the "number" slot, past
    // any view or convertor. It shows what the row holds and not what a form displays.
    uint32_t number(IObject* o)
    {
        Slot* s = interfaces->slot("number");
        return *reinterpret_cast<uint32_t*>(static_cast<GenericObject*>(o)->bytes() + s->offset);
    }
    void click(ObjectWindow* w, unsigned int id)
    {
        // The settle makes the click's effects complete on return: requests are answered and the
        // form may already have closed.
        w->buttons()->clickButton(id);
        settle();
    }

    LogCapture quiet;
    std::string text;
    // Declared after the text it was built from and so destroyed before it, as members go in
    // reverse order.
    std::unique_ptr<Descriptor> descriptor;
    CMap* interfaces = nullptr;
    ObjectMap* objects = nullptr;
    Reference<Board> board;
    // A plain pointer: a test that destroys the workspace itself has to set this to null for
    // TearDown.
    MDIWorkspace* space = nullptr;
    // These references keep the window objects after their frames have gone, so hasClosed can
    // still be asked.
    std::vector<Reference<ObjectWindow>> opened;
};

TEST_F(FormWindowTest, RowOpensWithItsViewsButtonsAndFlags)
{
    IObject* ether1 = row(0);
    // A reference of the test's own, so that the window can be examined after close at the end.
    Reference<ObjectWindow> w(open(ether1));
    EXPECT_EQ(std::string(w->frame()->getText().c_str()), "Interface <ether1>");
    EXPECT_GE(w->objectPane()->viewCount(), 3u) << "name, number and the counters at least";
    EXPECT_EQ(nullptr, w->objectPane()->tabs()) << "no tab in this type";
    std::vector<ITextEdit*> boxes = edits(w.get());
    ASSERT_GE(boxes.size(), 2u);
    // The editors are sorted from top to bottom, so the first one belongs to the name row.
    EXPECT_EQ(std::string(boxes[0]->getText().c_str()), "ether1");

    IToolbar* bar = w->buttons();
    // Expects what the form rules give for this object's facts, and asks only whether each button
    // exists. Hidden buttons are in the toolbar too, so visibility plays no part.
    FormButtons expected = formButtons(readFormFacts(ether1, false));
    for (unsigned int id :
         {FORM_OK, FORM_CANCEL, FORM_APPLY, FORM_ENABLE, FORM_DISABLE, FORM_COMMENT, FORM_COPY, FORM_REMOVE})
        EXPECT_EQ(expected.added[id], bar->getButton(id) != nullptr) << "button " << id;
    // The loop above would also pass if the rules and the toolbar both lacked a button; these two
    // lines rule that out for Enable and Comment.
    EXPECT_NE(nullptr, bar->getButton(FORM_ENABLE)) << "the type has an enable flag";
    EXPECT_NE(nullptr, bar->getButton(FORM_COMMENT)) << "the type has a comment";
    EXPECT_TRUE(takeScreenshot(w->frame()->getHandle(), "form-plain.png"));
    w->close();
    settle();
    EXPECT_TRUE(w->commands().hasClosed());
}

TEST_F(FormWindowTest, SkinTabsMakePagesAndEarlierRowsStayAbove)
{
    Skin skin;
    // A tab name on a row starts a page there. The rows from "number" on go to General and those
    // from "bytes" on to Traffic, while the name, which comes earlier, stays above both.
    skin.addChild(string("number"))->tab = "General";
    skin.addChild(string("bytes"))->tab = "Traffic";
    skin.addChild(string("rate"))->separator = true;
    Reference<ObjectWindow> plain(open(row(0)));
    // Counted on a form without a skin, as the number that the paged form has to reach again.
    const uint32_t views = plain->objectPane()->viewCount();
    plain->close();
    Reference<ObjectWindow> w(open(row(0), &skin));
    ASSERT_NE(nullptr, w->objectPane()->tabs());
    EXPECT_EQ(2, w->objectPane()->tabs()->getTabCount());
    EXPECT_EQ(views, w->objectPane()->viewCount()) << "pages lose no view";
    std::vector<ITextEdit*> shown = edits(w.get());
    ASSERT_EQ(shown.size(), 3u) << "the name above the pages, the first page's number and MTU";
    ITextEdit* name = nullptr;
    std::vector<ITextEdit*> paged;
    // Told apart by their text: the editor showing "ether1" is the name, and the others must lie
    // on the page.
    for (ITextEdit* e : shown) {
        if (std::string(e->getText().c_str()) == "ether1")
            name = e;
        else
            paged.push_back(e);
    }
    ASSERT_NE(nullptr, name);
    EXPECT_FALSE(inside(name, w->objectPane()->tabs())) << "rows before the first tab stay outside the pages";
    for (ITextEdit* e : paged)
        EXPECT_TRUE(inside(e, w->objectPane()->tabs()));
    EXPECT_TRUE(takeScreenshot(w->frame()->getHandle(), "form-tabs.png"));
    // Tabs count from 0, so this turns to Traffic for the second screenshot.
    w->objectPane()->tabs()->select(1);
    settle();
    EXPECT_TRUE(takeScreenshot(w->frame()->getHandle(), "form-tabs-traffic.png"));
}

TEST_F(FormWindowTest, OkSendsOnlyAnEditAndTheRowTakesIt)
{
    IObject* ether2 = row(1);
    const uint32_t before = number(ether2);
    // The device may already have received set requests, so the test compares growth against this
    // number and not absolute counts.
    const size_t setsBefore = device->sentOf(CMD_SETOBJ).size();

    // Untouched: OK closes and sends nothing.
    Reference<ObjectWindow> untouched(open(ether2));
    click(untouched.get(), FORM_OK);
    EXPECT_TRUE(untouched->commands().hasClosed());
    EXPECT_EQ(setsBefore, device->sentOf(CMD_SETOBJ).size());

    // Apply sends the edit and stays open; OK then has nothing to send.
    Reference<ObjectWindow> w(open(ether2));
    std::vector<ITextEdit*> boxes = edits(w.get());
    ASSERT_GE(boxes.size(), 2u);
    // The second editor from the top holds the number. Adding to the old value makes sure that the
    // text is a real change, whatever the generated row held.
    type(boxes[1], std::to_string(before + 77));
    EXPECT_TRUE(w->views()->isModified());
    click(w.get(), FORM_APPLY);
    EXPECT_FALSE(w->commands().hasClosed());
    ASSERT_EQ(setsBefore + 1, device->sentOf(CMD_SETOBJ).size());
    EXPECT_EQ(before + 77, number(ether2)) << "the row holds the applied value";
    // Checks the request itself besides the row, so a value that changed only on this side would
    // not be enough.
    EXPECT_EQ(before + 77, device->sentOf(CMD_SETOBJ).back().getU32(nv::FIELD_U32 | 0x12, 0));
    EXPECT_FALSE(w->views()->isModified()) << "Apply reloads the form";

    // Types into the editor found before Apply, so the reload after Apply has to fill the existing
    // editors and not replace them.
    type(boxes[1], std::to_string(before + 78));
    click(w.get(), FORM_OK);
    EXPECT_TRUE(w->commands().hasClosed());
    EXPECT_EQ(setsBefore + 2, device->sentOf(CMD_SETOBJ).size());
    // Fetches the rows again and looks the row up anew: the value then comes from the device and
    // not from what the form left in the map.
    objects->reload();
    settle();
    EXPECT_EQ(before + 78, number(row(1))) << "the device's row changed";
}

TEST_F(FormWindowTest, DeviceRemovalClosesAnUntouchedForm)
{
    IObject* ether3 = row(2);
    // Noted before the removal, since the object should not be asked once the map has let go of
    // it.
    uint32_t id = ether3->getID();
    Reference<ObjectWindow> w(open(ether3));
    // Removes the row without a form command. The open form is unmodified, so the removal closes
    // it without a question.
    objects->removeObject(ether3, nullptr);
    settle();
    EXPECT_EQ(nullptr, objects->findObject(id));
    EXPECT_TRUE(w->commands().hasClosed());
}

TEST_F(FormWindowTest, NewObjectRefusesEnableAndOkAddsItOnce)
{
    // Both numbers are taken before anything is created, so the end can show exactly one request
    // and one more row.
    const size_t addsBefore = device->sentOf(CMD_ADDOBJ).size();
    const uint32_t rowsBefore = objects->count();
    // An object without an id belongs to the map's type, but the device does not hold it; the form
    // treats it as an add.
    Reference<IObject> fresh(objects->createObject(nv::message(), NO_OBJECT_ID));
    Reference<ObjectWindow> w(open(fresh.get()));
    EXPECT_EQ(std::string(w->frame()->getText().c_str()), "New Interface");

    // The device does not hold it yet: Enable is refused with a message.
    click(w.get(), readFormFacts(fresh.get(), false).enabled ? FORM_DISABLE : FORM_ENABLE);
    // The message's title is the form's object name followed by "Error", which is enough to find
    // its window. It is closed by message, so that it does not stay open over the rest of the
    // test.
    HWND box = findOwnWindow(nullptr, "New Interface Error");
    ASSERT_NE(nullptr, box);
    SendMessageA(box, WM_CLOSE, 0, 0);
    settle();
    // The refusal must not have added the object on the way, since the flag would need an id.
    EXPECT_EQ(addsBefore, device->sentOf(CMD_ADDOBJ).size());

    std::vector<ITextEdit*> boxes = edits(w.get());
    ASSERT_GE(boxes.size(), 1u);
    type(boxes[0], "ether9");
    click(w.get(), FORM_OK);
    EXPECT_TRUE(w->commands().hasClosed());
    // One request in all: the refused Enable before must not lead to a second one.
    EXPECT_EQ(addsBefore + 1, device->sentOf(CMD_ADDOBJ).size());
    EXPECT_EQ(rowsBefore + 1, objects->count());
}

// A form opened before its map knows the device's policies is editable;
// when they arrive refusing what the form would do (here: adding its new
// object), its edit buttons go and OK sends nothing. (The fixture's own
// map knows its policies from the start: this one is made fresh.)
TEST_F(FormWindowTest, PoliciesArrivingThatRefuseTheEditMakeAnOpenFormReadOnly)
{
    device->tables.make(devicePath(), false);
    table().policies[CMD_GETALL] = true;
    // Only adding is refused. That is the right a new object's form depends on, as an object
    // already held would follow the change right.
    table().policies[CMD_ADDOBJ] = false;
    makeMap();
    // The map must not know its policies at this point, or the form would be read-only from the
    // start and the change could not be seen.
    ASSERT_FALSE(map->isReady());
    Reference<IObject> fresh(map->createObject(nv::message(), NO_OBJECT_ID));
    Reference<ObjectWindow> w(open(fresh.get()));
    IToolbar* bar = w->buttons();
    for (unsigned int id : {FORM_CANCEL, FORM_APPLY}) {
        // The buttons must exist and be visible first. After the policies the same buttons are
        // asked again: they are hidden, not taken out of the toolbar, which is why the second loop
        // can call them directly.
        ASSERT_NE(nullptr, bar->getButton(id)) << id;
        EXPECT_TRUE(bar->getButton(id)->isVisible()) << "before the policies, button " << id;
    }

    // Subscribing makes the map fetch its policies; they arrive during settle, while the form is
    // open.
    map->subscribe(true);
    settle();
    ASSERT_TRUE(map->isReady());
    EXPECT_FALSE(map->canAdd());
    for (unsigned int id : {FORM_CANCEL, FORM_APPLY})
        EXPECT_FALSE(bar->getButton(id)->isVisible()) << "after the policies, button " << id;
    EXPECT_TRUE(bar->getButton(FORM_OK)->isVisible());

    const size_t addsBefore = device->sentOf(CMD_ADDOBJ).size();
    // On a new object OK would normally add even without an edit. With adding refused it closes
    // and sends nothing.
    click(w.get(), FORM_OK);
    EXPECT_TRUE(w->commands().hasClosed());
    EXPECT_EQ(addsBefore, device->sentOf(CMD_ADDOBJ).size()) << "nothing is added";
    // The form has closed by now, so nothing on screen still uses this map when it is shut down.
    map->shutdown();
    map = nullptr;
}

TEST_F(FormWindowTest, CopyOpensAFormOnANewObjectThroughTheWindowManager)
{
    FakeWorkspace workspace(space);
    Reference<IMessage> settings(createMessage());
    initWindowManager(&workspace, settings.get());
    // The form maker is a global setting. The earlier one is kept and put back at the end, so
    // later tests do not inherit this one.
    ObjectFormMaker previousMaker = setObjectFormMaker(makeObjectForm);
    Reference<ObjectWindow> w(open(row(0)));
    click(w.get(), FORM_COPY);
    // The original form was put into the workspace by open and not by the window manager, so the
    // copy is the one window counted here.
    ASSERT_EQ(1u, getWindowManager()->getWindowCount());
    IWindow* copy = getWindowManager()->getWindow(0);
    EXPECT_EQ(std::string(copy->getText().c_str()), "New Interface");
    EXPECT_FALSE(w->commands().hasClosed()) << "the copied form stays";
    EXPECT_TRUE(device->sentOf(CMD_ADDOBJ).empty()) << "the copy is added by its own OK";
    // The windows close while their manager still exists; only then does the manager end and the
    // previous maker return.
    closeAllWindows();
    shutdownWindowManager();
    setObjectFormMaker(previousMaker);
}

TEST_F(FormWindowTest, TablePanesOpenRowsAsFormsOnceInstalled)
{
    FakeWorkspace workspace(space);
    Reference<IMessage> settings(createMessage());
    initWindowManager(&workspace, settings.get());
    // Clears the maker and the hooks first, so that what works below can come only from
    // installObjectForms. Both earlier values are kept for the end.
    ObjectFormMaker previousMaker = setObjectFormMaker(nullptr);
    ObjectWindowHooks previousHooks = setObjectWindowHooks(ObjectWindowHooks());
    installObjectForms();

    // What a double click, Enter or Insert on a table row calls.
    openObjectWindow(row(1));
    Reference<IObject> fresh(objects->createObject(nv::message(), NO_OBJECT_ID));
    openObjectWindow(fresh.get());
    settle();
    // The manager lists windows in the order of opening: the existing row at 0, the new object at
    // 1.
    ASSERT_EQ(2u, getWindowManager()->getWindowCount());
    EXPECT_EQ(std::string(getWindowManager()->getWindow(0)->getText().c_str()), "Interface <ether2>");
    EXPECT_EQ(std::string(getWindowManager()->getWindow(1)->getText().c_str()), "New Interface");

    closeAllWindows();
    shutdownWindowManager();
    setObjectFormMaker(previousMaker);
    setObjectWindowHooks(previousHooks);
}

// A view with a label as its editor and nothing to store, as a header shows.
class LabelView : public AView {
public:
    explicit LabelView(const char* text) : label(createLabel(string(text), true)) {}
    // Ignores the parent and answers the same label each time, so a test can compare the widget it
    // made with the place where the pane put it.
    IWindow* createEditor(IWindow*) override { return label.get(); }
    void load() override {}
    bool isVisible() override { return true; }
    Reference<IWindow> label;
};

TEST_F(FormWindowTest, WindowTakesStatusFieldsBottomRowsHeaderAndButtonTexts)
{
    Reference<ObjectWindow> w(open(row(0)));
    // Slots reach the window through the pane they are handed.
    IObjectPane* asPane = w.get();
    // The window's several base classes can lie at different addresses, so both sides must be the
    // same interface type for the pointers to be equal. The next line shows that a window asked of
    // the pane is its frame.
    EXPECT_EQ(static_cast<IObjectWindow*>(w.get()), asPane->cast(TYPE_ID_OBJECT_WINDOW));
    EXPECT_EQ(static_cast<IWindow*>(w->frame()), asPane->cast(TYPE_ID_WINDOW));

    // The type may have put fields of its own into the status bar, so the new ones are counted
    // from here.
    const uint32_t first = w->statusFieldCount();
    string state("running");
    // The status fields are given addresses, not values. That is why later changes to state, speed
    // and unset show up after updateViews without adding the fields again.
    w->addStatusText(&state);
    uint32_t speed = 1000;
    Reference<IConvertor> numbers(numberConvertor(10, 0, 0xFFFFFFFEu, 0xFFFFFFFFu, 0));
    w->addStatusField(&speed, numbers.get(), false, 3);
    // This value lies just above the convertor's range and counts as unset, so the field stays
    // blank; with 5 it shows "5".
    uint32_t unset = 0xFFFFFFFFu;
    w->addStatusField(&unset, numbers.get(), true, 0);
    EXPECT_EQ(first + 3, w->statusFieldCount());
    w->reloadViews();
    // The three fields keep the order in which they were added: the text at first, then the speed,
    // then the unset number.
    EXPECT_EQ(std::string(w->statusBar()->getFieldText(first).c_str()), "running");
    EXPECT_EQ(std::string(w->statusBar()->getFieldText(first + 1).c_str()), "1000");
    EXPECT_EQ(std::string(w->statusBar()->getFieldText(first + 2).c_str()), "") << "blank while unset";
    unset = 5;
    state = "stopped";
    speed = 10;
    w->updateViews();
    EXPECT_EQ(std::string(w->statusBar()->getFieldText(first).c_str()), "stopped") << "fields follow the loads";
    EXPECT_EQ(std::string(w->statusBar()->getFieldText(first + 1).c_str()), "10");
    EXPECT_EQ(std::string(w->statusBar()->getFieldText(first + 2).c_str()), "5");
    EXPECT_FALSE(w->isModified()) << "status fields hold no edit";

    Reference<IWindow> below(createLabel(string("below the form"), true));
    w->addBottom(below.get());
    EXPECT_TRUE(inside(below.get(), w->bottom()));
    EXPECT_TRUE(inside(w->statusBar(), w->bottom()));

    // The view is held by a reference because its label is needed afterwards to check that it lies
    // inside the frame.
    Reference<LabelView> header(new LabelView("Header line"));
    w->setHeaderView("header", header.get(), string("Fixed Title"));
    EXPECT_EQ(static_cast<IView*>(header.get()), w->findView(nullptr, "header"));
    EXPECT_TRUE(inside(header->label.get(), w->frame()));
    // A refresh sets the title from the object's name for an ordinary form; the title given with
    // the header must survive it.
    w->refresh();
    EXPECT_EQ(std::string(w->frame()->getText().c_str()), "Fixed Title") << "renames leave a fixed title";

    // An empty text hides the button but leaves it in the toolbar, which is why it can still be
    // asked for its visibility below.
    w->setButtonText(FORM_APPLY, string());
    w->setButtonText(FORM_OK, string("Save"));
    settle();
    EXPECT_FALSE(w->buttons()->getButton(FORM_APPLY)->isVisible()) << "an empty text hides";
    EXPECT_TRUE(w->buttons()->getButton(FORM_OK)->isVisible());
    EXPECT_TRUE(takeScreenshot(w->frame()->getHandle(), "form-status-fields.png"));
}

// The requests of a command sent to the path.
static std::vector<nv::message> sentTo(InProcessDevice* device, uint32_t command, const peer::Path& path)
{
    std::vector<nv::message> found;
    for (const nv::message& m : device->sentOf(command)) {
        vector<uint32_t> to = m.getU32Array(nv::FIELD_U32_ARRAY | SYS_TO);
        // Compares the beginning only: {40, 9} also matches a request sent to 40, 9, 3, but not
        // one sent to 40 alone. Requests are collected in the order they were sent, so the last
        // entry is the latest.
        bool same = to.size() >= path.size();
        for (uint32_t i = 0; same && i < path.size(); ++i)
            same = to[i] == path[i];
        if (same)
            found.push_back(m);
    }
    return found;
}

TEST_F(FormWindowTest, SubObjectWaitsForItsMainObjectsIdThenReadsAndPolls)
{
    const peer::Path subPath{40, 9};
    peer::Table& subs = device->tables.make(subPath, true);
    // Makes the table answer by the id in this field: the request names the main object, and the
    // device looks its reply up in parentObjects under that id.
    subs.parentField = STD_ID;
    // The path as the form wants it, ended by 0xFFFFFFFF; the ids before the end are those of
    // subPath.
    const uint32_t subPathIds[3] = {40, 9, 0xFFFFFFFF};

    // An existing row: its sub-object is read at once, keyed by the row.
    IObject* ether1 = row(0);
    // The reply must be in place before the sub-object is added, as the form asks at once when the
    // main object has an id.
    subs.parentObjects[ether1->getID()] = itemMessage("of ether1", 11);
    Reference<ObjectWindow> w(open(ether1));
    Reference<Item> sub(new Item());
    // Answers the object that was current, so a caller can return to it afterwards. From here on
    // the pane works for the sub-object.
    EXPECT_EQ(ether1, w->addSubObject(sub.get(), subPathIds, CMD_GET)) << "answers the object before";
    settle();
    std::vector<nv::message> gets = sentTo(device.get(), CMD_GET, subPath);
    ASSERT_EQ(1u, gets.size());
    EXPECT_EQ(ether1->getID(), gets[0].getU32(nv::FIELD_U32 | STD_ID, 0));
    EXPECT_EQ("of ether1", std::string(sub->name.c_str()));
    EXPECT_EQ(2u, w->objectPane()->viewSetCount()) << "one view set per object";
    // Returning to the main object answers the sub-object, which was current until now, and finds
    // the existing view set again, so the count stays at two.
    EXPECT_EQ(static_cast<IObject*>(sub.get()), w->setObject(ether1)) << "the main object's set again";
    EXPECT_EQ(2u, w->objectPane()->viewSetCount());

    // Polling asks again while the form is open, and stops with it.
    host.fireNow(1000);
    settle();
    EXPECT_EQ(2u, sentTo(device.get(), CMD_GET, subPath).size());
    w->close();
    settle();
    host.fireNow(1000);
    settle();
    EXPECT_EQ(2u, sentTo(device.get(), CMD_GET, subPath).size()) << "a closed form polls no more";

    // A new object: nothing is asked until the device has added it.
    const uint32_t newId = device->tables.find({20, 0})->nextId;
    subs.parentObjects[newId] = itemMessage("of the new one", 12);
    Reference<IObject> fresh(objects->createObject(nv::message(), NO_OBJECT_ID));
    Reference<ObjectWindow> nw(open(fresh.get()));
    Reference<Item> freshSub(new Item());
    nw->addSubObject(freshSub.get(), subPathIds, CMD_GET);
    settle();
    EXPECT_EQ(2u, sentTo(device.get(), CMD_GET, subPath).size()) << "no id, no request";
    std::vector<ITextEdit*> boxes = edits(nw.get());
    ASSERT_GE(boxes.size(), 1u);
    type(boxes[0], "ether10");
    // Apply adds the object and keeps the form open. Its new id then allows the sub-object's first
    // read, which is the third request in all.
    click(nw.get(), FORM_APPLY);
    ASSERT_TRUE(fresh->hasID());
    EXPECT_EQ(newId, fresh->getID());
    gets = sentTo(device.get(), CMD_GET, subPath);
    ASSERT_EQ(3u, gets.size());
    // The last request must name the id the device has just given, not that of the first row.
    EXPECT_EQ(newId, gets.back().getU32(nv::FIELD_U32 | STD_ID, 0));
    EXPECT_EQ("of the new one", std::string(freshSub->name.c_str()));
}

TEST_F(FormWindowTest, FormsEndWithTheirWorkspace)
{
    // A form and its sub-object's polling end when the workspace that holds
    // the frame goes, as they do when the frame alone is closed.
    const peer::Path subPath{40, 9};
    device->tables.make(subPath, true).parentField = STD_ID;
    const uint32_t subPathIds[3] = {40, 9, 0xFFFFFFFF};
    Reference<ObjectWindow> w(open(row(0)));
    Reference<Item> sub(new Item());
    w->addSubObject(sub.get(), subPathIds, CMD_GET);
    settle();
    // Taken after the first read, so any further poll would show as a higher number at the end.
    const size_t gets = sentTo(device.get(), CMD_GET, subPath).size();
    space->destroy();
    // Set to null at once, so that TearDown does not use the destroyed workspace.
    space = nullptr;
    settle();
    EXPECT_TRUE(w->commands().hasClosed()) << "the form heard of its frame's end";
    EXPECT_EQ(0u, w->objectPane()->holderCount());
    // If the polling were still running, this would send another request; the count must stay as
    // it was.
    host.fireNow(1000);
    settle();
    EXPECT_EQ(gets, sentTo(device.get(), CMD_GET, subPath).size());
}

TEST_F(FormWindowTest, CollapsibleSectionsOpenOnValuesAndSendThemAbsentWhenClosed)
{
    // The section holds an optional MTU (its presence byte) and a value it
    // was given; the letters say whether it opens on the load.
    struct Case {
        // The presence byte of the optional MTU: with 1 the section opens on the load even though
        // extra is NONE, and in the third case extra alone is enough.
        unsigned char present;
        uint32_t extra;
        bool opens;
    };
    const uint32_t NONE = 0xFFFFFFFFu;
    const Case cases[] = {{0, NONE, false}, {1, NONE, true}, {0, 7, true}};
    Reference<IConvertor> numbers(numberConvertor(10, 0, 0xFFFFFFFEu, NONE, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.present) << " " << c.extra);
        // These locals play the record's part: the views and the section are given their addresses
        // and write into them on commit. Each round must therefore destroy its frame before it
        // ends.
        unsigned char present = c.present;
        uint32_t mtu = 1500, extra = c.extra, plain = 3;
        Reference<IObjectPane> pane(createObjectPane(row(0), PANE_FORM, false));
        ObjectPane* form = static_cast<ObjectPane*>(pane.get());
        pane->addView("plain", numberTextView(string("Plain"), &plain, numbers.get(), 8), string());
        CollapsibleSection* section = pane->addCollapsible(string("Advanced"), nullptr);
        ASSERT_NE(nullptr, section);
        // Ties the presence byte to the number's editor, so that the section can tell whether the
        // MTU is there, whatever mtu itself holds.
        Reference<IView> optional(optEditView(
            &present, string("MTU"), numberTextView(string("MTU"), &mtu, numbers.get(), 8), string(), numbers.get()));
        section->addView(optional.get(), string());
        // A value without a view of its own. It can open the section by not being NONE, and
        // closing the section sets it back to NONE.
        section->addValue(numbers.get(), &extra);
        // Without a title the section is open for good and its views show.
        CollapsibleSection* open = pane->addCollapsible(string(), nullptr);
        ASSERT_NE(nullptr, open);
        Reference<IView> always(numberTextView(string("Always"), &plain, numbers.get(), 8));
        open->addView(always.get(), string());
        IMDIPane* frame = frameAround(form->window(), 400, 240);
        pane->reloadViews();
        settle();
        EXPECT_EQ(c.opens, section->isExpanded());
        EXPECT_EQ(c.opens, optional->isEnabled()) << "a closed section's views are disabled";
        EXPECT_TRUE(open->isExpanded());
        EXPECT_TRUE(always->isVisible() && always->isEnabled());
        EXPECT_FALSE(pane->isModified()) << "a load that opens is no edit";
        if (!c.opens) {
            // The commit must change nothing, since the section was closed already when it was
            // loaded.
            EXPECT_TRUE(pane->commit(false));
            EXPECT_EQ(0, present) << "an untouched closed section leaves the record";
            EXPECT_EQ(c.extra, extra);
            frame->destroy();
            settle();
            continue;
        }
        EXPECT_TRUE(takeScreenshot(frame->getHandle(), "form-collapsible.png"));
        // A click on the heading closes it: the values go as absent.
        Header* heading = section->header();
        ASSERT_NE(nullptr, heading);
        // Clicks in the middle of the heading by calling its mouse handlers directly, with no real
        // pointer involved. Press and release at the same point together make the click.
        Rect band = heading->headingBand();
        Point at((band.left + band.right) / 2, (band.top + band.bottom) / 2);
        heading->onLButtonDown(MK_LBUTTON, at);
        heading->onLButtonUp(0, at);
        settle();
        EXPECT_FALSE(section->isExpanded());
        EXPECT_FALSE(optional->isVisible());
        EXPECT_TRUE(pane->isModified()) << "closing a section that held values is an edit";
        EXPECT_TRUE(pane->commit(false));
        // Commit has carried the closing over to the storage: the presence byte goes from its old
        // value to 0, and extra, 7 in the third case, becomes NONE.
        EXPECT_EQ(0, present);
        EXPECT_EQ(NONE, extra);
        EXPECT_EQ(3u, plain) << "views outside the section keep their values";
        frame->destroy();
        settle();
    }
}

// A persistent view's record of what the pane hands it.
class StateKeeper : public IPersistent {
public:
    void restoreState(IMessage* message) override { restored = message; }
    void saveState(IMessage* message, unsigned int l) override
    {
        saved = message;
        level = l;
    }
    // Plain pointers, kept to compare with the message that was passed in; the keeper does not own
    // them.
    IMessage* restored = nullptr;
    IMessage* saved = nullptr;
    unsigned int level = 0;
};

class CollectingSink : public ViewSink {
public:
    // Notes the views in the order they are reported and takes no reference, so the views must be
    // held elsewhere.
    void viewAdded(IView* view) override { views.push_back(view); }
    std::vector<IView*> views;
};

TEST_F(FormWindowTest, GridTabsAndDelegatedViewsFindTheirPlaces)
{
    Reference<IConvertor> numbers(numberConvertor(10, 0, 0xFFFFFFFEu, 0xFFFFFFFFu, 0));
    uint32_t values[6] = {1, 2, 3, 4, 5, 6};
    // Each call makes a new text view on the value with that index; the views point into the array
    // above.
    auto view = [&](int i) {
        return numberTextView(string(("Field " + std::to_string(i)).c_str()), &values[i], numbers.get(), 6);
    };

    // A grid of two columns: a row before the first column stays above
    // the columns, each column's rows side by side.
    {
        Reference<IObjectPane> pane(createObjectPane(row(0), 2, false));
        ObjectPane* form = static_cast<ObjectPane*>(pane.get());
        const char* names[4] = {"above", "left", "left2", "right"};
        Reference<LabelView> labels[4];
        for (int i = 0; i < 4; ++i)
            labels[i] = new LabelView(names[i]);
        pane->addView("above", labels[0].get(), string());
        // Starts a column, and the views added after it go there until the next one starts. What
        // was added before the first column belongs to none.
        pane->addGridColumn();
        pane->addView("left", labels[1].get(), string());
        pane->addView("left2", labels[2].get(), string());
        pane->addGridColumn();
        pane->addView("right", labels[3].get(), string());
        IMDIPane* frame = frameAround(form->window(), 460, 200);
        pane->reloadViews();
        settle();
        Point at[4];
        for (int i = 0; i < 4; ++i) {
            // A label without a handle of its own has its bounds in its
            // host window's client area.
            Rect b = labels[i]->label->getBounds();
            // Turned into screen coordinates because the labels may lie in different host windows,
            // where their own bounds could not be compared.
            at[i] = labels[i]->label->toScreen(Point(b.left, b.top));
        }
        const Point above = at[0], left = at[1], left2 = at[2], right = at[3];
        EXPECT_LT(above.y, left.y) << "the row before the columns stays above them";
        EXPECT_EQ(left.y, right.y) << "the columns' first rows side by side";
        EXPECT_GT(right.x, left.x);
        EXPECT_EQ(left.x, left2.x) << "the left column's second row under its first";
        EXPECT_GT(left2.y, left.y);
        EXPECT_TRUE(takeScreenshot(frame->getHandle(), "form-grid.png"));
        frame->destroy();
        settle();
    }

    // Tab pages, a caller's page, and the selected page saved and restored
    // with the persistent views' own state.
    Reference<IMessage> settings(createMessage());
    // The first round saves into the settings and the second, with a new pane, restores from them.
    // The message is the one thing the rounds share, so the selected page can return only through
    // it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "save" : "restore");
        Reference<IObjectPane> pane(createObjectPane(row(0), PANE_TABS, false));
        ObjectPane* form = static_cast<ObjectPane*>(pane.get());
        // Adding a section answers the number of its page; the caller's own page joins the same
        // count as number 2.
        EXPECT_EQ(0, pane->addSection(string("General"), 0));
        pane->addView("general", view(0), string());
        EXPECT_EQ(1, pane->addSection(string("Advanced"), 0));
        pane->addView("advanced", view(1), string());
        Reference<IWindow> custom(createLabel(string("A page of its own"), true));
        EXPECT_EQ(2, pane->addTab(string("Custom"), custom.get()));
        StateKeeper keeper;
        // The pane hands the keeper the same message it is given itself. The checks below compare
        // that pointer, and on saving the level too.
        pane->addPersistent(static_cast<IPersistent*>(&keeper));
        IMDIPane* frame = frameAround(form->window(), 400, 200);
        IPersistent* state = static_cast<IPersistent*>(pane->cast(TYPE_ID_PERSISTENT));
        ASSERT_NE(nullptr, state);
        if (round == 0) {
            pane->selectTab(1);
            state->saveState(settings.get(), 3);
            EXPECT_EQ(settings.get(), keeper.saved);
            EXPECT_EQ(3u, keeper.level);
            ASSERT_NE(nullptr, settings->get(string("tab")));
            // The page is stored under "tab" by its title and not by its number.
            EXPECT_EQ("Advanced", std::string(settings->get(string("tab"))->c_str()));
        } else {
            // A new pane starts on page 0, so the change to 1 after the restore shows that the
            // saved title was used.
            EXPECT_EQ(0, form->tabs()->getSelected());
            state->restoreState(settings.get());
            EXPECT_EQ(1, form->tabs()->getSelected()) << "the saved page is selected again";
            EXPECT_EQ(settings.get(), keeper.restored);
        }
        frame->destroy();
        settle();
    }

    // A delegate takes the views while it is set.
    {
        Reference<IObjectPane> pane(createObjectPane(row(0), PANE_FORM, false));
        ObjectPane* form = static_cast<ObjectPane*>(pane.get());
        Reference<CollapsibleSection> section(pane->addCollapsible(string("Delegated"), nullptr));
        ASSERT_NE(nullptr, section.get());
        // Until the delegate is cleared, views added to the pane go to this section. The order of
        // the calls decides where each view ends up.
        pane->setDelegate(section.get());
        Reference<IView> inside(view(1));
        CollectingSink sink;
        pane->addViewTo(inside.get(), &sink, string());
        pane->addView("named", view(2), string());
        pane->setDelegate(nullptr);
        Reference<IView> outside(view(3));
        pane->addView("outside", outside.get(), string());
        IMDIPane* frame = frameAround(form->window(), 400, 200);
        pane->reloadViews();
        settle();
        // Only the first view was added with a sink. The one added by name also went to the
        // section, but had no sink to report to.
        ASSERT_EQ(1u, sink.views.size());
        EXPECT_EQ(inside.get(), sink.views[0]) << "the sink hears of the delegated view";
        EXPECT_FALSE(inside->isVisible()) << "in the closed section";
        EXPECT_EQ(nullptr, pane->findView(nullptr, "named")) << "a delegate keeps no names";
        EXPECT_EQ(outside.get(), pane->findView(nullptr, "outside"));
        EXPECT_TRUE(outside->isVisible());
        frame->destroy();
        settle();
    }
}

TEST_F(FormWindowTest, DynamicConditionsGovernTheirViewsAsTheValueChanges)
{
    // "dyn" is editable while "on" is set; "more" is shown while it is not.
    Descriptor d("{path:[9], c:["
                 " {type:'bool', name:'on', id:'b1'},"
                 " {type:'cond', name:'dyn', c:[{on:'on', pred:{type:'bool', value:1}}]},"
                 " {type:'cond', name:'more', hidedynamicly:1, c:[{on:'on', pred:{type:'bool', value:0}}]},"
                 " {type:'string', name:'dyn', id:'s2', on:'dyn'},"
                 " {type:'string', name:'more', id:'s3', on:'more'}]}");
    CType type;
    type.read(d.root());
    ASSERT_TRUE(type.realize());
    Reference<GenericObject> record(type.newRecord());
    // A reference into the record's bytes, valid while the record is held. Writing through it
    // tells nobody, so each change needs reloadViews before the views can follow.
    bool& on = *reinterpret_cast<bool*>(record->bytes() + type.slot("on")->offset);
    on = true;
    Reference<IObjectPane> pane(createObjectPane(record.get(), PANE_FORM, false));
    ObjectPane* form = static_cast<ObjectPane*>(pane.get());
    // Builds the views from the type's slots and registers the conditions with the pane; both are
    // needed before the groups can be counted.
    type.buildEditor(nullptr, pane.get(), record.get(), false);
    IMDIPane* frame = frameAround(form->window(), 400, 200);
    pane->reloadViews();
    settle();
    EXPECT_EQ(2u, form->conditionGroupCount()) << "one group per dynamic condition of the type";
    IView* dyn = pane->findView(nullptr, "dyn");
    IView* more = pane->findView(nullptr, "more");
    ASSERT_TRUE(dyn && more);
    struct Case {
        bool on;
        bool dynEnabled, moreShown;
    };
    // With on set, the first condition holds and "dyn" can be edited; the second asks for 0, so
    // "more" is hidden. The last case returns to the start, which catches a condition that works
    // in one direction only.
    const Case cases[] = {{true, true, false}, {false, false, true}, {true, true, false}};
    for (const Case& c : cases) {
        on = c.on;
        pane->reloadViews();
        settle();
        EXPECT_EQ(c.dynEnabled, dyn->isEnabled()) << "on " << c.on;
        EXPECT_EQ(c.moreShown, more->isVisible()) << "on " << c.on;
    }
    EXPECT_TRUE(pane->commit(false)) << "hidden and disabled views take no part in the commit";
    frame->destroy();
    settle();
    // Checked after settle, because the pane is still held here while its frame has already gone.
    EXPECT_EQ(0u, form->conditionGroupCount()) << "a form that ended governs nothing more";
}

// A deck chooses its page by the stored kind (a number's text view has no
// live value), a load swaps the page, and the commit packs the shown page
// only; a group without id sends its children as absent while closed; the
// rows before a tab slot stay above its page.
TEST_F(FormWindowTest, DecksGroupsAndTabsFromDescriptorsLayTheirViewsOut)
{
    Descriptor d("{path:[9], c:["
                 " {type:'number', name:'kind', id:'u1'},"
                 " {type:'deck', selon:'kind', panes:["
                 "   {vals:[1], c:[{type:'string', name:'first', id:'s2'}]},"
                 "   {vals:[2], c:[{type:'string', name:'second', id:'s3'}, {type:'separator'}]}]},"
                 " {type:'group', name:'Advanced', c:[{type:'string', name:'inner', id:'s4'}]},"
                 " {type:'tab', name:'More'},"
                 " {type:'label', name:'Only a label'},"
                 " {type:'string', name:'late', id:'s5'}]}");
    CType type;
    type.read(d.root());
    ASSERT_TRUE(type.realize());
    // The tab slot is what moves the type from the plain layout to this mode; without the right
    // mode the pane made below would lay the rows out differently.
    EXPECT_EQ(1u, type.layoutMode);
    Reference<GenericObject> record(type.newRecord());
    // Refers to the stored number directly, so a test can change the kind without typing; the deck
    // follows at the next load.
    uint32_t& kind = *reinterpret_cast<uint32_t*>(record->bytes() + type.slot("kind")->offset);
    kind = 1;
    // The form is made in the mode the type's slots gave, as a form
    // window makes it: the rows before the tab stay above its page.
    Reference<IObjectPane> pane(createObjectPane(record.get(), static_cast<int>(type.layoutMode), false));
    ObjectPane* form = static_cast<ObjectPane*>(pane.get());
    type.buildEditor(nullptr, pane.get(), record.get(), false);
    IMDIPane* frame = frameAround(form->window(), 420, 300);
    pane->reloadViews();
    settle();
    ASSERT_EQ(1u, form->switchGroupCount());
    ASSERT_NE(nullptr, form->tabs());
    EXPECT_EQ(1, form->tabs()->getTabCount()) << "one page, opened by the tab slot";
    IView* first = pane->findView(nullptr, "first");
    IView* second = pane->findView(nullptr, "second");
    ASSERT_TRUE(first && second) << "views of a deck's pages are found by name";
    EXPECT_NE(nullptr, pane->findView(nullptr, "late"));
    struct Case {
        uint32_t kind;
        bool firstShown, secondShown;
    };
    // Page one lists the value 1 and page two the value 2, so 5 matches neither and both stay
    // hidden. Returning to 1 shows that the deck recovers from having no page.
    const Case cases[] = {{1, true, false}, {2, false, true}, {5, false, false}, {1, true, false}};
    for (const Case& c : cases) {
        kind = c.kind;
        pane->reloadViews();
        settle();
        EXPECT_EQ(c.firstShown, first->isVisible()) << "kind " << c.kind;
        EXPECT_EQ(c.secondShown, second->isVisible()) << "kind " << c.kind;
    }
    kind = 2;
    pane->reloadViews();
    // The deck has just swapped its page, so the deferred relayout must have run before the
    // screenshot is taken.
    settleLayout();
    EXPECT_TRUE(takeScreenshot(frame->getHandle(), "form-deck.png"));
    // Commit has to come before the packing, since the packer reads the record and not the views.
    EXPECT_TRUE(pane->commit(false));
    nv::message out;
    type.getPacker()->pack(out, record.get());
    // The number is the one in the descriptor's id: 's2' belongs to the first page, 's3' to the
    // second, 's4' to the closed group and 's5' to the row on the tab.
    EXPECT_FALSE(out.has(nv::string_id(2))) << "a hidden page is not sent";
    EXPECT_TRUE(out.has(nv::string_id(3)));
    EXPECT_FALSE(out.has(nv::string_id(4))) << "a closed group sends its children as absent";
    EXPECT_TRUE(out.has(nv::string_id(5)));
    frame->destroy();
    settle();
    EXPECT_EQ(0u, form->switchGroupCount()) << "a form that ended switches nothing more";
}

// The owner of a paged window's page objects: keeps their listeners and
// tells them of a change, as a map or holder tells of a device event.
class PageOwner : public IObjectOwner {
public:
    // Ignores which object is meant: all pages share one list, so its size counts the
    // registrations of every object.
    void addListener(IObject*, EventListener* listener) override { listeners.push_back(listener); }
    void removeListener(IObject*, EventListener* listener) override
    {
        // Removes every entry equal to this listener, also when it was registered more than once.
        listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
    }
    void commitChanges(IObject*, EventListener*) override {}
    void refreshObject(IObject*, uint32_t) override {}
    bool isReady() override { return true; }
    bool canChange() override { return true; }
    string getProviderName() override { return string(); }
    void notifyChanged(IObject*) override
    {
        // Works on a copy, so a listener may remove itself or others during the event without
        // disturbing the loop.
        std::vector<EventListener*> now = listeners;
        for (EventListener* l : now)
            l->onEvent(nullptr);
    }
    std::vector<EventListener*> listeners;
};

// A paged window shows one page at a time, chosen in its combo box. It
// turns to the page whose object becomes active, keeps an active choice
// while it stays active, and keeps a page the user chose while it was not
// active; a page that is no window is left out. Its frame going lets go
// of the objects' owners.
TEST_F(FormWindowTest, PagedWindowTurnsToTheActivePageUnlessChosenFreely)
{
    Descriptor d("{path:[9], c:[{type:'active', id:'b2'}, {type:'string', name:'n', id:'s1'}]}");
    CType type;
    type.read(d.root());
    ASSERT_TRUE(type.realize());
    ASSERT_TRUE(type.getPacker()->hasUnpackField(FIELD_TAG_ACTIVE));
    PageOwner owner;
    std::vector<Reference<GenericObject>> records;
    for (int i = 0; i < 3; ++i) {
        records.emplace_back(type.newRecord());
        // The owner must be set before the page is added, because that is when the window
        // registers its listener with the owner.
        records.back()->setOwner(&owner);
        *reinterpret_cast<bool*>(records.back()->bytes() + type.slot("active")->offset) = false;
    }
    // Changes the flag in the record, then lets the owner tell the window, as a device event
    // would. The settle completes the turn of the page before the next check.
    const auto setActive = [&](int i, bool on) {
        *reinterpret_cast<bool*>(records[i]->bytes() + type.slot("active")->offset) = on;
        owner.notifyChanged(records[i].get());
        settle();
    };
    PagedWindow* paged = createPagedWindow(string("Pages"));
    const char* const titles[] = {"First", "Second", "Third"};
    std::vector<Reference<IWindow>> pages;
    for (int i = 0; i < 3; ++i) {
        pages.emplace_back(createLabel(string("page ") + string(titles[i]), true));
        paged->addPage(string(titles[i]), pages.back().get(), records[i].get());
    }
    // Passes an object where a window is expected. It is not taken as a page, so both the page
    // count and the number of listeners stay at three.
    paged->addPage(string("No window"), records[0].get(), nullptr);
    EXPECT_EQ(3u, paged->pageCount()) << "an object is no page";
    EXPECT_EQ(3u, owner.listeners.size());
    IMDIPane* frame = paged->frame();
    space->add(frame);
    frame->setBounds(nullptr, Rect(10, 10, 260, 160), 0);
    frame->setVisible(true);
    space->activateFrame(frame);
    // Answers the page on show after checking that three things agree: the value in the combo box,
    // the window's own page number and the visibility of all three pages.
    const auto shown = [&] {
        unsigned int value = IComboBox::NO_VALUE;
        EXPECT_TRUE(paged->chooser()->getValue(&value));
        EXPECT_EQ(static_cast<int>(value), paged->shownPage()) << "the deck shows what the box names";
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(i == paged->shownPage(), pages[i]->isVisible()) << "page " << i;
        return paged->shownPage();
    };

    // Nothing active: the first page shows, as no choice of the user's.
    paged->finish();
    frame->setBounds(nullptr, Rect(10, 10, 260, 160), 0);
    settle();
    EXPECT_EQ(0, shown());
    EXPECT_EQ("First", std::string(paged->chooser()->getText().c_str()));
    // Page 1 turns active and takes over from the default. Page 2 joining it changes nothing; when
    // page 1 lapses, page 2 is the first active one left.
    setActive(1, true);
    EXPECT_EQ(1, shown()) << "the page that turned active";
    setActive(2, true);
    EXPECT_EQ(1, shown()) << "an active page stays while it is active";
    setActive(1, false);
    EXPECT_EQ(2, shown()) << "the first page still active";
    // The resolution is a global setting, so it is put back to 96 after the loop.
    for (unsigned int dpi : {96u, 144u}) {
        setDPI(dpi, dpi);
        frame->relayout();
        settle();
        EXPECT_TRUE(takeScreenshot(frame->getHandle(), "paged-window-" + std::to_string(dpi) + ".png"));
    }
    setDPI(96, 96);

    // The user's choice of a page that is not active stays.
    paged->chooser()->setValue(0);
    settle();
    EXPECT_EQ(0, shown());
    setActive(1, true);
    setActive(2, false);
    EXPECT_EQ(0, shown()) << "a page chosen freely stays";
    // Chosen while active, it gives way once it is not.
    paged->chooser()->setValue(1);
    setActive(1, false);
    EXPECT_EQ(1, shown()) << "nothing active: the choice stays";
    setActive(2, true);
    EXPECT_EQ(2, shown());

    frame->destroy();
    settle();
    // The window object may outlast its frame, so its listeners have to be removed when the frame
    // ends and not later.
    EXPECT_TRUE(owner.listeners.empty()) << "a closed window hears no object";
}

// A group and a grid on a deck's page hide and show with the page: their
// headers and views go when another page is chosen, and come back as the
// group's open state leaves them.
TEST_F(FormWindowTest, GroupsAndGridsOnADeckPageFollowThePage)
{
    Descriptor d(
        "{path:[9], c:["
        " {type:'number', name:'kind', id:'u1'},"
        " {type:'deck', selon:'kind', panes:["
        "   {vals:[1], c:[{type:'group', name:'Advanced', id:'b6', c:[{type:'string', name:'inner', id:'s4'}]},"
        "                 {type:'grid', name:'Cells', cols:2, c:[{type:'string', name:'left', id:'s7'},"
        "                                                     {type:'string', name:'right', id:'s8'}]}]},"
        "   {vals:[2], c:[{type:'string', name:'second', id:'s3'}]}]}]}");
    CType type;
    type.read(d.root());
    ASSERT_TRUE(type.realize());
    Reference<GenericObject> record(type.newRecord());
    uint32_t& kind = *reinterpret_cast<uint32_t*>(record->bytes() + type.slot("kind")->offset);
    // This group has an id, so its open state is a stored flag that the test can set. The group in
    // the test before has none and starts closed.
    bool& open = *reinterpret_cast<bool*>(record->bytes() + type.slot("Advanced")->offset);
    kind = 1;
    open = true;
    Reference<IObjectPane> pane(createObjectPane(record.get(), static_cast<int>(type.layoutMode), false));
    ObjectPane* form = static_cast<ObjectPane*>(pane.get());
    type.buildEditor(nullptr, pane.get(), record.get(), false);
    IMDIPane* frame = frameAround(form->window(), 420, 300);
    pane->reloadViews();
    settle();
    struct Case {
        uint32_t kind;
        bool open;
        size_t edits; // visible: kind's, then the shown page's
    };
    // Page 1 open: kind, inner, left, right; closed: kind, left, right.
    const Case cases[] = {{1, true, 4}, {2, true, 2}, {1, true, 4}, {2, false, 2}, {1, false, 3}};
    for (const Case& c : cases) {
        kind = c.kind;
        open = c.open;
        pane->reloadViews();
        // Pages and groups change which rows are shown, so the deferred layout must be finished
        // before the editors are counted.
        settleLayout();
        // Counted by the toolkit's shown state of each editor.
        size_t shown = 0;
        // The list already leaves out editors whose native windows are hidden; isShown then asks
        // the toolkit's own state, and both must agree for an editor to count.
        for (ITextEdit* e : edits(frame))
            shown += static_cast<IWindow*>(e->cast(TYPE_ID_WINDOW))->isShown() ? 1 : 0;
        EXPECT_EQ(c.edits, shown) << "kind " << c.kind << " open " << c.open;
    }
    kind = 1;
    open = true;
    pane->reloadViews();
    settleLayout();
    EXPECT_TRUE(takeScreenshot(frame->getHandle(), "form-deck-group-grid.png"));
    // The other page's group is neither checked nor stored: its values go
    // out only with its page.
    kind = 2;
    pane->reloadViews();
    settle();
    EXPECT_TRUE(pane->commit(false));
    nv::message out;
    type.getPacker()->pack(out, record.get());
    EXPECT_FALSE(out.has(nv::string_id(4)));
    EXPECT_FALSE(out.has(nv::string_id(7)));
    EXPECT_TRUE(out.has(nv::string_id(3)));
    frame->destroy();
    settle();
}

} // namespace
