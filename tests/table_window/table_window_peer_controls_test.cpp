// Item forms, row commands, autoset fields and the value kinds' controls
// against the device peer.
// The socket header goes before windows.h.
#include <winsock2.h>

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/table_window/table_window_peer_fixture.h"

namespace {

using namespace table_window;

// The items' forms through their launcher entries: "Layout Settings" reads
// its holder on open with its get command, polls it while open and sets
// it on OK; "Layout Reset" only sets, so it never reads, and its OK always
// sends.
TEST_F(TableWindowPeerTest, ItemFormsReadPollAndSetTheirHolders)
{
    InstalledForms forms(space);
    ASSERT_EQ(0u, peer.command("resetcounters").rfind("ok", 0));
    const auto openItem = [&](const char* title) -> IWindow* {
        for (uint32_t i = 0; i < serviceCount(); ++i) {
            ServiceEntry* entry = serviceAt(i);
            if (!entry->title || std::string(entry->title) != title)
                continue;
            // As the launcher opens it: through the window manager.
            const uint32_t before = getWindowManager()->getWindowCount();
            openWindow(static_cast<IWindowProducer*>(entry), nullptr);
            pumpPending();
            if (getWindowManager()->getWindowCount() != before + 1)
                return nullptr;
            IWindow* frame = getWindowManager()->getWindow(before);
            frame->setBounds(nullptr, Rect(10, 10, 420, 300), 0);
            pumpPending();
            return frame;
        }
        return nullptr;
    };
    const auto reads = [&](const char* path) {
        std::map<uint32_t, unsigned long> at = asked(path);
        return at[CMD_GET] + at[CMD_POLL];
    };

    IWindow* settings = openItem("Layout Settings");
    ASSERT_NE(nullptr, settings);
    ASSERT_TRUE(pumpUntil([&] { return asked("81,1")[CMD_GET] >= 1; }, 10000)) << "a read on open";
    ASSERT_TRUE(pumpUntil([&] { return editBeside(settings, "Limit") != nullptr; }, 10000));
    ASSERT_TRUE(pumpUntil([&] { return text(editBeside(settings, "Limit")->getText()) == "64"; }, 10000));
    EXPECT_EQ("balanced", text(editBeside(settings, "Mode")->getText()));
    const unsigned long first = reads("81,1");
    EXPECT_TRUE(pumpUntil([&] { return reads("81,1") >= first + 2; }, 5000)) << "polled at its period";
    typeInto(editBeside(settings, "Limit"), "128");
    takeScreenshot(settings->getHandle(), "item-form.png");
    formButtons(settings, FORM_OK)->clickButton(FORM_OK);
    ASSERT_TRUE(pumpUntil([&] { return asked("81,1")[CMD_SET] == 1; }, 10000));
    EXPECT_EQ(128u, lastAsked("81,1", CMD_SET).getU32(nv::FIELD_U32 | 2, 0));
    EXPECT_TRUE(pumpUntil([&] { return forms.titles().empty(); }, 10000)) << "OK closes the form";

    IWindow* reset = openItem("Layout Reset");
    ASSERT_NE(nullptr, reset);
    ASSERT_TRUE(pumpUntil([&] { return editBeside(reset, "Delay") != nullptr; }, 10000));
    pumpFor(800);
    EXPECT_EQ(0ul, reads("81,3")) << "an item that only sets never reads";
    typeInto(editBeside(reset, "Delay"), "5");
    formButtons(reset, FORM_OK)->clickButton(FORM_OK);
    ASSERT_TRUE(pumpUntil([&] { return asked("81,3")[CMD_SET] == 1; }, 10000));
    EXPECT_EQ(5u, lastAsked("81,3", CMD_SET).getU32(nv::FIELD_U32 | 1, 0));
    EXPECT_EQ(0ul, reads("81,3"));
}

// The commands of a table over the device's rows: a rows button enabled
// for one or two selected rows sends once per row, and a row's menu entry
// starts its target with the row's name and opens its window.
TEST_F(TableWindowPeerTest, RowCommandsReachTheDeviceForTheRowsChosen)
{
    const uint32_t flush = 16646401u;
    ASSERT_EQ("ok", peer.command("reply 20,0 " + std::to_string(flush) + " " + hexOf(nv::message())));
    ASSERT_EQ(0u, peer.command("fileset tools").rfind("ok", 0));
    ObjectTableWindow* window = open("Command List");
    ASSERT_NE(nullptr, window);
    TablePane* pane = window->getCurrentPane();
    ITable* table = pane->getTable();
    ASSERT_TRUE(pumpUntil([&] { return table->model().rowCount() == 10; }, 20000)) << table->model().rowCount();

    // The rows button: enabled for one or two rows, never for none or more.
    IToolbar* bar = pane->getToolbar();
    ASSERT_NE(nullptr, bar);
    unsigned int button = 0;
    for (unsigned int id = IToolbar::FIRST_AUTOMATIC_ID; id < IToolbar::FIRST_AUTOMATIC_ID + 256 && !button; ++id)
        if (IWindow* b = bar->getButton(id))
            if (text(static_cast<ToolbarButton*>(b)->text) == "Flush")
                button = id;
    ASSERT_NE(0u, button);
    struct Step {
        uint32_t row;
        bool shift;
        uint32_t selected;
        bool enabled;
    } steps[] = {{2, false, 1, true}, {4, true, 3, false}, {2, false, 1, true}, {3, true, 2, true}};
    EXPECT_FALSE(bar->getButton(button)->isEnabled()) << "no row selected";
    for (const Step& step : steps) {
        const Point at(40, getEMSize(1.3f) + static_cast<int32_t>(table->model().rowTop(step.row)) + 3);
        setModifiers(step.shift, false);
        table->onLButtonDown(MK_LBUTTON | (step.shift ? MK_SHIFT : 0), at);
        table->onLButtonUp(step.shift ? MK_SHIFT : 0, at);
        setModifiers(false, false);
        pumpPending();
        ASSERT_EQ(step.selected, table->getSelectionCount());
        EXPECT_EQ(step.enabled, bar->getButton(button)->isEnabled()) << step.selected << " rows";
    }
    ASSERT_EQ(0u, peer.command("resetcounters").rfind("ok", 0));
    bar->clickButton(button);
    ASSERT_TRUE(pumpUntil([&] { return asked("20,0")[flush] == 2; }, 10000)) << asked("20,0")[flush];
    EXPECT_EQ(table->model().row(3).object->getID(), lastAsked("20,0", flush).getU32(nv::FIELD_U32 | STD_ID, 0))
        << "each row is named in its own request";

    // The row's menu entry: the ping starts with the row's name and its
    // window opens.
    RunWindowMaker previousRun = setRunWindowMaker(RunWindowMaker{});
    TypeWindowOpener previousTypeOpener = setTypeWindowOpener(nullptr);
    ContextOpener previousOpener = contextOpener();
    installRunWindows();
    ContextOpener shown = contextOpener();
    shown.open = openInWorkspace;
    setContextOpener(shown);
    openedIn = space;
    contextOpened.clear();
    select(table, 4);
    const std::string name = cellText(table, "Name", 4);
    const Point onRow(40, getEMSize(1.3f) + static_cast<int32_t>(table->model().rowTop(4)) + 3);
    MenuScript look;
    runMenu(look, table->getHandle(), [&] { table->onRButtonUp(0, onRow); });
    pumpPending();
    unsigned int entry = 0;
    for (const MenuLine& line : look.seen)
        if (line.text == "Ping Port")
            entry = line.id;
    ASSERT_NE(0u, entry) << "the row's menu offers the entry";
    MenuScript choose;
    choose.choose = entry;
    runMenu(choose, table->getHandle(), [&] { table->onRButtonUp(0, onRow); });
    const uint32_t start = 0xfe000fu;
    EXPECT_TRUE(pumpUntil([&] { return asked("900,1")[start] == 1; }, 10000));
    EXPECT_EQ(name, text(lastAsked("900,1", start).getString(nv::FIELD_STRING | 6, string()))) << "the row's name";
    ASSERT_EQ(1u, contextOpened.size());
    EXPECT_NE(std::string::npos, text(contextOpened[0]->getText()).find("Port Ping"))
        << text(contextOpened[0]->getText());
    contextOpened[0]->destroy();
    pumpPending();
    openedIn = nullptr;
    setContextOpener(previousOpener);
    setRunWindowMaker(previousRun);
    setTypeWindowOpener(previousTypeOpener);
    window->getWindow()->destroy();
    pumpPending();
}

// The id of the toolbar's button with that text; 0 when none.
unsigned int buttonWithText(IToolbar* bar, const std::string& wanted)
{
    for (unsigned int id = IToolbar::FIRST_AUTOMATIC_ID; bar && id < IToolbar::FIRST_AUTOMATIC_ID + 256; ++id)
        if (IWindow* b = bar->getButton(id))
            if (text(static_cast<ToolbarButton*>(b)->text) == wanted)
                return id;
    return 0;
}

// A row's form whose MTU sets itself: typing sends nothing, leaving the box
// or Enter sends the value with CMD_SET for the row. Its mode switch keeps
// the mode chosen: the next form of its kind opens in it.
TEST_F(TableWindowPeerTest, AnAutosetFieldSendsWhenLeftAndAModeComesBackWithItsWindow)
{
    InstalledForms forms(space);
    ObjectTableWindow* window = open("Port Settings");
    ASSERT_NE(nullptr, window);
    ITable* table = window->getCurrentPane()->getTable();
    ASSERT_TRUE(pumpUntil([&] { return table->model().rowCount() == 10; }, 20000)) << table->model().rowCount();
    ASSERT_EQ(0u, peer.command("resetcounters").rfind("ok", 0));
    const auto openRow = [&](uint32_t row) -> IWindow* {
        openObjectWindow(table->model().row(row).object);
        pumpPending();
        IWindow* frame = forms.window(text(table->model().row(row).object->getName()));
        if (!frame || !pumpUntil([&] { return editBeside(frame, "MTU") != nullptr; }, 10000))
            return nullptr;
        return frame;
    };

    const uint32_t thirdId = table->model().row(2).object->getID();
    IWindow* frame = openRow(2);
    ASSERT_NE(nullptr, frame);
    ITextEdit* mtu = editBeside(frame, "MTU");
    EXPECT_EQ("1500", text(mtu->getText()));
    struct Step {
        const char* typed;
        bool enter; // else the focus moves on to the name
        uint32_t sent;
    } steps[] = {{"9000", false, 9000}, {"9100", true, 9100}};
    unsigned long sets = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        typeInto(mtu, step.typed);
        pumpFor(300);
        EXPECT_EQ(sets, asked("20,0")[CMD_SET]) << "nothing goes while the user types";
        if (step.enter)
            SendMessageA(mtu->getHandle(), WM_KEYDOWN, VK_RETURN, 1);
        else
            editBeside(frame, "Name")->requestFocus();
        pumpPending();
        ++sets;
        ASSERT_TRUE(pumpUntil([&] { return asked("20,0")[CMD_SET] == sets; }, 10000)) << asked("20,0")[CMD_SET];
        const nv::message set = lastAsked("20,0", CMD_SET);
        EXPECT_EQ(thirdId, set.getU32(nv::FIELD_U32 | STD_ID, 0)) << "the row is named";
        EXPECT_EQ(step.sent, set.getU32(nv::FIELD_U32 | 0x14, 0));
        EXPECT_EQ(std::to_string(step.sent), text(mtu->getText()));
    }
    EXPECT_EQ(0ul, asked("20,0")[CMD_SETOBJ]) << "the field sets itself, the form sends no change";
    pumpFor(300);
    EXPECT_EQ(sets, asked("20,0")[CMD_SET]) << "each value once";

    // Mode 0 shows the button of mode 1; a press moves on; the form of
    // another row opens in the mode chosen, and so does this row's again.
    IToolbar* bar = formButtons(frame, FORM_OK);
    ASSERT_NE(nullptr, bar);
    unsigned int basic = buttonWithText(bar, "Basic"), advanced = buttonWithText(bar, "Advanced");
    ASSERT_NE(0u, basic);
    ASSERT_NE(0u, advanced);
    EXPECT_FALSE(bar->getButton(basic)->isVisible());
    EXPECT_TRUE(bar->getButton(advanced)->isVisible());
    bar->clickButton(advanced);
    pumpPending();
    EXPECT_TRUE(bar->getButton(basic)->isVisible());
    EXPECT_FALSE(bar->getButton(advanced)->isVisible());
    takeScreenshot(frame->getHandle(), "autoset-and-mode.png");
    frame->destroy();
    pumpPending();
    ASSERT_TRUE(forms.titles().empty());
    for (uint32_t row : {5u, 2u}) {
        SCOPED_TRACE(row);
        IWindow* again = openRow(row);
        ASSERT_NE(nullptr, again);
        IToolbar* buttons = formButtons(again, FORM_OK);
        ASSERT_NE(nullptr, buttons);
        basic = buttonWithText(buttons, "Basic");
        advanced = buttonWithText(buttons, "Advanced");
        ASSERT_NE(0u, basic);
        ASSERT_NE(0u, advanced);
        EXPECT_TRUE(buttons->getButton(basic)->isVisible()) << "the mode chosen came back";
        EXPECT_FALSE(buttons->getButton(advanced)->isVisible());
        again->destroy();
        pumpPending();
    }
    window->getWindow()->destroy();
    pumpPending();
}

// What the error boxes would show, in order.
std::vector<std::string> errorsShown;
void recordError(const string& text) { errorsShown.push_back(table_window::text(text)); }

// An autoset value the device refuses: the user sees the device's error and
// the field shows the device's value again. An edit still in the box when
// the form closes is not lost: it goes to the device as when the user
// leaves the box, and a refusal that comes after the form closed is still
// shown, with no form left to put back.
TEST_F(TableWindowPeerTest, AnAutosetTheDeviceRefusesGoesBackAndAnEditLeftByClosingIsSent)
{
    InstalledForms forms(space);
    errorsShown.clear();
    ShowErrorHook previousErrors = setShowErrorHook(recordError);
    ObjectTableWindow* window = open("Port Settings");
    ASSERT_NE(nullptr, window);
    ITable* table = window->getCurrentPane()->getTable();
    ASSERT_TRUE(pumpUntil([&] { return table->model().rowCount() == 10; }, 20000)) << table->model().rowCount();
    ASSERT_EQ(0u, peer.command("resetcounters").rfind("ok", 0));
    IObject* row = table->model().row(3).object;
    const uint32_t rowId = row->getID();
    const auto openForm = [&]() -> IWindow* {
        openObjectWindow(row);
        pumpPending();
        IWindow* frame = forms.window(text(row->getName()));
        if (!frame || !pumpUntil([&] { return editBeside(frame, "MTU") != nullptr; }, 10000))
            return nullptr;
        return frame;
    };
    // A rule answers every CMD_SET, before the device's tables.
    const std::string refuse = "rule " + std::to_string(CMD_SET) + " 2 4 value out of range";
    const std::string accept = "rule " + std::to_string(CMD_SET) + " 1 0";
    unsigned long sets = 0;
    const auto sent = [&](uint32_t value) {
        ++sets;
        if (!pumpUntil([&] { return asked("20,0")[CMD_SET] == sets; }, 10000))
            return false;
        const nv::message set = lastAsked("20,0", CMD_SET);
        return set.getU32(nv::FIELD_U32 | STD_ID, 0) == rowId && set.getU32(nv::FIELD_U32 | 0x14, 0) == value;
    };

    // Refused: the error is shown and the box goes back to the device's value.
    IWindow* frame = openForm();
    ASSERT_NE(nullptr, frame);
    ITextEdit* mtu = editBeside(frame, "MTU");
    const std::string deviceValue = text(mtu->getText());
    ASSERT_EQ(0u, peer.command(refuse).rfind("ok", 0));
    typeInto(mtu, "9999");
    SendMessageA(mtu->getHandle(), WM_KEYDOWN, VK_RETURN, 1);
    pumpPending();
    ASSERT_TRUE(sent(9999));
    ASSERT_TRUE(pumpUntil([&] { return !errorsShown.empty(); }, 10000)) << "the refusal is shown";
    EXPECT_EQ("MTU Error - value out of range (4)", errorsShown.back());
    EXPECT_TRUE(pumpUntil([&] { return text(mtu->getText()) == deviceValue; }, 10000)) << text(mtu->getText());
    takeScreenshot(frame->getHandle(), "autoset-refused.png");

    // Accepted, with the form closed while the edit is still in the box.
    ASSERT_EQ(0u, peer.command(accept).rfind("ok", 0));
    typeInto(mtu, "9200");
    pumpPending();
    ASSERT_TRUE(mtu->hasFocus());
    frame->destroy();
    pumpPending();
    ASSERT_TRUE(forms.titles().empty());
    EXPECT_TRUE(sent(9200)) << "the edit the form held when it closed";

    // Refused after the form closed: shown, and nothing is left to put back.
    const size_t shown = errorsShown.size();
    frame = openForm();
    ASSERT_NE(nullptr, frame);
    mtu = editBeside(frame, "MTU");
    ASSERT_EQ(0u, peer.command(refuse).rfind("ok", 0));
    typeInto(mtu, "9300");
    pumpPending();
    frame->destroy();
    pumpPending();
    EXPECT_TRUE(sent(9300));
    EXPECT_TRUE(pumpUntil([&] { return errorsShown.size() == shown + 1; }, 10000)) << errorsShown.size();
    pumpFor(300);
    EXPECT_EQ(sets, asked("20,0")[CMD_SET]) << "each value once";
    EXPECT_EQ(0ul, asked("20,0")[CMD_SETOBJ]);
    setShowErrorHook(previousErrors);
    window->getWindow()->destroy();
    pumpPending();
}

// A press and release of the left button at a point of the window's native
// host (a lightweight window's bounds are in its host's coordinates).
void clickAt(IWindow* window, const Point& at)
{
    PostMessageA(window->getHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageA(window->getHandle(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    pumpPending();
}

void clickBox(CheckBox* box)
{
    const Rect b = box->getClientAreaBounds();
    clickAt(box, Point(b.left + 3, b.top + b.height() / 2));
}

// The form's rows: the field pane that holds the window.
IWindow* formRowsOf(IWindow* window)
{
    for (IWindow* w = window ? window->getParent() : nullptr; w; w = w->getParent())
        if (w->cast(TYPE_ID_FIELD_PANE))
            return w;
    return nullptr;
}

// Whether the window and each of its parents up to the form's rows have a
// place: a row out of view keeps its children's last bounds.
bool placedIn(IWindow* window, IWindow* rows)
{
    for (IWindow* w = window; w && w != rows; w = w->getParent())
        if (w->getBounds().isEmpty())
            return false;
    return true;
}

// Turns the wheel a notch at a time over the form's label column, as a user
// scrolls down to a field, until the window has a place in the form; false
// when it never gets one.
bool wheelUntilShown(IWindow* window)
{
    IWindow* rows = formRowsOf(window);
    if (!rows)
        return false;
    for (int notch = 0; notch < 200 && !placedIn(window, rows); ++notch) {
        const Rect r = rows->getBounds();
        POINT at = {r.left + 2, r.top + r.height() / 2};
        // The pointer moves there first: a button it left lets it go.
        PostMessageA(rows->getHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        ClientToScreen(rows->getHandle(), &at);
        PostMessageA(rows->getHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                     MAKELPARAM(at.x, at.y));
        pumpPending();
    }
    return placedIn(window, rows);
}

// A click in the middle of band i of a strip of small buttons.
void clickBand(CompactButtons* buttons, int band)
{
    const Rect b = buttons->bandRect(band);
    clickAt(buttons, Point(b.left + b.width() / 2, b.top + b.height() / 2));
}

// The u32 array's values in ascending order.
std::vector<uint32_t> sortedArray(const nv::message& m, uint32_t key)
{
    const vector<uint32_t> held = m.getU32Array(nv::FIELD_U32_ARRAY | key);
    std::vector<uint32_t> out(held.begin(), held.end());
    std::sort(out.begin(), out.end());
    return out;
}

// The kinds whose editor is no plain text box, edited through their
// controls as a user does: the enumeration's drop-down by its first
// letter, the union's combo by typing, a flag's check box, the list's add
// button and its new entry, and the "Not" box of a negatable entry. OK
// sends them in one change.
TEST_F(TableWindowPeerTest, ValueKindsFormTakesChoicesFlagsListsAndNegationsThroughTheirControls)
{
    ObjectTableWindow* window = open("Value kinds");
    ASSERT_NE(nullptr, window);
    ITable* table = window->getPane(0)->getTable();
    ASSERT_TRUE(pumpUntil([&] { return table->model().rowCount() == 3; }, 20000)) << table->model().rowCount();
    IObject* first = table->model().row(0).object;
    ASSERT_NE(nullptr, first);
    ASSERT_EQ("low", cellText(table, "Level", 0));
    ASSERT_EQ("medium", cellText(table, "Either", 0));
    ASSERT_EQ("1, 2", cellText(table, "Multi Numbers", 0));
    ASSERT_EQ("low, high, !none, !low", cellText(table, "State List", 0));
    // The address and port offers its port as a filter of its own, without
    // a column; the file marker adds no column and hands the table on.
    const Column* port = nullptr;
    bool filesColumn = false;
    for (uint32_t c = 0; c < table->model().columnCount(); ++c) {
        Column* column = table->model().column(c);
        if (text(column->name) == "Service/Port" || text(column->title) == "Service/Port")
            port = column;
        filesColumn = filesColumn || text(column->name) == "Files" || text(column->title) == "Files";
    }
    ASSERT_NE(nullptr, port);
    EXPECT_EQ(nullptr, port->data.get());
    EXPECT_NE(nullptr, port->filter.get());
    EXPECT_FALSE(filesColumn);
    EXPECT_TRUE(quiet.contains("file list")) << quiet.text();

    ObjectWindow* form = new ObjectWindow(first, false);
    Reference<ObjectWindow> held(form);
    IMDIPane* frame = form->frame();
    space->add(frame);
    frame->setBounds(nullptr, Rect(10, 10, 770, 530), 0);
    frame->setVisible(true);
    space->activateFrame(frame);
    pumpFor(500);
    IObjectViews* views = form->views();
    ASSERT_NE(nullptr, views);
    // Each kind's view, as the slot makes it for this descriptor.
    EnumView* level = static_cast<EnumView*>(views->find("Level"));
    ComboView* either = static_cast<ComboView*>(views->find("Either"));
    SmallSetView* flags = static_cast<SmallSetView*>(views->find("Flags"));
    MultiView* numbers = static_cast<MultiView*>(views->find("Multi Numbers"));
    MultiView* states = static_cast<MultiView*>(views->find("State List"));
    ASSERT_TRUE(level && either && flags && numbers && states);

    // The number table: a framed table of its words' rows, two numbers each.
    IView* counts = views->find("Port Counts");
    ASSERT_NE(nullptr, counts);
    IFramedPane* countsFrame = static_cast<IFramedPane*>(counts->cast(TYPE_ID_FRAMED_PANE));
    TablePane* countsPane = static_cast<TablePane*>(counts->cast(TYPE_ID_TABLE_PANE));
    ASSERT_TRUE(countsFrame && countsPane);
    EXPECT_EQ("Port Counts", text(countsFrame->getText()));
    ITable* countsTable = countsPane->getTable();
    ASSERT_EQ(2u, countsTable->model().rowCount());
    EXPECT_EQ("22", cellText(countsTable, "Port", 0));
    EXPECT_EQ("4", cellText(countsTable, "Count", 0));
    EXPECT_EQ("80", cellText(countsTable, "Port", 1));
    EXPECT_EQ("9", cellText(countsTable, "Count", 1));

    // The drop-down: the first letter picks "high", Enter closes the list.
    IComboBox* levelBox = level->getComboBox();
    ASSERT_NE(nullptr, levelBox);
    EXPECT_EQ("low", text(levelBox->getText()));
    levelBox->requestFocus();
    pumpPending();
    PostMessageA(levelBox->getHandle(), WM_CHAR, 'h', 1);
    pumpPending();
    PostMessageA(levelBox->getHandle(), WM_KEYDOWN, VK_RETURN, 1);
    pumpPending();
    EXPECT_FALSE(levelBox->isDroppedDown());
    EXPECT_EQ("high", text(levelBox->getText()));

    // The union: a number is the count alternative, not a level.
    IComboBox* eitherBox = either->getComboBox();
    ASSERT_NE(nullptr, eitherBox);
    ASSERT_NE(nullptr, eitherBox->getEditor());
    EXPECT_EQ("medium", text(eitherBox->getEditor()->getText()));
    typeInto(eitherBox->getEditor(), "42");

    // The set: a box per value, "none" and "low" checked; "medium" is added.
    ASSERT_EQ(4u, flags->boxCount());
    std::vector<bool> checked;
    for (uint32_t i = 0; i < flags->boxCount(); ++i)
        checked.push_back(flags->box(i)->isChecked());
    EXPECT_EQ((std::vector<bool>{true, true, false, false}), checked);
    clickBox(flags->box(2));
    EXPECT_TRUE(flags->box(2)->isChecked());

    // The list, further down the form: the wheel brings it into view, and
    // the first entry's add button makes a new entry after it to type in.
    ASSERT_EQ(2u, numbers->entryCount());
    CompactButtons* firstButtons = numbers->entryButtons(0);
    ASSERT_NE(nullptr, firstButtons);
    ASSERT_TRUE(wheelUntilShown(firstButtons)) << "the list never came into view";
    clickBand(firstButtons, 1);
    ASSERT_EQ(3u, numbers->entryCount());
    ITextEdit* added = firstEdit(numbers->entryRow(1));
    ASSERT_NE(nullptr, added);
    typeInto(added, "3");

    // The negatable list: the first entry, "low", becomes "not low".
    ASSERT_EQ(4u, states->entryCount());
    TristateView* firstState = static_cast<TristateView*>(states->entryView(0));
    ASSERT_NE(nullptr, firstState->getCheckBox());
    EXPECT_FALSE(firstState->getCheckBox()->isChecked());
    // Below the fold: the wheel brings the box into view and a click checks it.
    CheckBox* negate = firstState->getCheckBox();
    ASSERT_TRUE(wheelUntilShown(negate)) << "the box never came into view";
    clickBox(negate);
    EXPECT_TRUE(negate->isChecked());
    // Every other value goes back as the device sent it.
    string errorTitle, errorText;
    EXPECT_TRUE(views->validate(errorTitle, errorText)) << text(errorTitle) << ": " << text(errorText);
    EXPECT_TRUE(takeScreenshot(frame->getHandle(), "value-kinds-controls.png"));

    const unsigned long before = asked("80,0")[CMD_SETOBJ];
    form->buttons()->clickButton(FORM_OK);
    pumpPending();
    ASSERT_TRUE(pumpUntil([&] { return asked("80,0")[CMD_SETOBJ] == before + 1; }, 10000));
    const nv::message set = lastAsked("80,0", CMD_SETOBJ);
    EXPECT_EQ(3u, set.getU32(nv::FIELD_U32 | 0x1d, 0)) << "the level";
    EXPECT_EQ(6u, set.getU32(nv::FIELD_U32 | 0x20, 0)) << "the union's selector of the count";
    EXPECT_EQ(42u, set.getU32(nv::FIELD_U32 | 0x22, 0)) << "the union's count";
    EXPECT_EQ(7u, set.getU32(nv::FIELD_U32 | 0x1e, 0)) << "the set's bits";
    EXPECT_EQ(8u, set.getU32(nv::FIELD_U32 | 0x1f, 0)) << "the set's cleared bits";
    const vector<uint32_t> listed = set.getU32Array(nv::FIELD_U32_ARRAY | 0x39);
    EXPECT_EQ((std::vector<uint32_t>{1, 3, 2}), std::vector<uint32_t>(listed.begin(), listed.end()));
    EXPECT_EQ((std::vector<uint32_t>{3}), sortedArray(set, 0x4a)) << "the plain states";
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 1}), sortedArray(set, 0x4b)) << "the negated states";
    // The device keeps the change: the row shows it.
    EXPECT_TRUE(pumpUntil([&] { return cellText(table, "Level", 0) == "high"; }, 10000)) << cellText(table, "Level", 0);
    EXPECT_EQ("42", cellText(table, "Either", 0));
    EXPECT_EQ("1, 3, 2", cellText(table, "Multi Numbers", 0));
    window->getWindow()->destroy();
    pumpPending();
}

} // namespace
