// The loader's menus, commands, zoom and the keys it passes to its tables.
#include "app/start/app_folder.h"
#include "app/download/cache_expiry.h"
#include "app/loader/connect_window.h"
#include "kwt/persist/settings_store.h"
#include "app/loader/loader_table.h"
#include "foundation/stream.h"
#include "kwt/app/program_instance.h"
#include "kwt/box/box.h"
#include "kwt/gdi/dpi.h"
#include "kwt/timer/timer_manager.h"

namespace {

// The list commands: disabled while the form is busy, and all but "New..."
// and "Open..." while the list is locked.
const struct {
    unsigned int id;
    bool needsUnlocked;
} LIST_ITEMS[] = {
    {ConnectWindow::CMD_NEW, false},    {ConnectWindow::CMD_OPEN, false},
    {ConnectWindow::CMD_SAVE_AS, true}, {ConnectWindow::CMD_IMPORT, true},
    {ConnectWindow::CMD_EXPORT, true},  {ConnectWindow::CMD_EXPORT_NO_PASSWORDS, true},
};

// The tables of these rows set the order of the menus, since fill() adds them from top to bottom.
// Separators have ids of their own as well.
struct Item {
    unsigned int id;
    const char* text; // null for a separator
};

const Item FILE_ITEMS[] = {
    {ConnectWindow::CMD_NEW, "New..."},         {ConnectWindow::CMD_OPEN, "Open..."},
    {ConnectWindow::CMD_SAVE_AS, "Save As..."}, {ConnectWindow::CMD_FILE_SEPARATOR, nullptr},
    {ConnectWindow::CMD_EXIT, "Exit"},
};

const Item TOOLS_ITEMS[] = {
    {ConnectWindow::CMD_ADVANCED, "Advanced Mode"},
    {ConnectWindow::CMD_LEGACY, "Legacy Mode"},
    {ConnectWindow::CMD_SEPARATOR_1, nullptr},
    {ConnectWindow::CMD_ZOOM_IN, "Zoom In\tCtrl+="},
    {ConnectWindow::CMD_ZOOM_OUT, "Zoom Out\tCtrl+-"},
    {ConnectWindow::CMD_SEPARATOR_2, nullptr},
    {ConnectWindow::CMD_IMPORT, "Import..."},
    {ConnectWindow::CMD_EXPORT, "Export..."},
    {ConnectWindow::CMD_EXPORT_NO_PASSWORDS, "Export Without Passwords..."},
    {ConnectWindow::CMD_SEPARATOR_3, nullptr},
    {ConnectWindow::CMD_MOVE_SESSIONS, "Move Sessions Folder..."},
    {ConnectWindow::CMD_CLEAR_CACHE, "Clear Cache"},
    {ConnectWindow::CMD_SEPARATOR_4, nullptr},
    {ConnectWindow::CMD_CHECK_UPDATES, "Check For Updates"},
    {ConnectWindow::CMD_SEPARATOR_5, nullptr},
    {ConnectWindow::CMD_CREDITS, "Show Credits"},
};

// N is deduced from the array, so a row can be added to a table without changing a count
// elsewhere.
template <size_t N> void fill(IMenu* menu, const Item (&items)[N])
{
    for (const Item& item : items) {
        if (item.text)
            menu->addItem(item.id, string(item.text), false);
        else
            menu->addSeparator(item.id);
    }
}

const unsigned int CREDITS_RESOURCE = 102;

// Drops the program's hold on the destroyed loader once its own message has
// been handled, then asks the pump to end: the loader's destructor runs
// before the pump writes "exiting".
class EndAfterLoader : public EventListener {
public:
    // PostQuitMessage only queues the quit and returns at once, so the program's hold is already
    // dropped when the pump sees it.
    void onEvent(IEvent*) override
    {
        setMainWindow(nullptr);
        PostQuitMessage(0);
    }
};

} // namespace

// updateZoomItems() comes last because it does nothing while tools is null.
void ConnectWindow::buildMenus()
{
    file = createPopupMenu();
    tools = createPopupMenu();
    fill(file, FILE_ITEMS);
    fill(tools, TOOLS_ITEMS);
    bar = createMenu();
    bar->addSubmenu(0, string("File"), file);
    bar->addSubmenu(0, string("Tools"), tools);
    updateZoomItems();
}

// Works from busy and listLocked as they are now, so it has to run again after either changes.
// Each id goes to both menus, which spares the table from saying which one holds it. With an idle
// form and a locked list, "Open..." gives !(false && true) and stays enabled, while "Import..."
// gives !(true && true) and is disabled.
void ConnectWindow::enableListItems()
{
    for (const auto& item : LIST_ITEMS) {
        const bool enabled = !busy && !(item.needsUnlocked && listLocked);
        file->enableItem(item.id, enabled);
        tools->enableItem(item.id, enabled);
    }
}

void ConnectWindow::onCommand(unsigned int id)
{
    switch (id) {
    case CMD_EXIT: {
        // This runs inside a method of the window being destroyed, so the program's hold on it is
        // not dropped here but from a timer event.
        destroy();
        Reference<EventListener> end(new EndAfterLoader());
        addTimer(0, end, nullptr, false);
        break;
    }
    // The mode is flipped from the field, not from the menu's check mark; the setter then brings
    // the check mark into line.
    case CMD_ADVANCED: setAdvancedMode(!advanced); break;
    case CMD_CHECK_UPDATES: checkForUpdates(); break;
    case CMD_LEGACY: setLegacyMode(!legacy); break;
    case CMD_ZOOM_IN: zoom(1); break;
    case CMD_ZOOM_OUT: zoom(-1); break;
    case CMD_CREDITS: showCredits(); break;
    case CMD_CLEAR_CACHE: expireCache(appFolder(), true); break;
    case CMD_NEW:
    case CMD_OPEN:
    case CMD_SAVE_AS:
    case CMD_IMPORT:
    case CMD_EXPORT:
    case CMD_EXPORT_NO_PASSWORDS: onListFileCommand(id); break;
    case CMD_MOVE_SESSIONS: onMoveSessionsFolder(); break;
    default: break;
    }
}

void ConnectWindow::setAdvancedMode(bool on)
{
    // Each mode keeps the saved addresses' layout of its own.
    if (!restoringState)
        saveTableLayout(advanced ? LAYOUT_ADVANCED : LAYOUT_SIMPLE, SETTINGS_CREATE_LEVEL);
    // The old layout is saved above this line and the new one restored below it, because
    // layoutPane() returns the managed pane only for the layout that matches this field. Switching
    // to Advanced Mode saves LAYOUT_SIMPLE while the field is still false, then restores
    // LAYOUT_ADVANCED once it is true. Saving after the change would find no pane and keep
    // nothing.
    advanced = on;
    tools->checkItem(CMD_ADVANCED, on);
    session->setVisible(on);
    browse->setVisible(on);
    note->setVisible(on);
    group->setVisible(on);
    autosave->setVisible(on);
    if (managed)
        managed->setAdvanced(on);
    // A mode that has no saved layout yet leaves the table as it is.
    if (!restoringState)
        restoreTableLayout(on ? LAYOUT_ADVANCED : LAYOUT_SIMPLE);
    // A held agent keeps the box visible in simple mode too. When the box is hidden its text is
    // cleared, so that no agent address lingers in a field the user cannot see.
    const bool showVinex = on || vinexConnected;
    if (!showVinex)
        vinex->setText(string());
    vinex->setVisible(showVinex);
    // Laid out once the change has settled.
    addTimer(1, relayoutListener, nullptr, false);
}

void ConnectWindow::setLegacyMode(bool on)
{
    legacy = on;
    tools->checkItem(CMD_LEGACY, on);
}

// Moves the DPI by one step and resizes the window to match. At the end of the range dpiStep()
// gives back the current value and nothing is touched.
void ConnectWindow::zoom(int steps)
{
    const unsigned int current = getDPI();
    const unsigned int next = static_cast<unsigned int>(dpiStep(static_cast<int>(current) + steps));
    if (next == current)
        return;
    // Takes back the zoom steps made so far to get the DPI without zoom, which setDPI() needs
    // beside the new one. It is worked out before setDPI() changes the state it is read from.
    const unsigned int base = rescaleDPI(current, -getZoomSteps());
    const Rect before = getBounds();
    // Both rectangles are measured before the DPI changes, since the new size is scaled from the
    // old one. A client area of 800 x 600 going from 96 to 120 becomes 1000 x 750. The
    // multiplication comes before the division because 120 / 96 in whole numbers would be 1.
    const Rect client = getClientAreaBounds();
    setDPI(next, base);
    doDpiChange();
    // The top-left corner stays; the frame follows the scaled client area.
    const Point size = clientAreaToFrame(Point(client.width() * static_cast<int>(next) / static_cast<int>(current),
                                               client.height() * static_cast<int>(next) / static_cast<int>(current)));
    setBounds(nullptr, Rect(before.left, before.top, before.left + size.x, before.top + size.y), 0);
    relayout();
}

void ConnectWindow::dpiChanged() { updateZoomItems(); }

void ConnectWindow::updateZoomItems()
{
    // A DPI change can call this through dpiChanged(), so it must cope with menus that are not
    // built yet.
    if (!tools)
        return;
    const int current = static_cast<int>(getDPI());
    // An item is enabled only when a step in its direction would change the DPI, the same test by
    // which zoom() gives up.
    tools->enableItem(CMD_ZOOM_IN, dpiStep(current + 1) > current);
    tools->enableItem(CMD_ZOOM_OUT, dpiStep(current - 1) < current);
}

void ConnectWindow::showCredits()
{
    // Each step passes a null on to the next, so the one check of bytes covers a failure in any of
    // them. Resource memory belongs to the module and is not freed here.
    HRSRC found = FindResourceA(programInstance, MAKEINTRESOURCEA(CREDITS_RESOURCE), "STRING");
    HGLOBAL loaded = found ? LoadResource(programInstance, found) : nullptr;
    const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!bytes) {
        logStream << "ERROR: no credits resource" << endl;
        return;
    }
    // A resource has no terminating zero of its own, so the length is taken from SizeofResource.
    Reference<IBox> box(
        showBigMessageBox(string("Quendrix Credits"), string(bytes, SizeofResource(programInstance, found))));
}

// The table the user sees now, or null when the deck is hidden, when it shows a card other than
// the first, or when no tab is selected (a negative index).
IWindow* ConnectWindow::visibleTable()
{
    if (!deck->isVisible() || deck->getCurrent() != 0)
        return nullptr;
    const int selected = tabs->getSelected();
    return selected >= 0 && selected < 3 ? tables[selected].get() : nullptr;
}

// Lets the user move through the visible table while the cursor stays in the address, login or
// password field. Windows sends these messages to the window with the focus, so the table would
// not get them otherwise. Returning true keeps a forwarded message from reaching the edit as well;
// every other message passes untouched.
bool ConnectWindow::preTranslate(MSG* msg)
{
    const bool key = msg->message == WM_KEYDOWN && (msg->wParam == VK_PRIOR || msg->wParam == VK_NEXT ||
                                                    msg->wParam == VK_UP || msg->wParam == VK_DOWN);
    if (!key && msg->message != WM_MOUSEWHEEL)
        return false;
    IWindow* focus = IWindow::getFocusWindow();
    IWindow* edits[] = {address, login, password};
    bool inEdit = false;
    // The test of focus for null keeps a missing focus window from matching an edit that is null
    // too.
    for (IWindow* e : edits)
        inEdit = inEdit || (focus && e == focus);
    if (!inEdit)
        return false;
    IWindow* table = visibleTable();
    if (!table)
        return false;
    if (key)
        table->onKeyDown(static_cast<int>(msg->wParam), static_cast<int>(msg->lParam));
    else
        table->onMouseWheel(GET_KEYSTATE_WPARAM(msg->wParam), Point(0, 0), GET_WHEEL_DELTA_WPARAM(msg->wParam));
    return true;
}
