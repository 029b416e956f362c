// Forms against the device peer: value kinds, a row's form, questions and
// the layout forms (tabs, grid, group, deck).
// The socket header goes before windows.h.
#include <winsock2.h>

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/table_window/table_window_peer_fixture.h"

namespace {

using namespace table_window;

// The "Value kinds" table shows a column per kind over the device's rows;
// the form of a row takes an edit of each kind that a text box edits, and
// OK sends them all in one change that the device keeps.
TEST_F(TableWindowPeerTest, ValueKindsShowAColumnPerKindAndTheirFormSendsTheEdits)
{
    ObjectTableWindow* window = open("Value kinds");
    ASSERT_NE(nullptr, window);
    // A tab per map of the service: the kinds first, then their partners.
    ASSERT_EQ(2u, window->getPaneCount());
    ITable* table = window->getPane(0)->getTable();
    ASSERT_TRUE(pumpUntil([&] { return table->model().rowCount() == 3; }, 20000)) << table->model().rowCount();
    struct Cell {
        const char* column;
        const char* shown; // in the first row
    };
    const Cell cells[] = {
        {"Address", "192.168.88.1"},
        {"Netmask", "24"},
        {"IPv6 Network", "fd00:1::/64"},
        {"MAC Address", "02:00:5E:10:00:01"},
        {"Level", "low"},
        {"Either", "medium"},
        {"Partner", "partner2"},
        {"Partner Name", "partner2"},
        {"Date and Time", "Nov/15/2023 01:01:01"},
        {"Ports", "1000-2000"},
        {"Multi Numbers", "1, 2"},
        {"State List", "low, high, !none, !low"},
        {"Elements", "10/element 1, 11/element 2"},
        {"Routes", "192.168.88.1 via 1, 10.0.0.10 via 2"},
        {"Port Counts", "22, 4, 80, 9"},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(c.shown, cellText(table, c.column, 0)) << c.column;
    IObject* first = table->model().row(0).object;
    ASSERT_NE(nullptr, first);
    const uint32_t firstId = first->getID();

    // Edit one field of each kind by typing into its box: found beside its
    // title, or by the text it shows.
    struct Edit {
        const char* title;   // or null:
        const char* holding; // the text the box shows
        const char* typed;
        uint32_t key; // the u32 field that carries it, or 0: checked below
        uint32_t sent;
    };
    const Edit edits[] = {
        {"Address", nullptr, "10.1.2.3", 0x11, 0x0302010a},
        {"Service", nullptr, "127.0.0.1:9090", 0x14, 9090},
        {nullptr, "0:7", "5:6", 0x23, 5},
        {nullptr, "00:01:30", "00:02:00", 0x2f, 120},
        {nullptr, "1000-2000", "1500-2500", 0x32, 2500},
        {nullptr, "10..20", "5..15", 0x34, 15},
        {nullptr, "13:05:00", "14:00:00", 0x2e, 50400},
        {nullptr, "Nov/15/2023 01:01:01", "Nov/16/2023 02:00:00", 0x2c, 7200},
        {nullptr, "fd00:1::/64", "fd00:1::/48", 0x19, 48},
        {nullptr, "fe80::1", "fe80::99", 0, 0},
        {nullptr, "02:00:5E:10:00:01", "02:00:00:00:00:09", 0, 0},
        {nullptr, "1,2", "4,5,6", 0, 0},
    };
    for (unsigned int dpi : {96u, 144u}) {
        setDPI(dpi, dpi);
        ObjectWindow* form = new ObjectWindow(first, false);
        Reference<ObjectWindow> held(form);
        IMDIPane* frame = form->frame();
        space->add(frame);
        // As tall as the main window allows: the form scrolls below.
        frame->setBounds(nullptr, Rect(10, 10, 770, 530), 0);
        frame->setVisible(true);
        space->activateFrame(form->frame());
        // The frame lays its form out again on a timer of its own.
        pumpFor(500);
        EXPECT_TRUE(takeScreenshot(frame->getHandle(), "value-kinds-form-" + std::to_string(dpi) + ".png"));
        if (dpi != 96) {
            form->close();
            pumpPending();
            continue;
        }
        for (const Edit& e : edits) {
            ITextEdit* box = e.title ? editBeside(frame, e.title) : editHolding(frame, e.holding);
            EXPECT_NE(nullptr, box) << (e.title ? e.title : e.holding);
            if (box)
                typeInto(box, e.typed);
        }
        const unsigned long before = asked("80,0")[CMD_SETOBJ];
        form->buttons()->clickButton(FORM_OK);
        pumpPending();
        // A form the device cannot take (a value that does not read back)
        // shows its error box and sends nothing.
        ASSERT_TRUE(pumpUntil([&] { return asked("80,0")[CMD_SETOBJ] == before + 1; }, 10000));
        EXPECT_TRUE(form->commands().hasClosed()) << "OK closes a form whose change the device took";
        const nv::message set = lastAsked("80,0", CMD_SETOBJ);
        EXPECT_EQ(firstId, set.getU32(nv::FIELD_U32 | STD_ID, 0));
        for (const Edit& e : edits) {
            if (e.key) {
                EXPECT_EQ(e.sent, set.getU32(nv::FIELD_U32 | e.key, ~e.sent)) << e.typed;
            }
        }
        EXPECT_EQ(1700092800u, set.getU32(nv::FIELD_U32 | 0x2b, 0)) << "the date of the date and time";
        EXPECT_EQ(5u, set.getU32(nv::FIELD_U32 | 0x33, 0)) << "the low end of the range";
        EXPECT_EQ(6u, set.getU32(nv::FIELD_U32 | 0x24, 0)) << "the pair's second element";
        EXPECT_EQ(1500u, set.getU32(nv::FIELD_U32 | 0x31, 0)) << "the range's low end";
        const nv::addr6 address = set.getAddr6(nv::FIELD_ADDR6 | 0x17, nv::addr6());
        EXPECT_EQ(0xfe, address.bytes[0]);
        EXPECT_EQ(0x99, address.bytes[15]);
        const nv::byte_vector mac = set.getRaw(nv::FIELD_RAW | 0x1a, nv::byte_vector());
        ASSERT_EQ(6u, mac.size());
        EXPECT_EQ(9, mac[5]);
        const vector<uint32_t> numbers = set.getU32Array(nv::FIELD_U32_ARRAY | 0x37);
        ASSERT_EQ(3u, numbers.size());
        EXPECT_EQ(6u, numbers[2]);
        // The device keeps the change: the row shows it.
        EXPECT_TRUE(pumpUntil([&] { return cellText(table, "Address", 0) == "10.1.2.3"; }, 10000))
            << cellText(table, "Address", 0);
    }
    setDPI(96, 96);
    window->getWindow()->destroy();
    pumpPending();
}

// A double click on a row opens its form. OK on an untouched form sends
// nothing; a new MTU and OK change the row on the device. Insert, a name
// and OK add an interface.
TEST_F(TableWindowPeerTest, ARowsFormChangesItOnTheDeviceAndInsertAddsOne)
{
    InstalledForms forms(space);
    ObjectTableWindow* window = open("Interface List");
    ASSERT_NE(nullptr, window);
    ITable* table = window->getCurrentPane()->getTable();
    ASSERT_TRUE(pumpUntil([&] { return table->model().rowCount() == 10; }, 20000)) << table->model().rowCount();
    EXPECT_EQ("1500", cellText(table, "MTU", 2));
    ASSERT_EQ(0u, peer.command("resetcounters").rfind("ok", 0));
    const auto doubleClick = [&](uint32_t row) {
        select(table, row);
        const Point at(40, getEMSize(1.3f) + static_cast<int32_t>(table->model().rowTop(row + 1)) - 3);
        table->onLButtonDblClick(0, at);
        pumpPending();
    };

    doubleClick(1);
    ASSERT_EQ(std::vector<std::string>{"Interface <ether2>"}, forms.titles());
    IWindow* untouched = forms.window("Interface <ether2>");
    ASSERT_TRUE(pumpUntil([&] { return editBeside(untouched, "MTU") != nullptr; }, 10000));
    IToolbar* buttons = formButtons(untouched, FORM_OK);
    ASSERT_NE(nullptr, buttons);
    buttons->clickButton(FORM_OK);
    EXPECT_TRUE(pumpUntil([&] { return forms.titles().empty(); }, 10000)) << "OK closes the form";
    pumpFor(300);
    EXPECT_EQ(0ul, asked("20,0")[CMD_SETOBJ]) << "nothing changed, nothing sent";

    const uint32_t thirdId = table->model().row(2).object->getID();
    doubleClick(2);
    ASSERT_EQ(std::vector<std::string>{"Interface <ether3>"}, forms.titles());
    IWindow* frame = forms.window("Interface <ether3>");
    ASSERT_TRUE(pumpUntil([&] { return editBeside(frame, "MTU") != nullptr; }, 10000));
    ITextEdit* mtu = editBeside(frame, "MTU");
    EXPECT_EQ("1500", text(mtu->getText()));
    typeInto(mtu, "9000");
    takeScreenshot(frame->getHandle(), "interface-form.png");
    formButtons(frame, FORM_OK)->clickButton(FORM_OK);
    ASSERT_TRUE(pumpUntil([&] { return asked("20,0")[CMD_SETOBJ] == 1; }, 10000));
    const nv::message set = lastAsked("20,0", CMD_SETOBJ);
    EXPECT_EQ(thirdId, set.getU32(nv::FIELD_U32 | STD_ID, 0));
    EXPECT_EQ(9000u, set.getU32(nv::FIELD_U32 | 0x14, 0));
    EXPECT_TRUE(pumpUntil([&] { return cellText(table, "MTU", 2) == "9000"; }, 10000)) << cellText(table, "MTU", 2);
    EXPECT_TRUE(pumpUntil([&] { return forms.titles().empty(); }, 10000)) << "OK closes the form";

    // Insert opens a new interface's form; OK adds it.
    press(table, VK_INSERT, false);
    ASSERT_EQ(std::vector<std::string>{"New Interface"}, forms.titles());
    IWindow* fresh = forms.window("New Interface");
    ASSERT_TRUE(pumpUntil([&] { return editBeside(fresh, "Name") != nullptr; }, 10000));
    typeInto(editBeside(fresh, "Name"), "ether9");
    typeInto(editBeside(fresh, "MTU"), "1400");
    formButtons(fresh, FORM_OK)->clickButton(FORM_OK);
    ASSERT_TRUE(pumpUntil([&] { return asked("20,0")[CMD_ADDOBJ] == 1; }, 10000));
    const nv::message added = lastAsked("20,0", CMD_ADDOBJ);
    EXPECT_EQ("ether9", text(added.getString(nv::FIELD_STRING | 0x10, string())));
    EXPECT_EQ(1400u, added.getU32(nv::FIELD_U32 | 0x14, 0));
    EXPECT_TRUE(pumpUntil([&] { return table->model().rowCount() == 11; }, 10000)) << table->model().rowCount();
    bool shown = false;
    for (uint32_t r = 0; r < table->model().rowCount(); ++r)
        shown = shown || (cellText(table, "Name", r) == "ether9" && cellText(table, "MTU", r) == "1400");
    EXPECT_TRUE(shown) << "the added interface has its row";
    EXPECT_TRUE(pumpUntil([&] { return forms.titles().empty(); }, 10000)) << "OK closes the form";
    EXPECT_EQ(1ul, asked("20,0")[CMD_SETOBJ]) << "adding sends no change besides";
    window->getWindow()->destroy();
    pumpPending();
}

// The box of this process with the title: whether it shows the text; the
// button (Yes 4, No 8, OK 1) then answers it. False when no such box comes.
bool answerBox(const std::string& title, const std::string& shown, unsigned int button)
{
    HWND handle = nullptr;
    if (!pumpUntil([&] { return (handle = findOwnWindow(nullptr, title.c_str())) != nullptr; }, 10000))
        return false;
    IWindow* box = IWindow::findWindow(handle);
    if (!box)
        return false;
    bool hasText = false;
    IToolbar* bar = nullptr;
    for (IWindow* c = box->getChild(nullptr); c; c = box->getChild(c)) {
        hasText = hasText || text(c->getText()) == shown;
        if (!bar)
            bar = static_cast<IToolbar*>(c->cast(IToolbar::TYPE_ID));
    }
    if (!bar || !bar->getButton(button) || !bar->getButton(button)->isVisible())
        return false;
    bar->clickButton(button);
    pumpPending();
    return hasText;
}

// The questions of a form with edits, answered both ways against the
// device: Copy and Disable/Enable ask whether to commit first; a row that
// the device drops during an edit asks for a copy, which OK adds. Enable
// on an interface not yet added is refused.
TEST_F(TableWindowPeerTest, AFormsQuestionsAnsweredYesAndNo)
{
    InstalledForms forms(space);
    ObjectTableWindow* window = open("Interface List");
    ASSERT_NE(nullptr, window);
    ITable* table = window->getCurrentPane()->getTable();
    ASSERT_TRUE(pumpUntil([&] { return table->model().rowCount() == 10; }, 20000)) << table->model().rowCount();
    ASSERT_EQ(0u, peer.command("resetcounters").rfind("ok", 0));
    const auto idOf = [&](uint32_t row) { return table->model().row(row).object->getID(); };
    // Opens the row's form and types a new MTU into it.
    const auto editRow = [&](uint32_t row, const char* mtu) -> IWindow* {
        openObjectWindow(table->model().row(row).object);
        pumpPending();
        const std::string title = text(table->model().row(row).object->getName());
        IWindow* frame = forms.window(title);
        if (!frame || !pumpUntil([&] { return editBeside(frame, "MTU") != nullptr; }, 10000))
            return nullptr;
        typeInto(editBeside(frame, "MTU"), mtu);
        return frame;
    };
    const std::string commitTitle = "Request for commit";

    // Copy, No: the copy opens with the device's values; nothing is sent.
    const uint32_t fifthId = idOf(4);
    IWindow* fourth = editRow(3, "9100");
    ASSERT_NE(nullptr, fourth);
    formButtons(fourth, FORM_COPY)->clickButton(FORM_COPY);
    EXPECT_TRUE(answerBox(commitTitle, "Do you want commit all the changes before copying?", 8));
    ASSERT_NE(nullptr, forms.window("New Interface"));
    IWindow* copy = forms.window("New Interface");
    ASSERT_TRUE(pumpUntil([&] { return editBeside(copy, "MTU") != nullptr; }, 10000));
    EXPECT_EQ("1500", text(editBeside(copy, "MTU")->getText()));
    EXPECT_EQ(0ul, asked("20,0")[CMD_SETOBJ]);
    // Its OK adds it right after the copied row.
    formButtons(copy, FORM_OK)->clickButton(FORM_OK);
    ASSERT_TRUE(pumpUntil([&] { return asked("20,0")[CMD_ADDOBJ] == 1; }, 10000));
    EXPECT_EQ(fifthId, lastAsked("20,0", CMD_ADDOBJ).getU32(nv::FIELD_U32 | STD_NEXTID, 0)) << "the copy's next id";
    EXPECT_TRUE(pumpUntil([&] { return table->model().rowCount() == 11; }, 10000));
    EXPECT_EQ("ether4", cellText(table, "Name", 4)) << "the copy stands after its original";

    // Copy, Yes: the edits go to the device first, then the copy carries them.
    formButtons(fourth, FORM_COPY)->clickButton(FORM_COPY);
    EXPECT_TRUE(answerBox(commitTitle, "Do you want commit all the changes before copying?", 4));
    ASSERT_TRUE(pumpUntil([&] { return asked("20,0")[CMD_SETOBJ] == 1; }, 10000));
    EXPECT_EQ(9100u, lastAsked("20,0", CMD_SETOBJ).getU32(nv::FIELD_U32 | 0x14, 0));
    ASSERT_TRUE(pumpUntil([&] { return forms.window("New Interface") != nullptr; }, 10000));
    copy = forms.window("New Interface");
    ASSERT_TRUE(pumpUntil([&] { return editBeside(copy, "MTU") != nullptr; }, 10000));
    EXPECT_EQ("9100", text(editBeside(copy, "MTU")->getText()));
    closeAllWindows();
    pumpPending();

    // Disable with an edit, No: the flag goes without the edit; Enable
    // with an edit, Yes: the edit goes with the flag.
    struct Case {
        uint32_t row;
        unsigned int button;
        const char* question;
        unsigned int answer;
        bool disabled;
        uint32_t mtu; // the device's, or the edit's
    } cases[] = {
        {1, FORM_DISABLE, "Do you want commit all the changes before disabling?", 8, true, 1500},
        {5, FORM_ENABLE, "Do you want commit all the changes before enabling?", 4, false, 9200},
    };
    for (const Case& c : cases) {
        const unsigned long before = asked("20,0")[CMD_SETOBJ];
        const uint32_t id = idOf(c.row);
        IWindow* frame = editRow(c.row, "9200");
        ASSERT_NE(nullptr, frame) << c.row;
        IToolbar* buttons = formButtons(frame, c.button);
        ASSERT_NE(nullptr, buttons) << c.row;
        ASSERT_TRUE(buttons->getButton(c.button)->isVisible()) << c.row;
        buttons->clickButton(c.button);
        EXPECT_TRUE(answerBox(commitTitle, c.question, c.answer)) << c.row;
        ASSERT_TRUE(pumpUntil([&] { return asked("20,0")[CMD_SETOBJ] == before + 1; }, 10000)) << c.row;
        const nv::message set = lastAsked("20,0", CMD_SETOBJ);
        EXPECT_EQ(id, set.getU32(nv::FIELD_U32 | STD_ID, 0)) << c.row;
        EXPECT_EQ(c.disabled, set.getBool(nv::FIELD_BOOL | STD_DISABLED, !c.disabled)) << c.row;
        EXPECT_EQ(c.mtu, set.getU32(nv::FIELD_U32 | 0x14, 0)) << c.row;
        closeAllWindows();
        pumpPending();
    }

    // Enable on an interface not yet added is refused with a message.
    press(table, VK_INSERT, false);
    IWindow* fresh = forms.window("New Interface");
    ASSERT_NE(nullptr, fresh);
    IToolbar* freshButtons = formButtons(fresh, FORM_DISABLE);
    ASSERT_NE(nullptr, freshButtons);
    const unsigned long setsBefore = asked("20,0")[CMD_SETOBJ];
    freshButtons->clickButton(freshButtons->getButton(FORM_DISABLE)->isVisible() ? FORM_DISABLE : FORM_ENABLE);
    EXPECT_TRUE(answerBox("New Interface Error", "Can not enable/disable not added object", 1));
    pumpFor(300);
    EXPECT_EQ(setsBefore, asked("20,0")[CMD_SETOBJ]);
    EXPECT_EQ(1ul, asked("20,0")[CMD_ADDOBJ]);
    closeAllWindows();
    pumpPending();

    // The device drops the row during an edit: Yes makes the form a new
    // object, whose OK adds it with the edit.
    const uint32_t seventhId = idOf(7);
    const std::string seventh = text(table->model().row(7).object->getName());
    IWindow* edited = editRow(7, "9300");
    ASSERT_NE(nullptr, edited);
    ASSERT_EQ("ok", peer.command("drop 20,0 " + std::to_string(seventhId)));
    EXPECT_TRUE(answerBox(seventh + " was removed", "Object was removed. Do you want to make a copy of it?", 4));
    ASSERT_EQ(1u, forms.titles().size()) << "the form stays";
    IWindow* remade = getWindowManager()->getWindow(0);
    formButtons(remade, FORM_OK)->clickButton(FORM_OK);
    ASSERT_TRUE(pumpUntil([&] { return asked("20,0")[CMD_ADDOBJ] == 2; }, 10000));
    const nv::message readded = lastAsked("20,0", CMD_ADDOBJ);
    EXPECT_EQ(9300u, readded.getU32(nv::FIELD_U32 | 0x14, 0));
    EXPECT_FALSE(readded.hasU32(nv::FIELD_U32 | STD_ID)) << "a new object has no id yet";
    EXPECT_TRUE(pumpUntil([&] { return forms.titles().empty(); }, 10000)) << "OK closes the form";
    window->getWindow()->destroy();
    pumpPending();
}

// The label of the title in the frame, found as a user finds it.
IWindow* labelOf(IWindow* top, const std::string& title)
{
    const std::string shown = text(top->getText());
    if (!top->cast(ITextEdit::TYPE_ID) && (shown == title || shown == title + ":"))
        return top;
    for (IWindow* c = top->getChild(nullptr); c; c = top->getChild(c))
        if (IWindow* found = labelOf(c, title))
            return found;
    return nullptr;
}

bool labelShown(IWindow* top, const std::string& title)
{
    IWindow* label = labelOf(top, title);
    return label && label->isShown();
}

// The window's bounds in the frame's terms: the form's views are windows
// without handles of their own, placed in their parents.
Rect boundsIn(IWindow* top, ITextEdit* edit)
{
    if (!edit)
        return Rect();
    Rect r = edit->getBounds();
    for (IWindow* p = edit->getParent(); p && p != top; p = p->getParent()) {
        const Rect b = p->getBounds();
        r = Rect(r.left + b.left, r.top + b.top, r.right + b.left, r.bottom + b.top);
    }
    return r;
}

// The open window of the title's beginning, or null.
IWindow* windowStartingWith(const std::string& start)
{
    for (uint32_t i = 0; i < getWindowManager()->getWindowCount(); ++i) {
        IWindow* w = getWindowManager()->getWindow(i);
        if (text(w->getText()).rfind(start, 0) == 0)
            return w;
    }
    return nullptr;
}

size_t windowsStartingWith(const std::string& start)
{
    size_t n = 0;
    for (uint32_t i = 0; i < getWindowManager()->getWindowCount(); ++i)
        n += text(getWindowManager()->getWindow(i)->getText()).rfind(start, 0) == 0;
    return n;
}

// The peer's "Form layouts" rows open by a double click into forms with a
// deck chosen by the kind, a group with its own bool, a grid on a tab page
// and a status section that reads the row's own holder. Changing the kind
// swaps the page; OK sends the shown page's values only. The row's comment
// opens in one comment window per object, whose OK sends it.
TEST_F(TableWindowPeerTest, LayoutFormsShowTabsGridGroupDeckAndTheirComment)
{
    InstalledForms forms(space);
    ObjectTableWindow* window = open("Form layouts");
    ASSERT_NE(nullptr, window);
    ITable* table = window->getCurrentPane()->getTable();
    ASSERT_TRUE(pumpUntil([&] { return table->model().rowCount() == 4; }, 20000)) << table->model().rowCount();
    ASSERT_EQ(0u, peer.command("resetcounters").rfind("ok", 0));
    const auto doubleClick = [&](uint32_t row) {
        select(table, row);
        const Point at(40, getEMSize(1.3f) + static_cast<int32_t>(table->model().rowTop(row + 1)) - 3);
        table->onLButtonDblClick(0, at);
        pumpPending();
    };
    const auto statusReads = [&] {
        std::map<uint32_t, unsigned long> at = asked("81,2");
        return at[CMD_GET] + at[CMD_POLL];
    };

    // Row 1: kind "port", the group open (its bool set on even rows).
    const uint32_t firstId = table->model().row(0).object->getID();
    doubleClick(0);
    ASSERT_EQ(1u, forms.titles().size());
    IWindow* frame = getWindowManager()->getWindow(0);
    frame->setBounds(nullptr, Rect(10, 10, 620, 500), 0);
    ASSERT_TRUE(pumpUntil([&] { return editBeside(frame, "Port") != nullptr; }, 10000));
    pumpFor(500);
    EXPECT_EQ("8080", text(editBeside(frame, "Port")->getText()));
    EXPECT_TRUE(labelShown(frame, "Port"));
    EXPECT_FALSE(labelShown(frame, "Path")) << "the other deck page is hidden";
    EXPECT_TRUE(labelShown(frame, "Low")) << "the open group shows its children";
    // The status section reads the row's holder, keyed by the row's id.
    ASSERT_TRUE(pumpUntil([&] { return statusReads() >= 2; }, 10000)) << "polled while open";
    nv::message read = lastAsked("81,2", CMD_POLL);
    if (read.isEmpty())
        read = lastAsked("81,2", CMD_GET);
    EXPECT_EQ(firstId, read.getU32(nv::FIELD_U32 | STD_ID, 0));

    // Three tab pages below the name and kind: the named deck's, which
    // the group and the status section share, then "Rates" and "Notes".
    // The grid's four cells lie in two columns, row by row.
    std::vector<ITabPane*> tabs = found<ITabPane>(frame, ITabPane::TYPE_ID);
    ASSERT_EQ(1u, tabs.size());
    EXPECT_EQ(3, tabs[0]->getTabCount());
    EXPECT_EQ(0, tabs[0]->getSelected());
    // As a zoom does: the new DPI, the windows told, a new layout. Every
    // label shows its whole text at both.
    for (unsigned int dpi : {96u, 144u}) {
        setDPI(dpi, dpi);
        frame->doDpiChange();
        frame->relayout();
        pumpFor(500);
        for (const char* title : {"Name", "Kind", "Port", "Low", "High", "Hits"})
            EXPECT_TRUE(labelShown(frame, title)) << title << " whole at " << dpi;
        EXPECT_TRUE(takeScreenshot(frame->getHandle(), "layout-form-" + std::to_string(dpi) + ".png"));
    }
    setDPI(96, 96);
    frame->doDpiChange();
    tabs[0]->select(1);
    frame->relayout();
    pumpFor(500);
    const Rect rx = boundsIn(frame, editBeside(frame, "Rx")), tx = boundsIn(frame, editBeside(frame, "Tx"));
    const Rect rxBurst = boundsIn(frame, editBeside(frame, "Rx Burst"));
    const Rect txBurst = boundsIn(frame, editBeside(frame, "Tx Burst"));
    EXPECT_TRUE(rx.right > rx.left && tx.right > tx.left) << "the grid's cells are laid out";
    EXPECT_EQ(rx.top, tx.top) << "Rx and Tx side by side";
    EXPECT_GT(tx.left, rx.right);
    EXPECT_EQ(rx.left, rxBurst.left) << "the third cell below the first";
    EXPECT_GT(rxBurst.top, rx.top);
    EXPECT_EQ(tx.left, txBurst.left);
    EXPECT_TRUE(takeScreenshot(frame->getHandle(), "layout-form-grid.png"));

    // The kind chosen anew swaps the page; OK sends the path, not the port.
    tabs[0]->select(0);
    frame->relayout();
    pumpPending();
    std::vector<IComboBox*> combos = found<IComboBox>(frame, IComboBox::TYPE_ID);
    ASSERT_EQ(1u, combos.size());
    IComboBox* kind = combos[0];
    EXPECT_EQ("port", text(kind->getText()));
    kind->requestFocus();
    pumpPending();
    // The next value with the initial: "path" after "port".
    PostMessageA(kind->getHandle(), WM_CHAR, 'p', 1);
    pumpPending();
    PostMessageA(kind->getHandle(), WM_KEYDOWN, VK_RETURN, 1);
    pumpPending();
    ASSERT_EQ("path", text(kind->getText()));
    ASSERT_TRUE(pumpUntil([&] { return labelShown(frame, "Path"); }, 5000)) << "the path page shows";
    EXPECT_FALSE(labelShown(frame, "Port"));
    typeInto(editBeside(frame, "Path"), "/srv/www");
    takeScreenshot(frame->getHandle(), "layout-form-path.png");
    formButtons(frame, FORM_OK)->clickButton(FORM_OK);
    ASSERT_TRUE(pumpUntil([&] { return asked("81,0")[CMD_SETOBJ] == 1; }, 10000));
    const nv::message set = lastAsked("81,0", CMD_SETOBJ);
    EXPECT_EQ(firstId, set.getU32(nv::FIELD_U32 | STD_ID, 0));
    EXPECT_EQ(2u, set.getU32(nv::FIELD_U32 | 0x11, 0));
    EXPECT_EQ("/srv/www", text(set.getString(nv::FIELD_STRING | 0x13, string())));
    EXPECT_FALSE(set.hasU32(nv::FIELD_U32 | 0x12)) << "the hidden page's port is not sent";
    EXPECT_TRUE(pumpUntil([&] { return forms.titles().empty(); }, 10000)) << "OK closes the form";
    const unsigned long readsAfterClose = statusReads();
    pumpFor(1200);
    EXPECT_EQ(readsAfterClose, statusReads()) << "a closed form polls no more";

    // The comment of row 2: the form's Comment button, twice, gives one
    // window with the device's text; OK sends the new text.
    const uint32_t secondId = table->model().row(1).object->getID();
    doubleClick(1);
    IWindow* second = getWindowManager()->getWindow(0);
    ASSERT_NE(nullptr, second);
    IToolbar* buttons = formButtons(second, FORM_COMMENT);
    ASSERT_NE(nullptr, buttons);
    ASSERT_TRUE(buttons->getButton(FORM_COMMENT)->isVisible());
    buttons->clickButton(FORM_COMMENT);
    pumpPending();
    buttons->clickButton(FORM_COMMENT);
    pumpPending();
    EXPECT_EQ(1u, windowsStartingWith("Comment for ")) << "one comment window per object";
    IWindow* comment = windowStartingWith("Comment for ");
    ASSERT_NE(nullptr, comment);
    EXPECT_EQ("Comment for " + text(table->model().row(1).object->getName()), text(comment->getText()));
    std::vector<ITextEdit*> commentEdits = found<ITextEdit>(comment, ITextEdit::TYPE_ID);
    ASSERT_EQ(1u, commentEdits.size());
    EXPECT_EQ("comment 1", text(commentEdits[0]->getText()));
    typeInto(commentEdits[0], "uplink to the core");
    for (unsigned int dpi : {96u, 144u}) {
        setDPI(dpi, dpi);
        comment->relayout();
        pumpFor(300);
        EXPECT_TRUE(takeScreenshot(comment->getHandle(), "comment-window-" + std::to_string(dpi) + ".png"));
    }
    setDPI(96, 96);
    IToolbar* commentButtons = formButtons(comment, 0);
    ASSERT_NE(nullptr, commentButtons);
    commentButtons->clickButton(0);
    ASSERT_TRUE(pumpUntil([&] { return asked("81,0")[CMD_SETOBJ] == 2; }, 10000));
    const nv::message commented = lastAsked("81,0", CMD_SETOBJ);
    EXPECT_EQ(secondId, commented.getU32(nv::FIELD_U32 | STD_ID, 0));
    EXPECT_EQ("uplink to the core", text(commented.getString(nv::FIELD_STRING | STD_DESCR, string())));
    EXPECT_EQ(0u, windowsStartingWith("Comment for ")) << "OK closes the comment window";
    closeAllWindows();
    pumpPending();

    // A new layout: its status section waits for an id, and its comment
    // stays in memory until the form adds the object with it.
    const unsigned long readsBefore = statusReads();
    press(table, VK_INSERT, false);
    IWindow* fresh = forms.window("New Layout");
    ASSERT_NE(nullptr, fresh);
    ASSERT_TRUE(pumpUntil([&] { return editBeside(fresh, "Name") != nullptr; }, 10000));
    typeInto(editBeside(fresh, "Name"), "layout9");
    formButtons(fresh, FORM_COMMENT)->clickButton(FORM_COMMENT);
    pumpPending();
    IWindow* freshComment = windowStartingWith("Comment for ");
    ASSERT_NE(nullptr, freshComment);
    std::vector<ITextEdit*> freshEdits = found<ITextEdit>(freshComment, ITextEdit::TYPE_ID);
    ASSERT_EQ(1u, freshEdits.size());
    typeInto(freshEdits[0], "spare");
    formButtons(freshComment, 0)->clickButton(0);
    pumpFor(600);
    EXPECT_EQ(2ul, asked("81,0")[CMD_SETOBJ]) << "a comment of an object not added is not sent";
    EXPECT_EQ(0ul, asked("81,0")[CMD_ADDOBJ]);
    EXPECT_EQ(readsBefore, statusReads()) << "no status read before the object has an id";
    formButtons(fresh, FORM_OK)->clickButton(FORM_OK);
    ASSERT_TRUE(pumpUntil([&] { return asked("81,0")[CMD_ADDOBJ] == 1; }, 10000));
    const nv::message added = lastAsked("81,0", CMD_ADDOBJ);
    EXPECT_EQ("layout9", text(added.getString(nv::FIELD_STRING | 0x10, string())));
    EXPECT_EQ("spare", text(added.getString(nv::FIELD_STRING | STD_DESCR, string())));
    EXPECT_TRUE(pumpUntil([&] { return table->model().rowCount() == 5; }, 10000));
    window->getWindow()->destroy();
    pumpPending();
}

} // namespace
