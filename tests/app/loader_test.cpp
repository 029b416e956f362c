// The loader in process, built as the program builds it, with an application
// folder of its own: defaults, saved state, modes, zoom, keys, states, menus
// and the sessions folder.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <memory>
#include <string.h>
#include <string>
#include <vector>

#include "api/connection/system_routing_host.h"
#include "app/addressbook/address_book_entry.h"
#include "app/addressbook/address_book_format.h"
#include "app/addressbook/address_book_program.h"
#include "app/start/app_folder.h"
#include "app/loader/connect_window.h"
#include "app/start/launch_params.h"
#include "app/loader/password_protection.h"
#include "app/loader/path_file.h"
#include "app/loader/master_password_dialog.h"
#include "app/loader/master_password_prompt.h"
#include "app/loader/loader_table.h"
#include "app/loader/neighbour_pick.h"
#include "app/start/program_start.h"
#include "app/loader/file_dialogs.h"
#include "tests/support/drop_registered.h"
#include "tests/support/log_capture.h"
#include "tests/support/own_window.h"
#include "tests/support/process_folder.h"
#include "tests/support/job_child.h"
#include "tests/support/upgrade_feed.h"
#include "tests/support/whole_file.h"
#include "tests/support/win32_emulator.h"
#include "app/start/program_icon.h"
#include "app/start/program_title.h"
#include "app/session/main_window.h"
#include "api/dashboard/applet_window.h"
#include "api/dashboard/dashboard.h"
#include "kwt/drag_drop/drop_target_hold.h"
#include "app/login/device_facts.h"
#include "app/login/login.h"
#include "api/connection/connect_event.h"
#include "api/connection/connection_event.h"
#include "kwt/menu/toolbar.h"
#include "kwt/menu/toolbar_button.h"
#include "kwt/table/column.h"
#include "kwt/table/itable.h"
#include "kwt/table/table_model.h"
#include "kwt/widget/icombo_box.h"
#include "tests/app/loader_table_probe.h"
#include "net/discovery/discovery_service.h"
#include "net/discovery/neighbour.h"
#include "net/service/message_handler_base.h"
#include "foundation/ip6_address.h"
#include "views/hide_passwords.h"
#include "views/device_clock.h"
#include "views/slot_ref.h"
#include "api/object/object.h"
#include "tests/app/device_holders.h"
#include "app/session/session_device.h"
#include "gen/predicate/device_facts.h"
#include "gen/predicate/device_predicates.h"
#include "gen/service/service.h"
#include "gen/service/service_launcher.h"
#include "kwt/launcher/launcher.h"
#include "kwt/launcher/menu_entry.h"
#include <map>
#include "kwt/app/application.h"
#include "kwt/app/program_instance.h"
#include "kwt/gdi/dpi.h"
#include "kwt/persist/settings_save.h"
#include "kwt/persist/settings_store.h"
#include "kwt/persist/settings_values.h"
#include "tests/support/gui_pump.h"
#include "tests/support/loopback_url.h"
#include "tests/support/screenshot.h"

namespace {

std::string ownFolder()
{
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    return std::string(cwd) + "\\loader_test_appdata";
}

bool ownAppData(string& folder)
{
    folder = ownFolder().c_str();
    return true;
}

std::string appPath(const char* name) { return ownFolder() + "\\Halvaris\\Zorvel\\" + name; }

std::string text(IWindow* w)
{
    string t = w->getText();
    return std::string(t.c_str(), t.length());
}

void pumpFor(DWORD ms)
{
    for (DWORD waited = 0; waited < ms; waited += 20) {
        pumpPending();
        Sleep(20);
    }
    pumpPending();
}

// Gives a widget the focus and pumps until the system agrees (bounded): on
// a loaded machine the focus arrives later than a fixed pump allows.
template <class Widget> void focusOn(Widget* widget)
{
    widget->requestFocus();
    HWND h = widget->getHandle();
    for (int k = 0; k < 150 && GetFocus() != h && !IsChild(h, GetFocus()); ++k)
        pumpFor(20);
    pumpFor(50);
}

// The pump until the quit message: its code, or -1 when it did not come
// within 30 s. A loader that closes saves its settings first, which took
// more than the 4 s once allowed on a loaded machine; the next case then
// opened its loader while the last one was still going.
int pumpUntilQuit()
{
    for (int k = 0; k < 1500; ++k) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return (int)msg.wParam;
            processMessage(&msg);
        }
        Sleep(20);
    }
    return -1;
}

// A connect step that stays in the connecting state.
void holdConnecting(ConnectWindow*) {}

// The saved settings message of the last run, read back from the file.
class SavedSettings {
public:
    SavedSettings()
    {
        loadSettings(string(appPath("settings.cfg.sxf").c_str()));
        message = getSettings(0, nullptr, 0);
    }
    ~SavedSettings() { releaseSettingsStore(); }
    bool has(const char* key) { return message && message->get(string(key)); }
    std::string value(const char* key)
    {
        string* v = message ? message->get(string(key)) : nullptr;
        return v ? std::string(v->data(), v->length()) : std::string("<missing>");
    }
    void set(const char* key, const std::string& v) { message->set(string(key), string(v.data(), (uint32_t)v.size())); }
    void write() { saveSettings(string(appPath("settings.cfg.sxf").c_str())); }
    // A new empty message of the store: its id as four bytes.
    std::string add()
    {
        unsigned int id = 0xFFFFFFFFu;
        getSettings(id, &id, SETTINGS_CREATE_LEVEL);
        return std::string(reinterpret_cast<const char*>(&id), 4);
    }
    // Whether the message of the id (four bytes) holds the key.
    bool layoutHas(const std::string& id, const char* key)
    {
        unsigned int value = 0;
        memcpy(&value, id.data(), 4);
        IMessage* layout = value ? getSettings(value, nullptr, SETTINGS_READ_LEVEL) : nullptr;
        return layout && layout->get(string(key));
    }
    IMessage* message;
};

class Loader : public ::testing::Test {
protected:
    void SetUp() override
    {
        programInstance = GetModuleHandleA(nullptr);
        // Stands for the user's application-data folder, which always exists.
        CreateDirectoryA(ownFolder().c_str(), nullptr);
        setAppDataQuery(ownAppData);
        DeleteFileA(appPath("settings.cfg.sxf").c_str());
        DeleteFileA(appPath("sessionpath").c_str());
        setConnectStep(nullptr);
    }
    void TearDown() override
    {
        if (loader)
            close();
        setConnectStep(nullptr);
        setAppDataQuery(nullptr);
    }
    ConnectWindow* open(const nv::message& params = nv::message())
    {
        loader = openLoader(params);
        pumpFor(200);
        return loader;
    }
    // Closes as a user would and answers the quit code seen.
    int close()
    {
        PostMessageA(loader->getHandle(), WM_CLOSE, 0, 0);
        loader = nullptr;
        return pumpUntilQuit();
    }
    ConnectWindow* loader = nullptr;
};

TEST_F(Loader, FirstStartShowsTheDefaultsInSimpleMode)
{
    ConnectWindow* w = open();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(text(w->loginEdit()), "admin");
    EXPECT_EQ(text(w->addressEdit()), "");
    EXPECT_TRUE(w->keepPasswordBox()->isChecked());
    EXPECT_TRUE(w->autoReconnectBox()->isChecked());
    EXPECT_FALSE(w->openInNewWindowBox()->isChecked());
    EXPECT_FALSE(w->isAdvancedMode());
    EXPECT_FALSE(w->sessionCombo()->isVisible());
    EXPECT_FALSE(w->noteEdit()->isVisible());
    EXPECT_FALSE(w->groupCombo()->isVisible());
    EXPECT_FALSE(w->vinexCombo()->isVisible());
    EXPECT_FALSE(w->autosaveBox()->isVisible());
    EXPECT_EQ(text(w->sessionCombo()), "<own>");
    EXPECT_FALSE(w->autoConnectScheduled());
}

TEST_F(Loader, StateRoundTripsThroughTheSettingsFile)
{
    ConnectWindow* w = open();
    w->addressEdit()->setText(string(" 10.1.1.1 "));
    w->loginEdit()->setText(string("operator"));
    w->passwordEdit()->setText(string("kept-secret"));
    w->openInNewWindowBox()->setChecked(true);
    w->autoReconnectBox()->setChecked(false);
    w->onCommand(ConnectWindow::CMD_LEGACY);
    EXPECT_EQ(close(), 0);

    const std::string bytes = wholeFile(appPath("settings.cfg.sxf"));
    EXPECT_EQ(bytes.find("kept-secret"), std::string::npos) << "the password is in the file in plain form";
    {
        SavedSettings saved;
        EXPECT_EQ(saved.value("addr"), "10.1.1.1");
        EXPECT_EQ(saved.value("login"), "operator");
        EXPECT_EQ(saved.value("keeppwd"), std::string(1, '\1'));
        EXPECT_EQ(saved.value("secure"), std::string(1, '\1'));
        EXPECT_EQ(saved.value("openinnew"), std::string(1, '\1'));
        EXPECT_EQ(saved.value("autorecon"), std::string(1, '\0'));
        EXPECT_EQ(saved.value("leg"), std::string(1, '\1'));
        EXPECT_EQ(saved.value("adv"), std::string(1, '\0'));
        std::string pwd = saved.value("pwd");
        EXPECT_TRUE(isProtectedPassword(string(pwd.data(), (uint32_t)pwd.size())));
    }

    w = open();
    EXPECT_EQ(text(w->addressEdit()), "10.1.1.1");
    EXPECT_EQ(text(w->loginEdit()), "operator");
    EXPECT_EQ(text(w->passwordEdit()), "kept-secret");
    EXPECT_TRUE(w->openInNewWindowBox()->isChecked());
    EXPECT_FALSE(w->autoReconnectBox()->isChecked());
    EXPECT_TRUE(w->isLegacyMode());
    EXPECT_TRUE(GetMenuState(w->toolsMenu()->getHandle(), ConnectWindow::CMD_LEGACY, MF_BYCOMMAND) & MF_CHECKED);

    // Without "Keep Password" nothing is kept.
    w->keepPasswordBox()->setChecked(false);
    EXPECT_EQ(close(), 0);
    {
        SavedSettings saved;
        EXPECT_EQ(saved.value("pwd"), "");
        EXPECT_EQ(saved.value("keeppwd"), std::string(1, '\0'));
    }
    w = open();
    EXPECT_EQ(text(w->passwordEdit()), "");
}

TEST_F(Loader, PlainPasswordOfAnOlderFileIsReadThenProtected)
{
    open();
    EXPECT_EQ(close(), 0);
    {
        SavedSettings saved;
        saved.set("pwd", "older-plain");
        saved.set("keeppwd", std::string(1, '\1'));
        saved.write();
    }
    ConnectWindow* w = open();
    EXPECT_EQ(text(w->passwordEdit()), "older-plain");
    EXPECT_EQ(close(), 0);
    EXPECT_EQ(wholeFile(appPath("settings.cfg.sxf")).find("older-plain"), std::string::npos);

    // A protected value that cannot be unprotected leaves the password empty.
    {
        SavedSettings saved;
        saved.set("pwd", std::string("\0P1garbage", 10));
        saved.write();
    }
    w = open();
    EXPECT_EQ(text(w->passwordEdit()), "");
}

// Values of the wrong size give the key's default.
TEST_F(Loader, WrongSizedValuesGiveDefaults)
{
    open();
    EXPECT_EQ(close(), 0);
    {
        SavedSettings saved;
        saved.set("keeppwd", std::string("\0\0", 2));
        saved.set("autorecon", "");
        saved.set("adv", std::string("\1\1", 2));
        saved.set("zoom", std::string("\1\0", 2));
        saved.write();
    }
    const unsigned int dpi = getDPI();
    ConnectWindow* w = open();
    EXPECT_TRUE(w->keepPasswordBox()->isChecked());
    EXPECT_TRUE(w->autoReconnectBox()->isChecked());
    EXPECT_FALSE(w->isAdvancedMode());
    EXPECT_EQ(getDPI(), dpi);
}

TEST_F(Loader, CommandLineAddressWinsOverTheSavedOne)
{
    ConnectWindow* w = open();
    w->addressEdit()->setText(string("10.1.1.1"));
    EXPECT_EQ(close(), 0);
    setConnectStep(holdConnecting);
    nv::message params;
    params.setString(PARAM_ADDRESS, string("10.2.2.2"));
    w = open(params);
    EXPECT_EQ(text(w->addressEdit()), "10.2.2.2");
    EXPECT_FALSE(w->autoConnectScheduled());
}

TEST_F(Loader, AutomaticConnectWithAllThreeUnlessForbidden)
{
    setConnectStep(holdConnecting);
    nv::message params;
    params.setString(PARAM_ADDRESS, string("10.0.0.1"));
    params.setString(PARAM_LOGIN, string("admin"));
    params.setString(PARAM_PASSWORD, string("pw"));
    ConnectWindow* w = open(params);
    EXPECT_EQ(text(w->passwordEdit()), "pw");
    EXPECT_FALSE(w->openInNewWindowBox()->isVisible());
    pumpFor(400);
    EXPECT_TRUE(w->isConnecting());
    EXPECT_EQ(close(), 0);

    params.setBool(PARAM_NO_AUTOCONNECT, true);
    w = open(params);
    pumpFor(400);
    EXPECT_FALSE(w->isConnecting());
}

TEST_F(Loader, AdvancedModeShowsItsFieldsAndSurvivesARestart)
{
    ConnectWindow* w = open();
    HMENU tools = w->toolsMenu()->getHandle();
    w->onCommand(ConnectWindow::CMD_ADVANCED);
    pumpFor(100);
    EXPECT_TRUE(w->isAdvancedMode());
    EXPECT_TRUE(GetMenuState(tools, ConnectWindow::CMD_ADVANCED, MF_BYCOMMAND) & MF_CHECKED);
    IWindow* shown[] = {w->sessionCombo(), w->noteEdit(), w->groupCombo(), w->vinexCombo(), w->autosaveBox()};
    for (IWindow* s : shown)
        EXPECT_TRUE(s->isVisible());
    w->vinexCombo()->setText(string("10.0.0.9"));
    takeScreenshot(w->getHandle(), "loader-advanced.png");
    EXPECT_EQ(close(), 0);

    w = open();
    EXPECT_TRUE(w->isAdvancedMode());
    EXPECT_EQ(text(w->vinexCombo()), "10.0.0.9");
    w->onCommand(ConnectWindow::CMD_ADVANCED);
    pumpFor(100);
    EXPECT_FALSE(w->isAdvancedMode());
    EXPECT_FALSE(GetMenuState(w->toolsMenu()->getHandle(), ConnectWindow::CMD_ADVANCED, MF_BYCOMMAND) & MF_CHECKED);
    for (IWindow* s : {(IWindow*)w->sessionCombo(), (IWindow*)w->noteEdit(), (IWindow*)w->groupCombo(),
                       (IWindow*)w->vinexCombo(), (IWindow*)w->autosaveBox()})
        EXPECT_FALSE(s->isVisible());
    // Hidden, "Vinex Agent:" is emptied.
    EXPECT_EQ(text(w->vinexCombo()), "");
}

// The names of the table's visible data columns, in order.
std::vector<std::string> visibleColumns(ITable* table)
{
    std::vector<std::string> names;
    TableModel& model = table->model();
    for (uint32_t i = 0; i < model.columnCount(); ++i) {
        Column* c = model.column(i);
        if (c->data && c->visible && !c->name.empty() && c->name != "#")
            names.push_back(c->name.c_str());
    }
    return names;
}

TEST_F(Loader, TableLayoutIdsFollowTheirMode)
{
    open();
    EXPECT_EQ(close(), 0);
    std::string ids[4];
    {
        SavedSettings saved;
        const char* keys[] = {"man", "manalt", "neigh", "rneigh"};
        for (int k = 0; k < 4; ++k) {
            ids[k] = saved.add();
            saved.set(keys[k], ids[k]);
        }
        saved.write();
    }
    open();
    EXPECT_EQ(close(), 0);
    {
        SavedSettings saved;
        EXPECT_EQ(saved.value("man"), ids[0]);
        EXPECT_EQ(saved.value("manalt"), ids[1]);
        EXPECT_EQ(saved.value("neigh"), ids[2]);
        EXPECT_EQ(saved.value("rneigh"), ids[3]);
    }
    // "man" is the layout of the mode saved with it: after a switch to
    // Advanced Mode the two trade places, and each mode finds its own again.
    ConnectWindow* w = open();
    w->onCommand(ConnectWindow::CMD_ADVANCED);
    EXPECT_EQ(close(), 0);
    {
        SavedSettings saved;
        EXPECT_EQ(saved.value("adv"), std::string(1, '\1'));
        EXPECT_EQ(saved.value("man"), ids[1]);
        EXPECT_EQ(saved.value("manalt"), ids[0]);
    }
    w = open();
    w->onCommand(ConnectWindow::CMD_ADVANCED);
    EXPECT_EQ(close(), 0);
    {
        SavedSettings saved;
        EXPECT_EQ(saved.value("man"), ids[0]);
        EXPECT_EQ(saved.value("manalt"), ids[1]);
        // An id that names no message (or the main settings) is none: the
        // tables get a message of their own.
        saved.set("neigh", std::string("\x00\xFF\x00\x7F", 4));
        saved.set("man", std::string("\0\0\0\0", 4));
        saved.set("rneigh", std::string("\x00\xFF\x00\x7F", 4));
        saved.write();
    }
    open();
    EXPECT_EQ(close(), 0);
    SavedSettings saved;
    for (const char* key : {"neigh", "man", "rneigh"}) {
        const std::string id = saved.value(key);
        ASSERT_EQ(4u, id.size()) << key;
        EXPECT_NE(std::string("\x00\xFF\x00\x7F", 4), id) << key;
        EXPECT_NE(std::string("\0\0\0\0", 4), id) << key;
        EXPECT_TRUE(saved.layoutHas(id, "cols")) << key;
    }
}

// The tables' layouts come back after a restart: the saved addresses' one
// of each mode in that mode, the neighbours' one, and the columns each mode
// shows stay its own.
TEST_F(Loader, TableLayoutsComeBackPerMode)
{
    // As a drag of a column's edge leaves it: the width of one column.
    struct Width {
        bool advancedMode;
        bool neighbours;
        const char* column;
        uint32_t width;
    } widths[] = {{false, false, "User", 150}, {true, false, "User", 170}, {true, true, "Identity", 140}};
    auto columnOf = [](ITable* table, const char* name) -> Column* {
        TableModel& model = table->model();
        for (uint32_t i = 0; i < model.columnCount(); ++i)
            if (model.column(i)->name == name)
                return model.column(i);
        return nullptr;
    };
    auto tableOf = [](ConnectWindow* w, const Width& c) {
        return (c.neighbours ? w->neighboursTable() : w->managedTable())->table();
    };
    ConnectWindow* w = open();
    for (const Width& c : widths) {
        if (c.advancedMode != w->isAdvancedMode())
            w->onCommand(ConnectWindow::CMD_ADVANCED);
        Column* column = columnOf(tableOf(w, c), c.column);
        ASSERT_NE(nullptr, column) << c.column;
        ASSERT_NE(c.width, column->width);
        column->width = c.width;
    }
    EXPECT_EQ(close(), 0);

    // Back in Advanced Mode, then in simple mode, then in Advanced Mode.
    w = open();
    ASSERT_TRUE(w->isAdvancedMode());
    for (int round = 0; round < 3; ++round) {
        for (const Width& c : widths) {
            if (c.advancedMode != w->isAdvancedMode())
                continue;
            Column* column = columnOf(tableOf(w, c), c.column);
            ASSERT_NE(nullptr, column);
            EXPECT_EQ(c.width, column->width) << c.column << " round " << round;
        }
        const std::vector<std::string> shown = visibleColumns(w->managedTable()->table());
        if (w->isAdvancedMode())
            EXPECT_EQ((std::vector<std::string>{"Address", "User", "Session", "Group", "Vinex Agent", "Note"}), shown);
        else
            EXPECT_EQ((std::vector<std::string>{"Address", "User"}), shown);
        w->onCommand(ConnectWindow::CMD_ADVANCED);
    }
    EXPECT_EQ(close(), 0);
}

// Ctrl with '=' or keypad plus zooms in, with '-' or keypad minus out, along
// the toolkit's steps; the window keeps its corner; the steps are saved.
TEST_F(Loader, ZoomStepsKeysAndItems)
{
    ConnectWindow* w = open();
    SetForegroundWindow(w->getHandle());
    focusOn(w->addressEdit());
    const unsigned int start = getDPI();
    const Rect before = w->getBounds();
    HMENU tools = w->toolsMenu()->getHandle();
    auto press = [&](WORD key) {
        setModifiers(false, true);
        PostMessageA(w->getHandle(), WM_KEYDOWN, key, 0);
        pumpFor(50);
        setModifiers(false, false);
    };
    press(VK_OEM_PLUS);
    EXPECT_EQ(getDPI(), (unsigned)dpiStep((int)start + 1));
    EXPECT_EQ(w->getBounds().left, before.left);
    EXPECT_EQ(w->getBounds().top, before.top);
    EXPECT_GT(w->getBounds().width(), before.width());
    press(VK_SUBTRACT);
    EXPECT_EQ(getDPI(), start);
    for (int k = 0; k < 10; ++k)
        press(VK_ADD);
    EXPECT_EQ(dpiStep((int)getDPI() + 1), (int)getDPI()) << "not at the largest step";
    EXPECT_TRUE(GetMenuState(tools, ConnectWindow::CMD_ZOOM_IN, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(tools, ConnectWindow::CMD_ZOOM_OUT, MF_BYCOMMAND) & MF_GRAYED);
    for (int k = 0; k < 10; ++k)
        press(VK_OEM_MINUS);
    EXPECT_EQ(dpiStep((int)getDPI() - 1), (int)getDPI()) << "not at the smallest step";
    EXPECT_TRUE(GetMenuState(tools, ConnectWindow::CMD_ZOOM_OUT, MF_BYCOMMAND) & MF_GRAYED);
    press(VK_ADD);
    const unsigned int saved = getDPI();
    const int steps = getZoomSteps();
    EXPECT_EQ(close(), 0);
    {
        SavedSettings settings;
        unsigned int value = 0;
        EXPECT_TRUE(getU32(settings.message->get(string("zoom")), &value));
        EXPECT_EQ((int)value, steps);
    }
    setDPI(start, start);
    open();
    EXPECT_EQ(getDPI(), saved);
    EXPECT_EQ(close(), 0);
    {
        // A huge step count ends at the last step.
        SavedSettings settings;
        settings.message->set(string("zoom"), packData(0x7FFFFFFFu));
        settings.write();
    }
    setDPI(start, start);
    open();
    EXPECT_EQ(dpiStep((int)getDPI() + 1), (int)getDPI());
    EXPECT_EQ(close(), 0);
    setDPI(start, start);
    loader = nullptr;
}

// A device behind a Vinex agent as the agent lists it.
nv::message vinexNeighbour(uint32_t id, unsigned char last, bool active, const char* identity)
{
    nv::message row;
    row.setU32(STD_ID | nv::FIELD_U32, id);
    const unsigned char mac[6] = {0x00, 0x0C, 0x42, 0x3C, 0x4D, last};
    row.setRaw(VINEX_NEIGHBOUR_MAC, nv::byte_vector(mac, mac + 6));
    row.setString(VINEX_NEIGHBOUR_IDENTITY, string(identity));
    row.setBool(VINEX_NEIGHBOUR_ACTIVE, active);
    return row;
}

TEST_F(Loader, KeysInTheFormGoToTheVisibleTable)
{
    ConnectWindow* w = open();
    SetForegroundWindow(w->getHandle());
    // The Vinex neighbours' table (shown as while an agent is in use) with
    // two devices the agent reaches and, between them, one it does not,
    // which is not listed; what the managed table does with the keys is in
    // LoaderLists.PickActivateAndConnectToAll.
    LoaderTable* vinex = w->vinexNeighboursTable();
    ASSERT_NE(nullptr, vinex->map());
    applyRow(vinex, vinexNeighbour(1, 0x01, true, "first"));
    applyRow(vinex, vinexNeighbour(2, 0x02, false, "gone"));
    applyRow(vinex, vinexNeighbour(3, 0x03, true, "third"));
    w->tabPane()->setTabVisible(2, true);
    w->tabPane()->select(2);
    pumpFor(100);
    EXPECT_EQ(2u, vinex->table()->model().rowCount());
    EXPECT_EQ((std::vector<std::string>{"Address", "Cost", "Hops", "Path", "L2MTU", "Identity", "Version", "Board"}),
              visibleColumns(vinex->table()));
    // Down and Up from the password edit move the table's focus (from its
    // first row); the row picked gives its MAC address and its identity.
    // The desktop is shared with the other tests of the run, whose windows
    // may take the focus: a key that found the focus gone from the password
    // edit and reached nothing is sent again.
    struct Key {
        WPARAM key;
        const char* address;
        const char* note;
    } keys[] = {{VK_DOWN, "00:0C:42:3C:4D:03", "third"}, {VK_UP, "00:0C:42:3C:4D:01", "first"}};
    for (const Key& k : keys) {
        w->addressEdit()->setText(string());
        for (int attempt = 0; attempt < 5 && text(w->addressEdit()).empty(); ++attempt) {
            focusOn(w->passwordEdit());
            PostMessageA(w->getHandle(), WM_KEYDOWN, k.key, 0);
            pumpFor(50);
        }
        EXPECT_EQ(k.address, text(w->addressEdit()));
        EXPECT_EQ(k.note, text(w->noteEdit()));
        EXPECT_EQ(w->loginEdit()->getHandle(), GetFocus());
    }
    // A wheel turn in the form scrolls the table.
    for (uint32_t id = 10; id < 60; ++id)
        applyRow(vinex, vinexNeighbour(id, (unsigned char)id, true, "more"));
    pumpFor(100);
    for (int attempt = 0; attempt < 5 && vinex->table()->scrollTop() == 0; ++attempt) {
        focusOn(w->passwordEdit());
        PostMessageA(w->getHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(-WHEEL_DELTA)), 0);
        pumpFor(50);
    }
    EXPECT_GT(vinex->table()->scrollTop(), 0u);
    // Outside the three edits they stay where they are.
    w->addressEdit()->setText(string());
    focusOn(w->autoReconnectBox());
    PostMessageA(w->autoReconnectBox()->getHandle(), WM_KEYDOWN, VK_DOWN, 0);
    pumpFor(50);
    EXPECT_EQ("", text(w->addressEdit()));
    // Escape and F4 do not close the loader.
    focusOn(w->addressEdit());
    PostMessageA(w->getHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(w->getHandle(), WM_KEYDOWN, VK_F4, 0);
    pumpFor(100);
    EXPECT_TRUE(IsWindow(w->getHandle()));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(Loader, ConnectingStateAndReportedError)
{
    setConnectStep(holdConnecting);
    ConnectWindow* w = open();
    w->addressEdit()->setText(string("10.0.0.1"));
    focusOn(w->addressEdit());
    EXPECT_TRUE(w->buttonRow()->hasDefaultButton());
    // Enter in an edit runs the default action: connect.
    PostMessageA(w->getHandle(), WM_KEYDOWN, VK_RETURN, 0);
    pumpFor(100);
    ASSERT_TRUE(w->isConnecting());
    EXPECT_FALSE(w->addressEdit()->isEditable());
    EXPECT_FALSE(w->passwordEdit()->isEditable());
    EXPECT_FALSE(w->keepPasswordBox()->isEnabled());
    EXPECT_FALSE(w->sessionCombo()->isEnabled());
    EXPECT_FALSE(w->deckPane()->isVisible());
    IToolbar* buttons = w->buttonRow();
    EXPECT_FALSE(buttons->getButton(ConnectWindow::BUTTON_ADD_SET)->isVisible());
    EXPECT_FALSE(buttons->getButton(ConnectWindow::BUTTON_CONNECT)->isVisible());
    EXPECT_TRUE(buttons->getButton(ConnectWindow::BUTTON_CANCEL)->isVisible());
    HMENU file = w->fileMenu()->getHandle();
    for (unsigned int id : {1000u, 1001u, 1002u})
        EXPECT_TRUE(GetMenuState(file, id, MF_BYCOMMAND) & MF_GRAYED) << id;
    for (unsigned int id : {1011u, 1012u, 1013u})
        EXPECT_TRUE(GetMenuState(w->toolsMenu()->getHandle(), id, MF_BYCOMMAND) & MF_GRAYED) << id;
    EXPECT_STREQ(w->params().getString(PARAM_ADDRESS, string()).c_str(), "10.0.0.1");
    EXPECT_TRUE(w->params().getBool(PARAM_SECURE, false));

    w->reportError(string("no route to device"));
    EXPECT_FALSE(w->isConnecting());
    EXPECT_TRUE(w->addressEdit()->isEditable());
    EXPECT_TRUE(w->deckPane()->isVisible());
    EXPECT_TRUE(buttons->getButton(ConnectWindow::BUTTON_CONNECT)->isVisible());
    EXPECT_FALSE(buttons->getButton(ConnectWindow::BUTTON_CANCEL)->isVisible());
    EXPECT_TRUE(buttons->getButton(ConnectWindow::BUTTON_ADD_SET)->isVisible());
    // "Add/Set" and "Check For Updates" are built.
    EXPECT_TRUE(buttons->getButton(ConnectWindow::BUTTON_ADD_SET)->isEnabled());
    HMENU tools = w->toolsMenu()->getHandle();
    EXPECT_FALSE(GetMenuState(tools, 1018u, MF_BYCOMMAND) & MF_GRAYED);
    // The list file items are built.
    for (unsigned int id : {1000u, 1001u, 1002u})
        EXPECT_FALSE(GetMenuState(file, id, MF_BYCOMMAND) & MF_GRAYED) << id;
    for (unsigned int id : {1011u, 1012u, 1013u})
        EXPECT_FALSE(GetMenuState(tools, id, MF_BYCOMMAND) & MF_GRAYED) << id;
    // "Move Sessions Folder..." and "Clear Cache" are built.
    for (unsigned int id : {1015u, 1016u})
        EXPECT_FALSE(GetMenuState(tools, id, MF_BYCOMMAND) & MF_GRAYED) << id;
    EXPECT_EQ(text(w->statusBar()), "");
    takeScreenshot(w->getHandle(), "loader-error.png");
}

TEST_F(Loader, PlaceholderConnectReportsOneError)
{
    ConnectWindow* w = open();
    w->addressEdit()->setText(string("10.0.0.1"));
    w->onConnect();
    EXPECT_FALSE(w->isConnecting());
    EXPECT_FALSE(w->isBusy());
}

TEST_F(Loader, DefaultButtonFollowsTheFocus)
{
    ConnectWindow* w = open();
    SetForegroundWindow(w->getHandle());
    focusOn(w->loginEdit());
    EXPECT_TRUE(w->buttonRow()->hasDefaultButton());
    focusOn(w->keepPasswordBox());
    EXPECT_FALSE(w->buttonRow()->hasDefaultButton());
    // Tab moves through the form.
    focusOn(w->addressEdit());
    PostMessageA(w->getHandle(), WM_KEYDOWN, VK_TAB, 0);
    pumpFor(50);
    EXPECT_EQ(IWindow::getFocusWindow(), (IWindow*)w->loginEdit());
    takeScreenshot(w->getHandle(), "loader-simple.png");
}

struct MenuItem {
    unsigned int id;
    const char* text;
};

void expectMenu(HMENU menu, std::initializer_list<MenuItem> items)
{
    ASSERT_EQ(GetMenuItemCount(menu), (int)items.size());
    int k = 0;
    for (const MenuItem& item : items) {
        MENUITEMINFOA info = {};
        char caption[128] = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = caption;
        info.cch = sizeof caption;
        ASSERT_TRUE(GetMenuItemInfoA(menu, k, TRUE, &info));
        EXPECT_EQ(info.wID, item.id) << k;
        if (item.text)
            EXPECT_STREQ(caption, item.text) << k;
        else
            EXPECT_TRUE(info.fType & MFT_SEPARATOR) << k;
        ++k;
    }
}

TEST_F(Loader, MenusCreditsAndExit)
{
    ConnectWindow* w = open();
    HMENU bar = GetMenu(w->getHandle());
    ASSERT_TRUE(bar);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    expectMenu(w->fileMenu()->getHandle(),
               {{1000, "New..."}, {1001, "Open..."}, {1002, "Save As..."}, {1003, nullptr}, {1004, "Exit"}});
    expectMenu(w->toolsMenu()->getHandle(), {{1005, "Advanced Mode"},
                                             {1006, "Legacy Mode"},
                                             {1009, nullptr},
                                             {1007, "Zoom In\tCtrl+="},
                                             {1008, "Zoom Out\tCtrl+-"},
                                             {1010, nullptr},
                                             {1011, "Import..."},
                                             {1012, "Export..."},
                                             {1013, "Export Without Passwords..."},
                                             {1014, nullptr},
                                             {1015, "Move Sessions Folder..."},
                                             {1016, "Clear Cache"},
                                             {1017, nullptr},
                                             {1018, "Check For Updates"},
                                             {1019, nullptr},
                                             {1020, "Show Credits"}});

    PostMessageA(w->getHandle(), WM_COMMAND, ConnectWindow::CMD_CREDITS, 0);
    pumpFor(200);
    HWND box = findOwnWindow(nullptr, "Quendrix Credits");
    ASSERT_TRUE(box);
    takeScreenshot(box, "loader-credits.png");
    PostMessageA(box, WM_CLOSE, 0, 0);
    pumpFor(100);

    PostMessageA(w->getHandle(), WM_COMMAND, ConnectWindow::CMD_EXIT, 0);
    loader = nullptr;
    EXPECT_EQ(pumpUntilQuit(), 0);
    EXPECT_EQ(getMainWindow(), nullptr);
}

// Another copy of the program, as the instance message sees it: a window
// that keeps what it is told.
struct OtherInstance {
    static std::vector<std::pair<WPARAM, LPARAM>>& heard()
    {
        static std::vector<std::pair<WPARAM, LPARAM>> messages;
        return messages;
    }
    static LRESULT CALLBACK proc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (upgradeMessage != 0 && msg == upgradeMessage) {
            heard().push_back(std::make_pair(wParam, lParam));
            return 0;
        }
        return DefWindowProcA(w, msg, wParam, lParam);
    }
    OtherInstance()
    {
        WNDCLASSA type = {};
        type.lpfnWndProc = proc;
        type.hInstance = GetModuleHandleA(nullptr);
        type.lpszClassName = "zv_other_instance";
        RegisterClassA(&type);
        window = CreateWindowA("zv_other_instance", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        heard().clear();
    }
    ~OtherInstance() { DestroyWindow(window); }
    HWND window;
};

TEST_F(Loader, InstanceMessageAnswersCountsAndClosesForAnUpgrade)
{
    if (upgradeMessage == 0)
        upgradeMessage = RegisterWindowMessageA("Halvaris/Zorvel/Upgrade");
    OtherInstance other;
    ConnectWindow* w = open();
    const HWND own = w->getHandle();
    const LPARAM otherWindow = reinterpret_cast<LPARAM>(other.window);

    SendMessageA(own, upgradeMessage, 0, otherWindow);
    SendMessageA(own, upgradeMessage, 0, reinterpret_cast<LPARAM>(own));
    pumpFor(100);
    ASSERT_EQ(1u, OtherInstance::heard().size()) << "one answer, none to its own broadcast";
    EXPECT_EQ(1u, OtherInstance::heard()[0].first);
    EXPECT_EQ(0, OtherInstance::heard()[0].second);

    for (int i = 0; i < 2; ++i)
        SendMessageA(own, upgradeMessage, 1, 0);
    EXPECT_EQ(2u, w->instanceAnswers());

    SendMessageA(own, upgradeMessage, 2, reinterpret_cast<LPARAM>(own));
    pumpFor(100);
    EXPECT_TRUE(IsWindow(own)) << "its own close request leaves it running";

    SendMessageA(own, upgradeMessage, 2, otherWindow);
    loader = nullptr;
    EXPECT_EQ(pumpUntilQuit(), 0);
    EXPECT_FALSE(IsWindow(own));
}

TEST_F(Loader, ClearCacheEmptiesTheVersionFoldersOnly)
{
    appFolder();
    for (const char* folder : {"7.1-5", "keep"})
        CreateDirectoryA(appPath(folder).c_str(), nullptr);
    for (const char* name : {"7.1-5\\a.jg", "7.1-5\\quenlib.crc", "keep\\b.jg"}) {
        FILE* f = fopen(appPath(name).c_str(), "wb");
        ASSERT_TRUE(f);
        fclose(f);
    }
    ConnectWindow* w = open();
    PostMessageA(w->getHandle(), WM_COMMAND, ConnectWindow::CMD_CLEAR_CACHE, 0);
    pumpFor(100);
    EXPECT_EQ(GetFileAttributesA(appPath("7.1-5\\a.jg").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(appPath("7.1-5\\quenlib.crc").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA(appPath("7.1-5").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA(appPath("keep\\b.jg").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(close(), 0);
}

TEST_F(Loader, SessionsFolder)
{
    // Session files beside the settings move into "sessions"; the settings stay.
    appFolder();
    for (const char* name : {"a.sxf", "b.sxf"}) {
        FILE* f = fopen(appPath(name).c_str(), "wb");
        ASSERT_TRUE(f);
        fclose(f);
    }
    ConnectWindow* w = open();
    EXPECT_EQ(std::string(w->sessionsFolderPath().c_str()), appPath("sessions"));
    EXPECT_NE(GetFileAttributesA(appPath("sessions\\a.sxf").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA(appPath("sessions\\b.sxf").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(appPath("a.sxf").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(close(), 0);
    EXPECT_NE(GetFileAttributesA(appPath("settings.cfg.sxf").c_str()), INVALID_FILE_ATTRIBUTES);

    // With "sessionpath" its folder is used, and the parameters name the file there.
    FILE* f = fopen(appPath("sessionpath").c_str(), "wb");
    ASSERT_TRUE(f);
    fputs(" C:\\lab sessions \r\n", f);
    fclose(f);
    setConnectStep(holdConnecting);
    w = open();
    EXPECT_STREQ(w->sessionsFolderPath().c_str(), "C:\\lab sessions");
    w->addressEdit()->setText(string("fe80::1"));
    w->onConnect();
    EXPECT_STREQ(w->params().getString(PARAM_SESSION_PATH, string()).c_str(), "C:\\lab sessions\\fe80%%1.sxf");
    EXPECT_STREQ(w->params().getString(PARAM_SESSION, string()).c_str(), "<own>");
    DeleteFileA(appPath("sessions\\a.sxf").c_str());
    DeleteFileA(appPath("sessions\\b.sxf").c_str());
}

// The saved addresses through the program's store: its messages run on the
// system's timers here, as in the program.
class LoaderLists : public Loader {
protected:
    void SetUp() override
    {
        Loader::SetUp();
        // A store of its own: the loaders of other cases left requests in
        // the program's one, which no timer ran there.
        releaseAddressBookStore();
        previousHost = getRoutingHost();
        useSystemRoutingHost();
        appFolder();
        for (const char* name : {"Addresses.cdb", "path", "zorvel.cfg", "encrypted.cdb"})
            DeleteFileA(appPath(name).c_str());
    }
    void TearDown() override
    {
        Loader::TearDown();
        releaseAddressBookStore();
        setRoutingHost(previousHost);
    }
    // The list file's entries once it holds the count (bounded wait).
    std::vector<nv::message> entriesOnceThere(const char* name, uint32_t count, const char* password = "")
    {
        AddressBookRead read;
        for (int k = 0; k < 100; ++k) {
            const std::string bytes = wholeFile(appPath(name));
            readAddressBook(reinterpret_cast<const unsigned char*>(bytes.data()), (uint32_t)bytes.size(), false,
                            string(password), read);
            if (read.entries.size() == count)
                break;
            pumpFor(50);
        }
        return std::vector<nv::message>(read.entries.begin(), read.entries.end());
    }
    IRoutingHost* previousHost = nullptr;
};

std::string field(const nv::message& m, uint32_t key) { return m.getString(key, string("<absent>")).c_str(); }

TEST_F(LoaderLists, FirstStartImportsTheOlderListAndAddSetSavesTheForm)
{
    // No "path" and no "Addresses.cdb": the older program's list is taken over.
    const std::string old = wholeFile(ZV_TEST_DATA_DIR "/addressbook/old.zrx");
    ASSERT_FALSE(old.empty());
    FILE* f = fopen(appPath("zorvel.cfg").c_str(), "wb");
    ASSERT_TRUE(f);
    fwrite(old.data(), 1, old.size(), f);
    fclose(f);
    ConnectWindow* w = open();
    EXPECT_EQ(text(w), std::string(programTitle().c_str()) + " (Addresses)");
    std::vector<nv::message> saved = entriesOnceThere("Addresses.cdb", 2);
    ASSERT_EQ(2u, saved.size());
    EXPECT_EQ("10.0.0.1", field(saved[0], ENTRY_ADDRESS));
    // Saved without a master password: protected for this user, not plain.
    const string pwd = saved[0].getString(ENTRY_PASSWORD, string());
    EXPECT_TRUE(isProtectedPassword(pwd));
    EXPECT_STREQ("pw1", unprotectPassword(pwd).c_str());
    EXPECT_STREQ("", w->managedStatusBar()->getFieldText(2).c_str()); // no master password

    w->addressEdit()->setText(string(" 10.9.9.9 "));
    w->loginEdit()->setText(string("admin"));
    w->passwordEdit()->setText(string("secret"));
    w->keepPasswordBox()->setChecked(true);
    w->onAddSet();
    saved = entriesOnceThere("Addresses.cdb", 3);
    ASSERT_EQ(3u, saved.size());
    EXPECT_EQ("10.9.9.9", field(saved[2], ENTRY_ADDRESS));
    EXPECT_EQ("<own>", field(saved[2], ENTRY_SESSION));
    EXPECT_STREQ("secret", unprotectPassword(saved[2].getString(ENTRY_PASSWORD, string())).c_str());
    EXPECT_EQ(0, w->tabPane()->getSelected());

    // The same address and user again, without "Keep Password": replaced,
    // and no password is kept.
    w->keepPasswordBox()->setChecked(false);
    w->noteEdit()->setText(string("edge"));
    w->onAddSet();
    for (int k = 0; k < 100; ++k) {
        saved = entriesOnceThere("Addresses.cdb", 3);
        if (saved.size() == 3 && field(saved[2], ENTRY_NOTE) == "edge")
            break;
        pumpFor(50);
    }
    ASSERT_EQ(3u, saved.size());
    EXPECT_EQ("edge", field(saved[2], ENTRY_NOTE));
    EXPECT_FALSE(saved[2].hasField(ENTRY_PASSWORD));
    EXPECT_EQ(close(), 0);
}

// Hand-overs that "Connect To All" asked for.
std::vector<nv::message> childLoaders;

bool recordChildLoader(const nv::message& params)
{
    childLoaders.push_back(params);
    return true;
}

// The table row's point (client coordinates) where the table has that id.
bool rowPoint(ITable* table, uint32_t id, POINT& at)
{
    RECT client;
    GetClientRect(table->getHandle(), &client);
    for (int y = 0; y < client.bottom; y += 2) {
        if (table->idAt(Point(20, y), false) == id) {
            at.x = 20;
            at.y = y + 4;
            return true;
        }
    }
    return false;
}

std::vector<std::string> texts(const vector<string>& list)
{
    std::vector<std::string> out;
    for (uint32_t i = 0; i < list.size(); ++i)
        out.push_back(list[i].c_str());
    return out;
}

// The saved addresses as rows: a pick fills the form (the password only
// where it is kept), a double click connects, and several selected rows
// connect in a loader each but the one in "Connect To:"; the combo boxes
// offer the store's names and addresses. The loader is one a Disconnect
// left (no automatic connect): the loaders it starts connect all the same.
TEST_F(LoaderLists, PickActivateAndConnectToAll)
{
    childLoaders.clear();
    ChildHandOver previousHandOver = setChildHandOver(recordChildLoader);
    setConnectStep(holdConnecting);
    nv::message afterDisconnect;
    afterDisconnect.setBool(PARAM_NO_AUTOCONNECT, true);
    ConnectWindow* w = open(afterDisconnect);
    struct Saved {
        const char* address;
        const char* user;
        const char* password;
        bool keep;
        const char* note;
        const char* group;
        const char* session;
    } saved[] = {{"10.0.0.1", "admin", "pw1", true, "core", "lab", "<own>"},
                 {"10.0.0.2", "ops", "pw2", false, "edge", "lab2", "<none>"},
                 {"10.0.0.3", "admin", "pw3", true, "", "lab", "east"}};
    for (const Saved& e : saved) {
        w->addressEdit()->setText(string(e.address));
        w->loginEdit()->setText(string(e.user));
        w->passwordEdit()->setText(string(e.password));
        w->keepPasswordBox()->setChecked(e.keep);
        w->noteEdit()->setText(string(e.note));
        w->groupCombo()->setText(string(e.group));
        w->sessionCombo()->setText(string(e.session));
        w->onAddSet();
    }
    vector<uint32_t> ids;
    for (int k = 0; k < 150; ++k) {
        w->managedTable()->ids(ids);
        if (ids.size() == 3 && w->groupChoices().size() == 2 && w->agentChoices().size() == 3)
            break;
        pumpFor(20);
    }
    ASSERT_EQ(3u, ids.size());
    EXPECT_EQ((std::vector<std::string>{"lab", "lab2"}), texts(w->groupChoices()));
    EXPECT_EQ((std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3"}), texts(w->agentChoices()));
    // Offered, not taken: no agent in use until one is chosen.
    EXPECT_EQ("", text(w->vinexCombo()));
    EXPECT_TRUE(w->buttonRow()->getButton(ConnectWindow::BUTTON_CONNECT_VINEX)->isVisible());
    const std::vector<std::string> sessions = texts(w->sessionChoices());
    for (const char* name : {"<own>", "<none>"})
        EXPECT_NE(sessions.end(), std::find(sessions.begin(), sessions.end(), name)) << name;

    // Found by the exact address only; the parameters from the entry.
    struct Find {
        const char* text;
        int64_t id;
    } finds[] = {{"10.0.0.2", ids[1]}, {"10.0.0.9", -1}, {" 10.0.0.2", -1}, {"10.0.0", -1}};
    for (const Find& f : finds)
        EXPECT_EQ(f.id, w->findManagedAddress(string(f.text))) << f.text;
    nv::message params;
    EXPECT_FALSE(w->paramsFromEntry(ids[2] + 100, params));
    EXPECT_TRUE(params.isEmpty());
    ASSERT_TRUE(w->paramsFromEntry(ids[0], params));
    EXPECT_EQ("10.0.0.1", field(params, PARAM_ADDRESS));
    EXPECT_EQ("pw1", field(params, PARAM_PASSWORD));
    EXPECT_EQ(std::string(w->sessionsFolderPath().c_str()) + "\\10.0.0.1.sxf", field(params, PARAM_SESSION_PATH));

    // Down and Up from the password edit move the table's focus (from its
    // first row), and the row is picked into the form each time.
    struct Pick {
        WPARAM key;
        const Saved& entry;
        const char* password;
    } picks[] = {{VK_DOWN, saved[1], ""}, {VK_UP, saved[0], "pw1"}};
    for (const Pick& p : picks) {
        focusOn(w->passwordEdit());
        PostMessageA(w->getHandle(), WM_KEYDOWN, p.key, 0);
        for (int k = 0; k < 50 && text(w->addressEdit()) != p.entry.address; ++k)
            pumpFor(20);
        EXPECT_EQ(p.entry.address, text(w->addressEdit()));
        EXPECT_EQ(p.entry.user, text(w->loginEdit()));
        EXPECT_EQ(p.password, text(w->passwordEdit())) << p.entry.address;
        EXPECT_EQ(p.entry.note, text(w->noteEdit()));
        EXPECT_EQ(p.entry.group, text(w->groupCombo()));
        EXPECT_EQ(p.entry.session, text(w->sessionCombo()));
        EXPECT_EQ(p.entry.keep, w->keepPasswordBox()->isChecked());
        EXPECT_FALSE(w->isConnecting());
    }
    EXPECT_EQ(w->passwordEdit()->getHandle(), GetFocus());

    // A double click picks and connects.
    ITable* table = w->managedTable()->table();
    POINT at;
    ASSERT_TRUE(rowPoint(table, ids[2], at));
    // As the system sends a double click: press, release, the double click.
    const LPARAM point = MAKELPARAM(at.x, at.y);
    PostMessageA(table->getHandle(), WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageA(table->getHandle(), WM_LBUTTONUP, 0, point);
    PostMessageA(table->getHandle(), WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    PostMessageA(table->getHandle(), WM_LBUTTONUP, 0, point);
    for (int k = 0; k < 50 && !w->isConnecting(); ++k)
        pumpFor(20);
    ASSERT_TRUE(w->isConnecting());
    EXPECT_EQ("10.0.0.3", field(w->params(), PARAM_ADDRESS));
    EXPECT_EQ("pw3", field(w->params(), PARAM_PASSWORD));
    EXPECT_EQ(std::string(w->sessionsFolderPath().c_str()) + "\\east.sxf", field(w->params(), PARAM_SESSION_PATH));
    EXPECT_EQ(appPath("Addresses.cdb"), field(w->params(), PARAM_ADDRESS_LIST));
    EXPECT_TRUE(childLoaders.empty());
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CANCEL);
    pumpFor(50);

    // Simple mode shows the address and the user; Advanced Mode the rest.
    EXPECT_EQ((std::vector<std::string>{"Address", "User"}), visibleColumns(table));
    w->onCommand(ConnectWindow::CMD_ADVANCED);
    pumpFor(50);
    EXPECT_EQ((std::vector<std::string>{"Address", "User", "Session", "Group", "Vinex Agent", "Note"}),
              visibleColumns(table));

    // Every row selected: "Connect To All" in place of "Connect"; the two
    // rows that are not in "Connect To:" go to loaders of their own.
    table->selectAll();
    pumpFor(50);
    EXPECT_TRUE(w->buttonRow()->getButton(ConnectWindow::BUTTON_CONNECT_ALL)->isVisible());
    EXPECT_FALSE(w->buttonRow()->getButton(ConnectWindow::BUTTON_CONNECT)->isVisible());
    pumpFor(100);
    takeScreenshot(w->getHandle(), "loader-managed.png");
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CONNECT_ALL);
    pumpFor(50);
    ASSERT_EQ(2u, childLoaders.size());
    const char* const handed[] = {"10.0.0.1", "10.0.0.2"};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(handed[i], field(childLoaders[i], PARAM_ADDRESS));
        EXPECT_EQ(saved[i].user, field(childLoaders[i], PARAM_LOGIN));
        EXPECT_EQ(appPath("Addresses.cdb"), field(childLoaders[i], PARAM_ADDRESS_LIST));
        EXPECT_FALSE(childLoaders[i].getBool(PARAM_NO_AUTOCONNECT, false)) << "each connects by itself";
    }
    // Only the kept password goes with the row.
    EXPECT_EQ("pw1", field(childLoaders[0], PARAM_PASSWORD));
    EXPECT_EQ("", field(childLoaders[1], PARAM_PASSWORD));
    EXPECT_EQ("", field(childLoaders[1], PARAM_SESSION_PATH)); // "<none>"
    EXPECT_TRUE(w->isConnecting());
    EXPECT_EQ("10.0.0.3", field(w->params(), PARAM_ADDRESS));
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CANCEL);
    setChildHandOver(previousHandOver);
    EXPECT_EQ(close(), 0);
}

// A table filter's choice of every row.
const uint32_t ALL_ROWS = 0xFFFFFFFEu;

// The addresses of the rows the table shows, in order.
std::vector<std::string> shownAddresses(ITable* table)
{
    std::vector<std::string> shown;
    TableModel& model = table->model();
    for (uint32_t c = 0; c < model.columnCount(); ++c) {
        Column* column = model.column(c);
        if (!column->data || column->name != "Address")
            continue;
        for (uint32_t r = 0; r < model.rowCount(); ++r)
            if (IObject* object = model.row(r).object)
                shown.push_back(column->data->getText(object).c_str());
    }
    return shown;
}

// The choice above the saved addresses offers the store's groups: one shows
// that group's entries only, a group no entry uses any more leaves the
// choice, and "all" shows every entry again.
TEST_F(LoaderLists, GroupFilterShowsOneGroupsEntries)
{
    ConnectWindow* w = open();
    struct Saved {
        const char* address;
        const char* group;
    } saved[] = {{"10.0.0.1", "lab"}, {"10.0.0.2", "lab2"}, {"10.0.0.3", "lab"}, {"10.0.0.4", ""}};
    for (const Saved& e : saved) {
        w->addressEdit()->setText(string(e.address));
        w->loginEdit()->setText(string("admin"));
        w->groupCombo()->setText(string(e.group));
        w->onAddSet();
    }
    LoaderTable* managed = w->managedTable();
    ITable* table = managed->table();
    for (int k = 0; k < 150 && (shownAddresses(table).size() != 4 || w->groupChoices().size() != 2); ++k)
        pumpFor(20);
    ASSERT_EQ(4u, shownAddresses(table).size());
    ASSERT_EQ((std::vector<std::string>{"lab", "lab2"}), texts(w->groupChoices()));
    IComboBox* choice = tableChoice(managed);
    ASSERT_NE(nullptr, choice);
    EXPECT_TRUE(choice->isVisible());
    // The group column itself is the store's id, never shown.
    EXPECT_EQ((std::vector<std::string>{"Address", "User"}), visibleColumns(table));

    struct Choice {
        const char* group; // null: all
        std::vector<std::string> shown;
    } choices[] = {{"lab", {"10.0.0.1", "10.0.0.3"}},
                   {"lab2", {"10.0.0.2"}},
                   {nullptr, {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}}};
    for (const Choice& c : choices) {
        const uint32_t value = c.group ? groupIdOf(managed, c.group) : ALL_ROWS;
        ASSERT_NE(0xFFFFFFFFu, value) << c.group;
        choice->setValue(value);
        pumpFor(50);
        EXPECT_EQ(c.shown, shownAddresses(table)) << (c.group ? c.group : "all");
    }

    // The one entry of "lab2" moves to "lab": "lab2" is gone from the
    // choice, and "lab" shows three entries.
    choice->setValue(groupIdOf(managed, "lab"));
    w->addressEdit()->setText(string("10.0.0.2"));
    w->groupCombo()->setText(string("lab"));
    w->onAddSet();
    for (int k = 0; k < 150 && groupIdOf(managed, "lab2") != 0xFFFFFFFFu; ++k)
        pumpFor(20);
    EXPECT_EQ(0xFFFFFFFFu, groupIdOf(managed, "lab2"));
    for (int k = 0; k < 100 && shownAddresses(table).size() != 3; ++k)
        pumpFor(20);
    std::vector<std::string> shown = shownAddresses(table);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ((std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3"}), shown);
    EXPECT_EQ(close(), 0);
}

// An agent's session shows the "Vinex Neighbors" tab in place of
// "Neighbors", the agent in "Vinex Agent:" and "Disconnect From Vinex"; its
// end shows the neighbours again. A saved agent that is not in the list
// stops the connect with its text.
TEST_F(LoaderLists, AgentSessionShowsItsTabAndASavedAgentMustBeListed)
{
    ConnectStep previous = setConnectStep(holdConnecting);
    ConnectWindow* w = open();
    IToolbar* buttons = w->buttonRow();
    EXPECT_TRUE(buttons->getButton(ConnectWindow::BUTTON_CONNECT_VINEX)->isEnabled());
    nv::message agent;
    agent.setString(PARAM_ADDRESS, string("10.0.0.5"));
    w->showAgent(agent);
    pumpFor(50);
    EXPECT_TRUE(w->isAgentConnected());
    EXPECT_EQ("10.0.0.5", text(w->vinexCombo()));
    EXPECT_TRUE(w->vinexCombo()->isVisible());
    EXPECT_FALSE(w->vinexCombo()->isEnabled());
    EXPECT_EQ(2, w->tabPane()->getSelected());
    EXPECT_TRUE(buttons->getButton(ConnectWindow::BUTTON_DISCONNECT_VINEX)->isVisible());
    EXPECT_FALSE(buttons->getButton(ConnectWindow::BUTTON_CONNECT_VINEX)->isVisible());
    // Devices the agent sees; "Refresh" starts its list anew.
    applyRow(w->vinexNeighboursTable(), vinexNeighbour(1, 0x01, true, "first"));
    applyRow(w->vinexNeighboursTable(), vinexNeighbour(2, 0x02, true, "second"));
    pumpFor(100);
    takeScreenshot(w->getHandle(), "loader-vinex.png");
    EXPECT_EQ(2u, w->vinexNeighboursTable()->table()->model().rowCount());
    ASSERT_NE(nullptr, w->vinexToolbar());
    w->vinexToolbar()->clickButton(ConnectWindow::BUTTON_REFRESH_VINEX);
    pumpFor(50);
    EXPECT_EQ(0u, w->vinexNeighboursTable()->table()->model().rowCount());
    EXPECT_TRUE(w->isAgentConnected());
    w->showAgent(nv::message());
    pumpFor(50);
    EXPECT_FALSE(w->isAgentConnected());
    EXPECT_EQ("", text(w->vinexCombo()));
    EXPECT_NE(2, w->tabPane()->getSelected());
    EXPECT_FALSE(buttons->getButton(ConnectWindow::BUTTON_DISCONNECT_VINEX)->isVisible());

    w->onCommand(ConnectWindow::CMD_ADVANCED);
    w->addressEdit()->setText(string("00:0C:42:01:02:03"));
    w->vinexCombo()->setText(string("10.9.9.9"));
    w->onConnect();
    EXPECT_FALSE(w->isConnecting());
    EXPECT_EQ("ERROR: Vinex Agent not found. Add it to Managed List",
              std::string(w->statusBar()->getFieldText(1).c_str()));
    setConnectStep(previous);
    EXPECT_EQ(close(), 0);
}

// A neighbour as the discovery lists it; a null address leaves it out.
nv::message neighbour(unsigned char last, const char* address, uint32_t interfaceIndex, bool kvio, const char* identity)
{
    nv::message row;
    const unsigned char mac[6] = {0x00, 0x0C, 0x42, 0x1A, 0x2B, last};
    row.setRaw(NEIGHBOUR_MAC, nv::byte_vector(mac, mac + 6));
    if (address) {
        Ip6Address ip;
        EXPECT_TRUE(ip.parse(address, (uint32_t)strlen(address))) << address;
        nv::addr6 bytes;
        memcpy(bytes.bytes, ip.bytes, 16);
        row.setAddr6(NEIGHBOUR_ADDRESS, bytes);
    }
    row.setU32(NEIGHBOUR_INTERFACE, interfaceIndex);
    row.setBool(NEIGHBOUR_PRESENCE, kvio);
    row.setU32(NEIGHBOUR_TYPE, address && strchr(address, '.') ? 0 : 1);
    row.setString(NEIGHBOUR_IDENTITY, string(identity));
    row.setU32(NEIGHBOUR_UPTIME, 3600);
    return row;
}

// The "Neighbors" table follows the discovery's handler; a click on a row
// gives "Connect To:" the address by the column clicked (the MAC address in
// the first, the IP address in any other) and "Note:" the identity.
TEST_F(LoaderLists, NeighbourRowsGiveTheirAddressByColumn)
{
    Reference<DiscoveryService> discovery(new DiscoveryService());
    const std::string kvioPage = std::string("http://") + "10.0.0.8/";
    struct Case {
        nv::message row;
        std::string macColumn;
        std::string ipColumn;
    } cases[] = {
        {neighbour(1, nullptr, 0, false, "only-mac"), "00:0C:42:1A:2B:01", "00:0C:42:1A:2B:01"},
        {neighbour(2, "::ffff:10.0.0.9", 0, false, "v4"), "00:0C:42:1A:2B:02", "10.0.0.9"},
        {neighbour(3, "fe80::20c:42ff:fe1a:2b03", 7, false, "link"), "00:0C:42:1A:2B:03",
         "[fe80::20c:42ff:fe1a:2b03%7]"},
        // Kvio: the browser's address, whichever column.
        {neighbour(4, "::ffff:10.0.0.8", 0, true, "kvio"), kvioPage, kvioPage},
    };
    std::vector<uint32_t> rowIds;
    for (const Case& c : cases)
        rowIds.push_back(discovery->addObject(c.row));
    ConnectWindow* w = open();
    vector<uint32_t> ids;
    for (int k = 0; k < 150 && ids.size() < 4; ++k) {
        w->neighboursTable()->ids(ids);
        pumpFor(20);
    }
    ASSERT_NE(nullptr, w->neighboursTable()->map());
    ASSERT_EQ(4u, ids.size());
    w->tabPane()->select(1);
    pumpFor(100);
    ITable* table = w->neighboursTable()->table();
    // The interface and the Kvio flag serve the pick only.
    EXPECT_EQ((std::vector<std::string>{"MAC Address", "IP Address", "Identity", "Version", "Board", "Uptime", "Type"}),
              visibleColumns(table));
    // Columns at 96 dots per inch: the row number, "MAC Address" (120),
    // "IP Address" (120).
    const int scale = (int)getDPI();
    const int macX = 90 * scale / 96, ipX = 210 * scale / 96;
    for (size_t i = 0; i < 4; ++i) {
        POINT at;
        ASSERT_TRUE(rowPoint(table, rowIds[i], at)) << i;
        for (int x : {macX, ipX}) {
            w->addressEdit()->setText(string());
            const LPARAM point = MAKELPARAM(x, at.y);
            PostMessageA(table->getHandle(), WM_LBUTTONDOWN, MK_LBUTTON, point);
            PostMessageA(table->getHandle(), WM_LBUTTONUP, 0, point);
            for (int k = 0; k < 50 && text(w->addressEdit()).empty(); ++k)
                pumpFor(20);
            EXPECT_EQ(x == macX ? cases[i].macColumn : cases[i].ipColumn, text(w->addressEdit())) << i << " x " << x;
            EXPECT_EQ(std::string(cases[i].row.getString(NEIGHBOUR_IDENTITY, string()).c_str()), text(w->noteEdit()));
        }
    }
    EXPECT_EQ(w->loginEdit()->getHandle(), GetFocus());
    EXPECT_FALSE(w->isConnecting());
    takeScreenshot(w->getHandle(), "loader-neighbours.png");

    // The "Type" choice shows the neighbours heard over IPv4 or over IPv6.
    IComboBox* type = tableChoice(w->neighboursTable());
    ASSERT_NE(nullptr, type);
    struct TypeCase {
        uint32_t value;
        std::vector<std::string> identities;
    } types[] = {{0, {"v4", "kvio"}}, {1, {"only-mac", "link"}}, {ALL_ROWS, {"only-mac", "v4", "link", "kvio"}}};
    for (const TypeCase& t : types) {
        type->setValue(t.value);
        pumpFor(50);
        std::vector<std::string> shown;
        TableModel& model = table->model();
        for (uint32_t r = 0; r < model.rowCount(); ++r) {
            nv::message row;
            if (IObject* object = model.row(r).object)
                if (w->neighboursTable()->entry(object->getID(), row))
                    shown.push_back(row.getString(NEIGHBOUR_IDENTITY, string()).c_str());
        }
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> expected = t.identities;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, shown) << t.value;
    }

    // A neighbour gone from the discovery leaves the table.
    discovery->removeObject(rowIds[0]);
    for (int k = 0; k < 100 && ids.size() != 3; ++k) {
        pumpFor(20);
        w->neighboursTable()->ids(ids);
    }
    EXPECT_EQ(3u, ids.size());

    // "Refresh", the table's command, has the discovery forget what it heard.
    IToolbar* bar = nullptr;
    unsigned int refresh = 0;
    std::vector<IWindow*> todo{w->neighboursTable()->window()};
    while (!todo.empty() && !refresh) {
        IWindow* at = todo.back();
        todo.pop_back();
        if (IToolbar* t = static_cast<IToolbar*>(at->cast(IToolbar::TYPE_ID)))
            for (unsigned int id = IToolbar::FIRST_AUTOMATIC_ID; id < IToolbar::FIRST_AUTOMATIC_ID + 64; ++id)
                if (IWindow* b = t->getButton(id))
                    if (std::string(static_cast<ToolbarButton*>(b)->text.c_str()) == "Refresh") {
                        bar = t;
                        refresh = id;
                    }
        for (IWindow* c = at->getChild(nullptr); c; c = at->getChild(c))
            todo.push_back(c);
    }
    ASSERT_NE(nullptr, bar) << "the table's own bar holds its command";
    EXPECT_TRUE(bar->getButton(refresh)->isVisible());
    EXPECT_TRUE(bar->getButton(refresh)->isEnabled()) << "a command of the list, not of a row";
    bar->clickButton(refresh);
    for (int k = 0; k < 100 && !ids.empty(); ++k) {
        pumpFor(20);
        w->neighboursTable()->ids(ids);
    }
    EXPECT_TRUE(ids.empty()) << ids.size();
    EXPECT_EQ(close(), 0);
}

bool grayed(IMenu* menu, unsigned int id)
{
    return (GetMenuState(menu->getHandle(), id, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

void typeInto(ITextEdit* edit, const char* text)
{
    focusOn(edit);
    for (const char* p = text; *p; ++p)
        SendMessageA(edit->getHandle(), WM_CHAR, (WPARAM)(unsigned char)*p, 1);
}

// A locked list shows the prompt over the table: a wrong password turns its
// label red and says "Bad password" in red; the right one (typed, then Enter)
// brings the table and the four items back.
void expectUnlockThroughThePromptAs(ConnectWindow* w, const char* password, const char* screenshot)
{
    MasterPasswordPrompt* prompt = w->masterPasswordPrompt();
    ASSERT_EQ(2, w->managedCard());
    EXPECT_TRUE(prompt->passwordLabel()->textColor() == Color(0, 0, 0));
    EXPECT_FALSE(w->managedToolbar()->getButton(ConnectWindow::BUTTON_MASTER_PASSWORD)->isEnabled());
    focusOn(prompt->passwordEdit());
    EXPECT_TRUE(w->isDefault());
    prompt->passwordEdit()->setText(string("wrong"));
    prompt->ok();
    for (int k = 0; k < 100 && w->managedStatusBar()->getFieldText(2) != "Bad password"; ++k)
        pumpFor(20);
    EXPECT_STREQ("Bad password", w->managedStatusBar()->getFieldText(2).c_str());
    EXPECT_TRUE(w->managedStatusBar()->getFieldColor(2) == Color(255, 0, 0));
    EXPECT_TRUE(prompt->passwordLabel()->textColor() == Color(255, 0, 0));
    EXPECT_TRUE(w->isListLocked());
    EXPECT_EQ(2, w->managedCard());
    // The refused password is not left in the edit.
    EXPECT_STREQ("", prompt->passwordEdit()->getText().c_str());
    pumpFor(100);
    takeScreenshot(w->getHandle(), screenshot);

    focusOn(prompt->passwordEdit());
    prompt->passwordEdit()->setText(string(password));
    w->press();
    for (int k = 0; k < 100 && w->isListLocked(); ++k)
        pumpFor(20);
    EXPECT_FALSE(w->isListLocked());
    EXPECT_EQ(0, w->managedCard());
    EXPECT_STREQ("Encrypted", w->managedStatusBar()->getFieldText(2).c_str());
    EXPECT_TRUE(w->managedStatusBar()->getFieldColor(2) == Color(0, 0, 0));
    EXPECT_FALSE(grayed(w->fileMenu(), ConnectWindow::CMD_SAVE_AS));
    for (unsigned int id :
         {ConnectWindow::CMD_IMPORT, ConnectWindow::CMD_EXPORT, ConnectWindow::CMD_EXPORT_NO_PASSWORDS})
        EXPECT_FALSE(grayed(w->toolsMenu(), id)) << id;
    EXPECT_TRUE(w->managedToolbar()->getButton(ConnectWindow::BUTTON_MASTER_PASSWORD)->isEnabled());
}

TEST_F(LoaderLists, EncryptedListFromTheCommandLineIsLockedWithoutItsPassword)
{
    vector<nv::message> entries;
    nv::message e;
    e.setString(ENTRY_ADDRESS, string("10.0.0.7"));
    e.setString(ENTRY_USER, string("admin"));
    entries.add(e);
    const unsigned char nonce[BOOK_NONCE_LENGTH] = {7};
    vector<unsigned char> bytes;
    writeAddressBook(entries, string("master"), nonce, bytes);
    FILE* f = fopen(appPath("encrypted.cdb").c_str(), "wb");
    ASSERT_TRUE(f);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    const std::string before = wholeFile(appPath("encrypted.cdb"));

    struct Case {
        const char* password;
        bool locked;
    } cases[] = {{nullptr, true}, {"wrong", true}, {"master", false}};
    for (const Case& c : cases) {
        nv::message params;
        params.setString(PARAM_ADDRESS_LIST, string(appPath("encrypted.cdb").c_str()));
        if (c.password)
            params.setString(PARAM_LIST_PASSWORD, string(c.password));
        ConnectWindow* w = open(params);
        for (int k = 0; k < 100 && w->managedStatusBar()->getFieldText(2).empty(); ++k)
            pumpFor(20);
        EXPECT_EQ(c.locked, w->isListLocked()) << (c.password ? c.password : "none");
        // "Save As...", "Import..." and the exports wait for the password.
        EXPECT_EQ(c.locked, (GetMenuState(w->fileMenu()->getHandle(), 1002u, MF_BYCOMMAND) & MF_GRAYED) != 0);
        for (unsigned int id : {1011u, 1012u, 1013u})
            EXPECT_EQ(c.locked, (GetMenuState(w->toolsMenu()->getHandle(), id, MF_BYCOMMAND) & MF_GRAYED) != 0) << id;
        EXPECT_STREQ("Encrypted", w->managedStatusBar()->getFieldText(2).c_str());
        EXPECT_EQ(text(w), std::string(programTitle().c_str()) + " (encrypted)");
        if (c.locked)
            expectUnlockThroughThePromptAs(w, "master", c.password ? "prompt-after-wrong.png" : "loader-prompt.png");
        else
            EXPECT_EQ(0, w->managedCard());
        EXPECT_EQ(close(), 0);
        EXPECT_EQ(before, wholeFile(appPath("encrypted.cdb")));
    }
}

} // namespace

// The session window in process, as the session start opens it, without a
// device: the test delivers the login's result and records what a new
// loader process would be handed.
namespace {

std::vector<nv::message> handOvers;

bool recordHandOver(const nv::message& params)
{
    handOvers.push_back(params);
    return true;
}

std::string menuText(IMenu* menu, unsigned int id)
{
    char buffer[128] = {0};
    GetMenuStringA(menu->getHandle(), id, buffer, sizeof buffer, MF_BYCOMMAND);
    return buffer;
}

UINT menuState(IMenu* menu, unsigned int id) { return GetMenuState(menu->getHandle(), id, MF_BYCOMMAND); }

bool enabled(IMenu* menu, unsigned int id) { return (menuState(menu, id) & (MF_DISABLED | MF_GRAYED)) == 0; }

bool checked(IMenu* menu, unsigned int id) { return (menuState(menu, id) & MF_CHECKED) != 0; }

class SessionWindowTest : public Loader {
protected:
    void SetUp() override
    {
        Loader::SetUp();
        handOvers.clear();
        previousHandOver = setSessionHandOver(recordHandOver);
        resetSettings();
    }
    void TearDown() override
    {
        if (getSessionWindow()) {
            PostMessageA(getSessionWindow()->getHandle(), WM_CLOSE, 0, 0);
            pumpUntilQuit();
        }
        setDPI(96, 96);
        releaseSettingsStore();
        releaseLogin();
        setSessionHandOver(previousHandOver);
        Loader::TearDown();
    }
    // Opens the window for admin at 10.0.0.1 with the device's permission
    // word, and lets the login succeed.
    MainWindow* openSession(uint32_t permissions, const char* sessionPath = nullptr)
    {
        MainWindow* window = openUnanswered(permissions, sessionPath);
        Reference<IEvent> ok(createConnectEvent(true, false));
        window->onLogin(ok);
        pumpFor(100);
        return window;
    }
    // The window before the login's answer.
    MainWindow* openUnanswered(uint32_t permissions, const char* sessionPath = nullptr)
    {
        nv::message params;
        params.setString(PARAM_ADDRESS, string("10.0.0.1"));
        params.setString(PARAM_LOGIN, string("admin"));
        params.setString(PARAM_PASSWORD, string("pw"));
        if (sessionPath)
            params.setString(PARAM_SESSION_PATH, string(sessionPath));
        nv::message information = params;
        information.setU32(LOGIN_PERMISSIONS, permissions);
        getLogin()->restore(string("admin"), string("pw"), information);
        return startSessionWindow(params, SessionFigures());
    }
    HandOverStep previousHandOver = nullptr;
};

} // namespace

TEST_F(SessionWindowTest, MenusTitleAndSessionBox)
{
    MainWindow* w = openSession(0xFFFF, "C:\\app\\sessions\\fe80%%1.sxf");
    EXPECT_EQ(MainWindow::RUNNING, w->runState());
    EXPECT_EQ(std::string("admin@10.0.0.1 - Zorvel") + bitnessText(), text(w));
    EXPECT_EQ(w->getHandle(), findOwnWindow("quendrix_main", nullptr));

    IMenu* bar = w->menuBar();
    ASSERT_EQ(2, GetMenuItemCount(bar->getHandle()));
    char title[32];
    GetMenuStringA(bar->getHandle(), 0, title, sizeof title, MF_BYPOSITION);
    EXPECT_STREQ("Session", title);
    GetMenuStringA(bar->getHandle(), 1, title, sizeof title, MF_BYPOSITION);
    EXPECT_STREQ("Settings", title);
    const struct {
        unsigned int id;
        const char* text;
    } sessionItems[] = {{113, "New"},
                        {100, "Open..."},
                        {101, "Save"},
                        {102, "Save As..."},
                        {104, "Autosave on Close"},
                        {115, "Close All Windows"},
                        {112, "Disconnect"},
                        {111, "Exit"}},
      settingsItems[] = {
          {105, "Inline Comments"}, {106, "Hide Passwords"}, {108, "Zoom In\tCtrl+="}, {109, "Zoom Out\tCtrl+-"}};
    for (const auto& item : sessionItems)
        EXPECT_EQ(item.text, menuText(w->sessionMenu(), item.id)) << item.id;
    for (const auto& item : settingsItems)
        EXPECT_EQ(item.text, menuText(w->settingsMenu(), item.id)) << item.id;

    // The session named by an address with a colon.
    EXPECT_EQ("fe80::1", text(w->sessionBox()));
    EXPECT_TRUE(enabled(w->sessionMenu(), MainWindow::CMD_AUTOSAVE));
    EXPECT_TRUE(checked(w->sessionMenu(), MainWindow::CMD_AUTOSAVE));
    w->onCommand(MainWindow::CMD_AUTOSAVE);
    EXPECT_TRUE(w->noAutosave());
    EXPECT_FALSE(checked(w->sessionMenu(), MainWindow::CMD_AUTOSAVE));
    w->onCommand(MainWindow::CMD_AUTOSAVE);
    EXPECT_TRUE(checked(w->sessionMenu(), MainWindow::CMD_AUTOSAVE));
    // "New": no session file, and autosave cannot be chosen.
    w->onCommand(MainWindow::CMD_NEW);
    EXPECT_EQ("", text(w->sessionBox()));
    EXPECT_FALSE(enabled(w->sessionMenu(), MainWindow::CMD_AUTOSAVE));
    EXPECT_FALSE(checked(w->sessionMenu(), MainWindow::CMD_AUTOSAVE));

    // Zoom items follow the steps, through the accelerators' commands.
    EXPECT_TRUE(enabled(w->settingsMenu(), MainWindow::CMD_ZOOM_IN));
    EXPECT_TRUE(enabled(w->settingsMenu(), MainWindow::CMD_ZOOM_OUT));
    w->onCommand(MainWindow::CMD_ZOOM_OUT);
    EXPECT_EQ(72u, getDPI());
    EXPECT_FALSE(enabled(w->settingsMenu(), MainWindow::CMD_ZOOM_OUT));
    w->onCommand(MainWindow::CMD_ZOOM_IN);
    EXPECT_EQ(96u, getDPI());
    EXPECT_TRUE(enabled(w->settingsMenu(), MainWindow::CMD_ZOOM_OUT));

    // Exit without a link: the window goes, the pump ends, no loader follows.
    PostMessageA(w->getHandle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(0, pumpUntilQuit());
    EXPECT_FALSE(getSessionWindow());
    EXPECT_TRUE(handOvers.empty());
}

// Both windows' classes show the program's one icon, loaded once, as
// their big and their small icon.
TEST_F(SessionWindowTest, TheLoaderAndTheSessionWindowShareTheProgramsIcon)
{
    ConnectWindow* loaderWindow = open();
    ASSERT_TRUE(programIcon());
    const HICON icon = programIcon()->getHandle();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon, reinterpret_cast<HICON>(GetClassLongPtrA(loaderWindow->getHandle(), GCLP_HICON)));
    EXPECT_EQ(icon, reinterpret_cast<HICON>(GetClassLongPtrA(loaderWindow->getHandle(), GCLP_HICONSM)));
    close();
    MainWindow* w = openSession(0xFFFF);
    EXPECT_EQ(icon, reinterpret_cast<HICON>(GetClassLongPtrA(w->getHandle(), GCLP_HICON)));
    EXPECT_EQ(icon, reinterpret_cast<HICON>(GetClassLongPtrA(w->getHandle(), GCLP_HICONSM)));
}

TEST_F(SessionWindowTest, DisconnectHandsOverALoaderThatWaits)
{
    MainWindow* w = openSession(0xFFFF);
    w->onCommand(MainWindow::CMD_DISCONNECT);
    EXPECT_EQ(0, pumpUntilQuit());
    ASSERT_EQ(1u, handOvers.size());
    EXPECT_TRUE(handOvers[0].getBool(PARAM_NO_AUTOCONNECT, false));
    EXPECT_FALSE(handOvers[0].getBool(PARAM_SESSION_LOST, false));
    EXPECT_STREQ("10.0.0.1", handOvers[0].getString(PARAM_ADDRESS, string()).c_str());
}

// The placement saved with a session comes back with the next start of it,
// and the window is created there, hidden, before the login's answer: the
// login only shows it, with no move or resize of a window on the screen.
TEST_F(SessionWindowTest, TheSessionsPlacementPlacesTheWindowAtItsCreation)
{
    const std::string session = appPath("sessions\\placed");
    DeleteFileA((session + ".sxf").c_str());
    MainWindow* w = openSession(0xFFFF, (session + ".sxf").c_str());
    const Rect first = w->getBounds();
    const Rect moved(Point(first.left + 9, first.top + 7), Point(first.width(), first.height()));
    w->setBounds(nullptr, moved, 0);
    PostMessageA(w->getHandle(), WM_CLOSE, 0, 0);
    ASSERT_EQ(0, pumpUntilQuit());
    ASSERT_NE(GetFileAttributesA((session + ".sxf").c_str()), INVALID_FILE_ATTRIBUTES);

    resetSettings();
    w = openUnanswered(0xFFFF, (session + ".sxf").c_str());
    RECT r;
    GetWindowRect(w->getHandle(), &r);
    EXPECT_EQ(moved, Rect(r.left, r.top, r.right, r.bottom));
    EXPECT_FALSE(IsWindowVisible(w->getHandle()));
    Reference<IEvent> ok(createConnectEvent(true, false));
    w->onLogin(ok);
    pumpFor(100);
    EXPECT_TRUE(IsWindowVisible(w->getHandle()));
    GetWindowRect(w->getHandle(), &r);
    EXPECT_EQ(moved, Rect(r.left, r.top, r.right, r.bottom));
    PostMessageA(w->getHandle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(0, pumpUntilQuit());
    DeleteFileA((session + ".sxf").c_str());
}

// Without the permission to see passwords they stay hidden: the item is
// disabled, the switch does nothing and a saved "hpwd" is not applied.
TEST_F(SessionWindowTest, HidePasswordsFollowsThePermission)
{
    const struct {
        uint32_t permissions;
        char saved; // the session's "hpwd"
        bool hiddenAfterLogin;
        bool itemEnabled;
        bool hiddenAfterSwitch;
    } cases[] = {
        {0xFFFF, 0, false, true, true},
        {0xFFFF, 1, true, true, false},
        {0xFFFF & ~0x4000u, 0, true, false, true},
        {0xFFFF & ~0x4000u, 1, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.permissions << " hpwd " << int(c.saved));
        resetSettings();
        getSettings(0, nullptr, SETTINGS_READ_LEVEL)->set(string("hpwd"), string(1, c.saved));
        MainWindow* w = openSession(c.permissions);
        EXPECT_EQ(c.hiddenAfterLogin, w->hidePasswords());
        EXPECT_EQ(c.hiddenAfterLogin, getHidePasswords());
        EXPECT_EQ(c.hiddenAfterLogin, checked(w->settingsMenu(), MainWindow::CMD_HIDE_PASSWORDS));
        EXPECT_EQ(c.itemEnabled, enabled(w->settingsMenu(), MainWindow::CMD_HIDE_PASSWORDS));
        w->onCommand(MainWindow::CMD_HIDE_PASSWORDS);
        EXPECT_EQ(c.hiddenAfterSwitch, getHidePasswords());
        PostMessageA(w->getHandle(), WM_CLOSE, 0, 0);
        EXPECT_EQ(0, pumpUntilQuit());
    }
}

namespace {

// A dashboard applet that shows its name.
class NamedApplet : public IApplet {
public:
    explicit NamedApplet(const char* name) : name(name) {}
    IWindow* createWindow(Dashboard* dashboard) override { return new AppletWindow(dashboard, string(name)); }
    const char* name;
};

std::vector<std::string> shownApplets(Dashboard* d)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < d->shownCount(); ++i) {
        const string& n = d->registeredName(d->shownIndex(i));
        names.push_back(std::string(n.data(), n.length()));
    }
    return names;
}

} // namespace

// The applets the user shows on the session window's dashboard are kept
// with its settings and come back in their order when the next session
// loads them, whatever their registered order; names no longer registered
// are skipped.
TEST_F(SessionWindowTest, TheDashboardsAppletsComeBackWithTheSettings)
{
    struct Session {
        std::vector<const char*> registered;
        std::vector<const char*> shownByUser; // after the settings, in the order shown
        std::vector<std::string> expected;    // once the settings loaded, from the right
    } sessions[] = {
        {{"CPU", "Memory", "Uptime"}, {"CPU", "Uptime"}, {}},
        {{"Uptime", "Disk", "CPU"}, {}, {"CPU", "Uptime"}},
        {{"Memory", "CPU"}, {}, {"CPU"}},
    };
    for (const Session& s : sessions) {
        SCOPED_TRACE(s.expected.size());
        // The program registers the applets before the login's settings
        // load; so does the test, before it delivers the login.
        MainWindow* w = openUnanswered(0xFFFF);
        Dashboard* d = currentDashboard();
        ASSERT_NE(nullptr, d);
        for (const char* name : s.registered)
            d->registerApplet(new NamedApplet(name), string(name));
        Reference<IEvent> ok(createConnectEvent(true, false));
        w->onLogin(ok);
        pumpFor(100);
        EXPECT_EQ(s.expected, shownApplets(d));
        for (const char* name : s.shownByUser) {
            for (uint32_t i = 0; i < d->registeredCount(); ++i) {
                if (d->registeredName(i) == string(name)) {
                    ASSERT_NE(nullptr, d->showApplet(i));
                }
            }
        }
        // The program's save collects every window's state.
        storeAllSettings();
        PostMessageA(w->getHandle(), WM_CLOSE, 0, 0);
        EXPECT_EQ(0, pumpUntilQuit());
    }
}

namespace {

// What the session dialogs asked, and the answer the test gives.
struct DialogCall {
    bool save;
    std::string title, filter, folder, name, extension;
    DWORD flags;
};
std::vector<DialogCall> dialogCalls;
std::string dialogAnswer; // empty: cancel

bool answerDialog(OPENFILENAMEA& record, bool save)
{
    DialogCall call;
    call.save = save;
    call.title = record.lpstrTitle ? record.lpstrTitle : "";
    // The filter's pairs end with an empty text.
    for (const char* p = record.lpstrFilter; p && *p; p += strlen(p) + 1)
        call.filter += std::string(p) + "|";
    call.folder = record.lpstrInitialDir ? record.lpstrInitialDir : "";
    call.name = record.lpstrFile;
    call.extension = record.lpstrDefExt ? record.lpstrDefExt : "";
    call.flags = record.Flags;
    dialogCalls.push_back(call);
    if (dialogAnswer.empty())
        return false;
    lstrcpynA(record.lpstrFile, dialogAnswer.c_str(), static_cast<int>(record.nMaxFile));
    return true;
}

} // namespace

TEST_F(SessionWindowTest, SessionFilesSaveAsOpenNewAndCancel)
{
    dialogCalls.clear();
    FileDialogRunner previous = setFileDialogRunner(answerDialog);
    const std::string folder = ownFolder() + "\\Halvaris\\Zorvel";
    const std::string office = folder + "\\office";
    DeleteFileA((office + ".sxf").c_str());

    MainWindow* w = openSession(0xFFFF);
    // Without a session, Save is Save As; a cancel only logs.
    {
        LogCapture log;
        dialogAnswer.clear();
        w->onCommand(MainWindow::CMD_SAVE);
        EXPECT_TRUE(log.contains("GetSaveFileName failed\n"));
    }
    ASSERT_EQ(1u, dialogCalls.size());
    EXPECT_TRUE(dialogCalls[0].save);
    EXPECT_EQ("Save Session As", dialogCalls[0].title);
    EXPECT_EQ("Zorvel Session|*.SXF|", dialogCalls[0].filter);
    EXPECT_EQ(folder + "\\sessions", dialogCalls[0].folder);
    EXPECT_EQ("", dialogCalls[0].name);
    EXPECT_EQ("SXF", dialogCalls[0].extension);
    EXPECT_EQ(static_cast<DWORD>(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT), dialogCalls[0].flags);
    EXPECT_EQ("", text(w->sessionBox()));

    // Save As: the name loses ".SXF" in any case, the file is written.
    w->onCommand(MainWindow::CMD_HIDE_PASSWORDS); // shown: "hpwd" 0 goes into the file
    dialogAnswer = office + ".SXF";
    w->onCommand(MainWindow::CMD_SAVE_AS);
    EXPECT_EQ("office", text(w->sessionBox()));
    EXPECT_STREQ(office.c_str(), w->sessionName().c_str());
    EXPECT_TRUE(checked(w->sessionMenu(), MainWindow::CMD_AUTOSAVE));
    EXPECT_FALSE(wholeFile(office + ".sxf").empty());

    // New: no session, settings emptied; Open reads the file back.
    w->onCommand(MainWindow::CMD_NEW);
    EXPECT_EQ("", text(w->sessionBox()));
    w->onCommand(MainWindow::CMD_HIDE_PASSWORDS);
    EXPECT_TRUE(w->hidePasswords());
    dialogAnswer = office + ".sxf";
    w->onCommand(MainWindow::CMD_OPEN);
    ASSERT_EQ(3u, dialogCalls.size());
    EXPECT_FALSE(dialogCalls[2].save);
    EXPECT_EQ("Open Session", dialogCalls[2].title);
    EXPECT_EQ(static_cast<DWORD>(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST), dialogCalls[2].flags);
    EXPECT_EQ("office", text(w->sessionBox()));
    EXPECT_FALSE(w->hidePasswords()) << "the file's display settings apply";

    // A second dialog starts in the session's folder with its name.
    {
        LogCapture log;
        dialogAnswer.clear();
        w->onCommand(MainWindow::CMD_OPEN);
        EXPECT_TRUE(log.contains("GetOpenFileName failed\n"));
    }
    ASSERT_EQ(4u, dialogCalls.size());
    EXPECT_EQ(folder, dialogCalls[3].folder);
    EXPECT_EQ(office + ".sxf", dialogCalls[3].name);
    EXPECT_EQ("office", text(w->sessionBox()));
    setFileDialogRunner(previous);
}

// The list menu items: each asks its dialog (a cancel only logs), then the
// store; a failed store command shows its error and changes no list.
TEST_F(LoaderLists, ListFileCommandsThroughTheirDialogs)
{
    dialogCalls.clear();
    FileDialogRunner previous = setFileDialogRunner(answerDialog);
    const char* made[] = {"out.zrx", "plain.zrx", "copy.cdb", "fresh.cdb", "junk.zrx"};
    for (const char* name : made)
        DeleteFileA(appPath(name).c_str());
    ConnectWindow* w = open();
    w->addressEdit()->setText(string("10.1.1.1"));
    w->loginEdit()->setText(string("admin"));
    w->passwordEdit()->setText(string("pw"));
    w->keepPasswordBox()->setChecked(true);
    w->onAddSet();
    ASSERT_EQ(1u, entriesOnceThere("Addresses.cdb", 1).size());
    auto titleEndsWith = [&](const char* name) {
        const std::string want = std::string(" (") + name + ")";
        for (int k = 0; k < 100 && text(w).find(want) == std::string::npos; ++k)
            pumpFor(20);
        return text(w).size() >= want.size() && text(w).compare(text(w).size() - want.size(), want.size(), want) == 0;
    };

    // Each dialog as the item asks it; cancelled, nothing happens.
    const DWORD SAVE_FLAGS = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    const struct {
        unsigned int command;
        bool save;
        const char* title;
        const char* filter;
        const char* extension;
        const char* name;
        DWORD flags;
    } dialogs[] = {
        {ConnectWindow::CMD_NEW, true, "New Addresses List", "Zorvel Addresses|*.CDB|", "CDB", "Addresses", SAVE_FLAGS},
        {ConnectWindow::CMD_OPEN, false, "Open Addresses List", "Zorvel Addresses|*.CDB|", "CDB", "",
         OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST},
        {ConnectWindow::CMD_SAVE_AS, true, "Save Addresses As", "Zorvel Addresses|*.CDB|", "CDB", "Addresses",
         SAVE_FLAGS},
        {ConnectWindow::CMD_IMPORT, false, "Import Addresses From", "Zorvel Loader Addresses|*.ZRX|", "ZRX", "",
         OFN_HIDEREADONLY | OFN_FILEMUSTEXIST},
        {ConnectWindow::CMD_EXPORT, true, "Export Addresses To", "Zorvel Loader Addresses|*.ZRX|", "ZRX", "addresses",
         SAVE_FLAGS},
        {ConnectWindow::CMD_EXPORT_NO_PASSWORDS, true, "Export Addresses To", "Zorvel Loader Addresses|*.ZRX|", "ZRX",
         "addresses", SAVE_FLAGS},
    };
    dialogAnswer.clear();
    for (const auto& d : dialogs) {
        LogCapture log;
        dialogCalls.clear();
        w->onCommand(d.command);
        ASSERT_EQ(1u, dialogCalls.size()) << d.title;
        EXPECT_EQ(d.save, dialogCalls[0].save) << d.title;
        EXPECT_EQ(d.title, dialogCalls[0].title);
        EXPECT_EQ(d.filter, dialogCalls[0].filter) << d.title;
        EXPECT_EQ(d.extension, dialogCalls[0].extension) << d.title;
        EXPECT_EQ(d.name, dialogCalls[0].name) << d.title;
        EXPECT_EQ(d.flags, dialogCalls[0].flags) << d.title;
        EXPECT_TRUE(log.contains(d.save ? "GetSaveFileName failed\n" : "GetOpenFileName failed\n")) << d.title;
        EXPECT_TRUE(titleEndsWith("Addresses")) << d.title;
    }

    // The exports: ".zrx" added to a name without extension; passwords only
    // with "Export...".
    const struct {
        unsigned int command;
        const char* answer;
        const char* file;
        const char* password;
    } exports[] = {
        {ConnectWindow::CMD_EXPORT, "out", "out.zrx", "pw"},
        {ConnectWindow::CMD_EXPORT_NO_PASSWORDS, "plain.zrx", "plain.zrx", "<absent>"},
    };
    for (const auto& e : exports) {
        dialogAnswer = appPath(e.answer);
        w->onCommand(e.command);
        AddressBookRead read;
        for (int k = 0; k < 100 && read.entries.size() != 1; ++k) {
            pumpFor(20);
            const std::string bytes = wholeFile(appPath(e.file));
            readAddressBook(reinterpret_cast<const unsigned char*>(bytes.data()), (uint32_t)bytes.size(), true,
                            string(), read);
        }
        ASSERT_EQ(1u, read.entries.size()) << e.file;
        EXPECT_TRUE(read.oldFormat);
        EXPECT_EQ("10.1.1.1", field(read.entries[0], ENTRY_ADDRESS));
        EXPECT_EQ(e.password, field(read.entries[0], ENTRY_PASSWORD)) << e.file;
    }

    // "Save As..." into a folder that does not exist: the error shows and
    // the list stays; into one that does, the copy becomes the list.
    dialogAnswer = appPath("no such folder\\copy.cdb");
    w->onCommand(ConnectWindow::CMD_SAVE_AS);
    for (int k = 0; k < 100 && w->managedStatusBar()->getFieldText(3).empty(); ++k)
        pumpFor(20);
    EXPECT_STREQ("ERROR: Could not save configuration", w->managedStatusBar()->getFieldText(3).c_str());
    EXPECT_TRUE(titleEndsWith("Addresses"));
    EXPECT_EQ(appPath("Addresses.cdb"), std::string(w->addressListFile().c_str()));
    dialogAnswer = appPath("copy.cdb");
    w->onCommand(ConnectWindow::CMD_SAVE_AS);
    EXPECT_TRUE(titleEndsWith("copy"));
    EXPECT_EQ(1u, entriesOnceThere("copy.cdb", 1).size());
    EXPECT_EQ(appPath("copy.cdb"), std::string(readPathFile(string(appPath("path").c_str())).c_str()));

    // "New...": an empty list, named in "path"; "Import..." fills it.
    dialogAnswer = appPath("fresh");
    w->onCommand(ConnectWindow::CMD_NEW);
    EXPECT_TRUE(titleEndsWith("fresh"));
    EXPECT_EQ(appPath("fresh.cdb"), std::string(readPathFile(string(appPath("path").c_str())).c_str()));
    dialogAnswer = appPath("out.zrx");
    w->onCommand(ConnectWindow::CMD_IMPORT);
    ASSERT_EQ(1u, entriesOnceThere("fresh.cdb", 1).size());
    // A file that is no list is refused, and says so.
    FILE* f = fopen(appPath("junk.zrx").c_str(), "wb");
    ASSERT_TRUE(f);
    fputs("not a list of addresses", f);
    fclose(f);
    w->managedStatusBar()->setFieldText(3, string());
    dialogAnswer = appPath("junk.zrx");
    w->onCommand(ConnectWindow::CMD_IMPORT);
    for (int k = 0; k < 100 && w->managedStatusBar()->getFieldText(3).empty(); ++k)
        pumpFor(20);
    EXPECT_STREQ("ERROR: the file is not an address list", w->managedStatusBar()->getFieldText(3).c_str());

    // A list that cannot be read as one: the store's reason shows while it
    // is open, and goes with it.
    w->managedStatusBar()->setFieldText(3, string());
    dialogAnswer = appPath("junk.zrx");
    w->onCommand(ConnectWindow::CMD_OPEN);
    EXPECT_TRUE(titleEndsWith("junk"));
    for (int k = 0; k < 100 && w->managedStatusBar()->getFieldText(3).empty(); ++k)
        pumpFor(20);
    EXPECT_STREQ("ERROR: junk.zrx: the file is not an address list; it is not written over",
                 w->managedStatusBar()->getFieldText(3).c_str());

    // "Open..." adds ".cdb" to a name without extension.
    dialogAnswer = appPath("copy");
    w->onCommand(ConnectWindow::CMD_OPEN);
    EXPECT_TRUE(titleEndsWith("copy"));
    for (int k = 0; k < 100 && !w->managedStatusBar()->getFieldText(3).empty(); ++k)
        pumpFor(20);
    EXPECT_STREQ("", w->managedStatusBar()->getFieldText(3).c_str());
    takeScreenshot(w->getHandle(), "loader-list-files.png");
    EXPECT_EQ(close(), 0);
    setFileDialogRunner(previous);
    for (const char* name : made)
        DeleteFileA(appPath(name).c_str());
}

// "Set Master Password": differing texts keep the dialog open with the
// focus in a red "Confirm:"; "Cancel" changes nothing; matching texts
// encrypt the list. "Save As..." then opens the copy locked, and the prompt
// unlocks it.
TEST_F(LoaderLists, MasterPasswordEncryptsTheListAndSaveAsAsksForIt)
{
    FileDialogRunner previous = setFileDialogRunner(answerDialog);
    DeleteFileA(appPath("secret copy.cdb").c_str());
    ConnectWindow* w = open();
    w->addressEdit()->setText(string("10.2.2.2"));
    w->loginEdit()->setText(string("admin"));
    w->keepPasswordBox()->setChecked(false);
    w->onAddSet();
    ASSERT_EQ(1u, entriesOnceThere("Addresses.cdb", 1).size());
    MasterPasswordDialog* dialog = w->masterPasswordDialog();
    auto waitForFocus = [](ITextEdit* edit) {
        for (int k = 0; k < 150 && IWindow::getFocusWindow() != edit; ++k)
            pumpFor(20);
        return IWindow::getFocusWindow() == edit;
    };
    auto readAs = [](const char* name, const char* password) {
        const std::string bytes = wholeFile(appPath(name));
        AddressBookRead read;
        readAddressBook(reinterpret_cast<const unsigned char*>(bytes.data()), (uint32_t)bytes.size(), false,
                        string(password), read);
        return read;
    };

    const struct Round {
        const char* first;
        const char* second;
        bool cancel;
    } rounds[] = {{"alpha", "alphx", false}, {"alpha", "alpha", true}, {"secret", "secret", false}};
    for (const Round& r : rounds) {
        w->managedToolbar()->clickButton(ConnectWindow::BUTTON_MASTER_PASSWORD);
        pumpFor(50);
        ASSERT_EQ(1, w->managedCard()) << r.first;
        EXPECT_TRUE(waitForFocus(dialog->passwordEdit()));
        // Typed, so that each change is seen as the user's.
        typeInto(dialog->passwordEdit(), r.first);
        typeInto(dialog->confirmEdit(), r.second);
        const bool same = strcmp(r.first, r.second) == 0;
        EXPECT_TRUE(dialog->confirmLabel()->textColor() == (same ? Color(0, 0, 0) : Color(255, 0, 0))) << r.second;
        if (r.cancel) {
            dialog->buttonBar()->clickButton(MasterPasswordDialog::BUTTON_CANCEL);
        } else if (!same) {
            dialog->buttonBar()->clickButton(MasterPasswordDialog::BUTTON_OK);
            pumpFor(50);
            EXPECT_EQ(1, w->managedCard());
            EXPECT_TRUE(waitForFocus(dialog->confirmEdit()));
            EXPECT_TRUE(w->isDefault());
            takeScreenshot(w->getHandle(), "loader-master-password.png");
            dialog->cancel();
        } else {
            focusOn(dialog->confirmEdit());
            w->press();
        }
        pumpFor(50);
        EXPECT_EQ(0, w->managedCard()) << r.first;
        EXPECT_STREQ(same && !r.cancel ? "Encrypted" : "", w->managedStatusBar()->getFieldText(2).c_str());
        EXPECT_EQ(same && !r.cancel, w->keepPasswordBox()->isChecked());
        // The dialog keeps no text once it is closed.
        EXPECT_STREQ("", dialog->passwordEdit()->getText().c_str());
        EXPECT_STREQ("", dialog->confirmEdit()->getText().c_str());
    }
    AddressBookRead read;
    for (int k = 0; k < 100; ++k) {
        read = readAs("Addresses.cdb", "");
        if (read.outcome == AddressBookRead::READ_LOCKED)
            break;
        pumpFor(50);
    }
    EXPECT_EQ(AddressBookRead::READ_LOCKED, read.outcome);
    read = readAs("Addresses.cdb", "secret");
    EXPECT_TRUE(read.encrypted);
    ASSERT_EQ(1u, read.entries.size());
    EXPECT_EQ("10.2.2.2", field(read.entries[0], ENTRY_ADDRESS));

    // The copy is written under the same password and opened as any list:
    // locked until the prompt is answered.
    dialogAnswer = appPath("secret copy.cdb");
    w->onCommand(ConnectWindow::CMD_SAVE_AS);
    for (int k = 0; k < 100 && w->managedCard() != 2; ++k)
        pumpFor(20);
    EXPECT_EQ(std::string(programTitle().c_str()) + " (secret copy)", text(w));
    EXPECT_TRUE(w->isListLocked());
    EXPECT_EQ(1u, readAs("secret copy.cdb", "secret").entries.size());
    expectUnlockThroughThePromptAs(w, "secret", "loader-prompt-save-as.png");

    // "Open..." while the prompt shows closes it first.
    w->openAddressList(string(appPath("secret copy.cdb").c_str()), string());
    for (int k = 0; k < 100 && w->managedCard() != 2; ++k)
        pumpFor(20);
    ASSERT_EQ(2, w->managedCard());
    dialogAnswer = appPath("Addresses.cdb");
    w->onCommand(ConnectWindow::CMD_OPEN);
    for (int k = 0; k < 100 && w->managedCard() != 2; ++k)
        pumpFor(20);
    EXPECT_EQ(std::string(programTitle().c_str()) + " (Addresses)", text(w));
    EXPECT_EQ(2, w->managedCard());
    EXPECT_TRUE(w->isListLocked());
    dialogAnswer.clear();
    EXPECT_EQ(close(), 0);
    setFileDialogRunner(previous);
    DeleteFileA(appPath("secret copy.cdb").c_str());
}

namespace {

// What the folder browser was asked, and the folder the test chooses.
struct BrowserCall {
    std::string title, start;
    UINT flags;
};
std::vector<BrowserCall> browserCalls;
std::string browserAnswer; // empty: cancel

bool answerBrowser(BROWSEINFOA& info, string& chosen)
{
    browserCalls.push_back({info.lpszTitle ? info.lpszTitle : "",
                            info.lParam ? reinterpret_cast<const char*>(info.lParam) : "", info.ulFlags});
    if (browserAnswer.empty())
        return false;
    chosen = string(browserAnswer.c_str());
    return true;
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

} // namespace

// "Move Sessions Folder...": "sessionpath" names the new folder before any
// file moves, so a folder it cannot name keeps every file where it was.
TEST_F(Loader, MoveSessionsFolderNamesTheFolderFirst)
{
    FolderBrowserRunner previous = setFolderBrowserRunner(answerBrowser);
    browserCalls.clear();
    const std::string moved = appPath("moved sessions");
    ConnectWindow* w = open();
    const std::string old = w->sessionsFolderPath().c_str();
    ASSERT_EQ(appPath("sessions"), old);
    CreateDirectoryA(moved.c_str(), nullptr);
    const char* names[] = {"a.sxf", "b.SXF", "note.txt", "settings.cfg.sxf"};
    for (const char* name : names) {
        FILE* f = fopen((old + "\\" + name).c_str(), "wb");
        ASSERT_TRUE(f);
        fputs(name, f);
        fclose(f);
    }
    FILE* f = fopen((moved + "\\b.SXF").c_str(), "wb"); // replaced by the move
    ASSERT_TRUE(f);
    fclose(f);

    // Cancelled: nothing happens.
    browserAnswer.clear();
    w->onCommand(ConnectWindow::CMD_MOVE_SESSIONS);
    ASSERT_EQ(1u, browserCalls.size());
    EXPECT_EQ("Select Sessions Folder:", browserCalls[0].title);
    EXPECT_EQ(old, browserCalls[0].start);
    EXPECT_EQ(static_cast<UINT>(BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE), browserCalls[0].flags);

    // "sessionpath" cannot be written (a folder holds its name): no file moves.
    ASSERT_TRUE(CreateDirectoryA(appPath("sessionpath").c_str(), nullptr));
    browserAnswer = moved;
    w->onCommand(ConnectWindow::CMD_MOVE_SESSIONS);
    EXPECT_EQ(old, std::string(w->sessionsFolderPath().c_str()));
    EXPECT_TRUE(exists(old + "\\a.sxf"));
    EXPECT_FALSE(exists(moved + "\\a.sxf"));
    EXPECT_EQ("ERROR: could not write " + appPath("sessionpath"), std::string(w->statusBar()->getFieldText(1).c_str()));
    RemoveDirectoryA(appPath("sessionpath").c_str());

    // Named: the session files move (replacing), the rest stays.
    w->onCommand(ConnectWindow::CMD_MOVE_SESSIONS);
    EXPECT_EQ(moved, std::string(w->sessionsFolderPath().c_str()));
    EXPECT_EQ(moved, std::string(readPathFile(string(appPath("sessionpath").c_str())).c_str()));
    EXPECT_EQ("a.sxf", wholeFile(moved + "\\a.sxf"));
    EXPECT_EQ("b.SXF", wholeFile(moved + "\\b.SXF"));
    for (const char* name : {"a.sxf", "b.SXF"})
        EXPECT_FALSE(exists(old + "\\" + name)) << name;
    for (const char* name : {"note.txt", "settings.cfg.sxf"}) {
        EXPECT_TRUE(exists(old + "\\" + name)) << name;
        EXPECT_FALSE(exists(moved + "\\" + name)) << name;
    }
    EXPECT_EQ(close(), 0);
    setFolderBrowserRunner(previous);
    for (const char* name : names) {
        DeleteFileA((old + "\\" + name).c_str());
        DeleteFileA((moved + "\\" + name).c_str());
    }
    RemoveDirectoryA(moved.c_str());
    DeleteFileA(appPath("sessionpath").c_str());
}

// "Browse..." offers the session's file and takes back a name: short inside
// the sessions folder, the whole path elsewhere; a cancel changes nothing.
TEST_F(Loader, BrowseOffersTheSessionFileAndTakesItsName)
{
    FileDialogRunner previous = setFileDialogRunner(answerDialog);
    ConnectWindow* w = open();
    const std::string folder = w->sessionsFolderPath().c_str();
    w->addressEdit()->setText(string("10.0.0.5"));
    const struct {
        const char* session;
        const char* offered; // below the sessions folder
        const char* answer;  // empty: cancel
        const char* taken;
    } cases[] = {
        {"<none>", "\\10.0.0.5.sxf", "\\lab.SXF", "lab"},
        {"lab", "\\lab.sxf", "", "lab"},
        {"<own>", "\\10.0.0.5.sxf", "\\sub\\core.sxf", "sub\\core"},
        {"core", "\\core.sxf", "C:\\elsewhere\\edge.sxf", "C:\\elsewhere\\edge"},
    };
    for (const auto& c : cases) {
        dialogCalls.clear();
        w->sessionCombo()->setText(string(c.session));
        dialogAnswer = c.answer[0] == '\\' ? folder + c.answer : c.answer;
        w->onBrowseSession();
        ASSERT_EQ(1u, dialogCalls.size()) << c.session;
        EXPECT_FALSE(dialogCalls[0].save);
        EXPECT_EQ("Open Session", dialogCalls[0].title);
        EXPECT_EQ("Zorvel Session|*.sxf|", dialogCalls[0].filter);
        EXPECT_EQ(folder + c.offered, dialogCalls[0].name) << c.session;
        EXPECT_EQ(c.taken, text(w->sessionCombo())) << c.session;
    }
    EXPECT_EQ(close(), 0);
    setFileDialogRunner(previous);
}

namespace {

// The device's own objects as their holders keep them: slots by name, in
// the kinds the descriptor types give them.
class DeviceObject : public PlaceholderObject {
public:
    std::map<std::string, uint32_t> numbers;
    std::map<std::string, string> texts;
};

std::vector<DeviceObject*> deviceObjects;

void* deviceObjectField(IObject* object, const char* name, unsigned int* kind)
{
    *kind = 0;
    for (DeviceObject* o : deviceObjects) {
        if (o != object)
            continue;
        if (o->numbers.count(name)) {
            *kind = SLOT_FIELD_U32;
            return &o->numbers[name];
        }
        if (o->texts.count(name)) {
            *kind = SLOT_FIELD_TEXT;
            return &o->texts[name];
        }
    }
    return nullptr;
}

} // namespace

// The holders at [24, 0..2] give the title its device parts and the session
// its clock: the title follows identity and board, the device clock counts
// on and is the session's only while the window lives.
TEST_F(SessionWindowTest, TitleAndClockFollowTheDevicesObjects)
{
    SlotFieldLookup previous = setSlotFieldLookup(deviceObjectField);
    Reference<DeviceObject> clock(new DeviceObject()), identity(new DeviceObject()), resource(new DeviceObject());
    deviceObjects = {clock, identity, resource};
    clock->numbers = {{"Time", 119}, {"Date", 1765756800}, {"GMT Offset", 7200}};
    resource->numbers = {{"Uptime", 500}};
    const uint32_t clockPath[] = {24, 0, 0xFFFFFFFF}, identityPath[] = {24, 1, 0xFFFFFFFF},
                   resourcePath[] = {24, 2, 0xFFFFFFFF};
    Reference<IBase> holders[] = {holdDeviceObject(clock, clockPath), holdDeviceObject(identity, identityPath),
                                  holdDeviceObject(resource, resourcePath)};
    const string savedDaughter = daughter;

    MainWindow* w = openSession(0xFFFF);
    daughter = "D2"; // of the login's facts
    const std::string app = std::string(" - Zorvel") + bitnessText();
    EXPECT_EQ("admin@10.0.0.1" + app, text(w)) << "no version yet";
    ASSERT_TRUE(w->device());
    EXPECT_EQ(119u, deviceClock());
    EXPECT_EQ(1765756800u, deviceDate());
    EXPECT_EQ(7200, deviceGmtOffset());
    EXPECT_EQ(500u, deviceTime());
    EXPECT_EQ((1765756800ull + 119) * 100 - 500 * 100, updateBootTime());

    // The device's replies: identity first, then the resources.
    identity->texts = {{"Identity", string("Gate")}, {"Version", string("7.1")}};
    identity->getOwner()->notifyChanged(identity);
    EXPECT_EQ("admin@10.0.0.1 (Gate)" + app + " v7.1", text(w));
    resource->texts = {{"Board Name", string("RB-5")}, {"Architecture Name", string("arm")}};
    resource->getOwner()->notifyChanged(resource);
    EXPECT_EQ("admin@10.0.0.1 (Gate)" + app + " v7.1 on RB-5+D2 (arm)", text(w));
    // With the board known the title no longer follows the resources; the
    // identity it still does.
    resource->texts["Board Name"] = string("other");
    resource->getOwner()->notifyChanged(resource);
    EXPECT_EQ("admin@10.0.0.1 (Gate)" + app + " v7.1 on RB-5+D2 (arm)", text(w));
    identity->texts["Version"] = string("7.2");
    identity->getOwner()->notifyChanged(identity);
    EXPECT_EQ("admin@10.0.0.1 (Gate)" + app + " v7.2 on other+D2 (arm)", text(w));

    // The clock counts on from the device's update, a second a tick.
    clock->getOwner()->notifyChanged(clock);
    w->device()->clockTick();
    EXPECT_EQ(120u, deviceClock());

    PostMessageA(w->getHandle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(0, pumpUntilQuit());
    EXPECT_EQ(0u, deviceClock()) << "no session, no device clock";
    EXPECT_EQ(0u, updateBootTime());
    for (auto& h : holders)
        releaseDeviceHolder(h);
    deviceObjects.clear();
    daughter = savedDaughter;
    setSlotFieldLookup(previous);
}

namespace {

// The text and the buttons of the box with that caption.
bool boxShown(const char* caption, std::string& shown, IToolbar*& buttons)
{
    HWND handle = findOwnWindow(nullptr, caption);
    IWindow* box = handle ? IWindow::findWindow(handle) : nullptr;
    buttons = nullptr;
    if (!box)
        return false;
    for (IWindow* c = box->getChild(nullptr); c; c = box->getChild(c)) {
        if (IToolbar* t = static_cast<IToolbar*>(c->cast(IToolbar::TYPE_ID)))
            buttons = t;
        else
            shown += c->getText().c_str();
    }
    return buttons != nullptr;
}

} // namespace

// A refused login and a link that never came up end the window through a
// box; closing the box ends the process's loop, and no loader follows.
int launcherChanges = 0;
LauncherView sessionLauncherView;
void countLauncherChange(void* context)
{
    ++launcherChanges;
    if (sessionLauncherView.changed)
        sessionLauncherView.changed(context);
}
void addServiceEntry(IService*, const string& text, unsigned int, unsigned int position)
{
    addToLauncher(new MenuEntry(text, nullptr, nullptr), position);
}

// Services whose predicate holds join the launcher when the login is
// answered; the column, which measures every row when told, hears of them
// once rather than once per entry. Measured against a session without them.
TEST_F(SessionWindowTest, ServicesThatHoldJoinTheLauncherInOneChange)
{
    ServiceLauncher entries;
    entries.add = addServiceEntry;
    const ServiceLauncher previousLauncher = setServiceLauncher(entries);
    auto name = [](unsigned int i) {
        char text[32];
        snprintf(text, sizeof text, "Held service %02u", i);
        return string(text);
    };
    const unsigned int held = 40;
    int changes[2] = {0, 0};
    for (unsigned int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        clearServices();
        const unsigned int count = round == 0 ? 0 : held;
        for (unsigned int i = 0; i < count; ++i)
            CService(name(i).c_str(), name(i).c_str(), 800100 + i).on(new ClientPredicate());
        MainWindow* w = openUnanswered(0xFFFF);
        pumpFor(50);
        auto found = [&]() {
            unsigned int n = 0;
            for (unsigned int i = 0; i < held; ++i)
                if (getLauncherRoot()->find(name(i)) != IMenuEntry::NONE ||
                    getLauncherMore()->find(name(i)) != IMenuEntry::NONE)
                    ++n;
            return n;
        };
        EXPECT_EQ(0u, found()) << "a predicate is asked once the login is answered";
        LauncherView counting;
        counting.changed = countLauncherChange;
        sessionLauncherView = setLauncherView(counting);
        counting.context = sessionLauncherView.context;
        setLauncherView(counting);
        launcherChanges = 0;
        Reference<IEvent> ok(createConnectEvent(true, false));
        w->onLogin(ok);
        setLauncherView(sessionLauncherView);
        changes[round] = launcherChanges;
        EXPECT_EQ(count, found());
        PostMessageA(w->getHandle(), WM_CLOSE, 0, 0);
        pumpUntilQuit();
    }
    EXPECT_LE(changes[1], changes[0] + 1) << "without services: " << changes[0];
    clearServices();
    setServiceLauncher(previousLauncher);
}

TEST_F(SessionWindowTest, RefusedLoginAndNoLinkEndWithABox)
{
    struct Case {
        const char* name;
        bool loginRefused;
        std::vector<uint32_t> states; // connection states delivered in order
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {"wrong login", true, {}, "Quendrix Zorvel Error", "Wrong username or password"},
        {"never connected", false, {2, 0}, "Could not connect", "Could not connect to 10.0.0.1!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow* w = openUnanswered(0xFFFF);
        if (c.loginRefused) {
            Reference<IEvent> refused(createConnectEvent(false, false));
            w->onLogin(refused);
            // A second answer shows no second box.
            w->onLogin(refused);
            EXPECT_EQ(MainWindow::CLOSING, w->runState());
        }
        for (uint32_t state : c.states) {
            Reference<IEvent> e(new ConnectionEvent(state, string()));
            w->onConnectionState(e);
        }
        pumpFor(100);
        std::string shown;
        IToolbar* buttons = nullptr;
        ASSERT_TRUE(boxShown(c.caption, shown, buttons));
        EXPECT_EQ(c.text, shown);
        EXPECT_EQ(w, getSessionWindow()) << "the window waits for the box";
        buttons->clickButton(1);
        EXPECT_EQ(0, pumpUntilQuit());
        EXPECT_FALSE(getSessionWindow());
        EXPECT_FALSE(findOwnWindow(nullptr, c.caption));
        EXPECT_TRUE(handOvers.empty());
    }
}

// The window's and the dashboard's drop targets wait for the window's
// first showing; a window that is never shown registers none that stays.
TEST_F(SessionWindowTest, DropTargetsAreRegisteredOnceTheWindowIsShown)
{
    MainWindow* w = openUnanswered(0xFFFF);
    const HWND main = w->getHandle();
    const HWND dashboard = w->dashboardRow()->getHandle();
    ASSERT_TRUE(main && dashboard);
    pumpFor(50);
    EXPECT_FALSE(dropTargetRegistered(main));
    EXPECT_FALSE(dropTargetRegistered(dashboard));
    Reference<IEvent> ok(createConnectEvent(true, false));
    w->onLogin(ok);
    pumpFor(100);
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_TRUE(dropTargetRegistered(main));
    EXPECT_TRUE(dropTargetRegistered(dashboard));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, pumpUntilQuit());

    // A failed login: the window goes unshown, and later windows of the
    // process register at once.
    w = openUnanswered(0xFFFF);
    Reference<IEvent> refused(createConnectEvent(false, false));
    w->onLogin(refused);
    pumpFor(100);
    EXPECT_TRUE(dropTargetsHeld());
    std::string shown;
    IToolbar* buttons = nullptr;
    ASSERT_TRUE(boxShown("Quendrix Zorvel Error", shown, buttons));
    buttons->clickButton(1);
    EXPECT_EQ(0, pumpUntilQuit());
    EXPECT_FALSE(getSessionWindow());
    EXPECT_FALSE(dropTargetsHeld());
}

// "Check For Updates" and "Upgrade" against the tests' upgrade server
// (upgrade_server.py) through the program's upgrade checker: the status
// texts, the change log card, the question to other copies and the
// download that is checked, refused and deleted.
#include "app/upgrade/upgrade_service.h"
#include "kwt/persist/settings_store.h"
#include "tests/support/screenshot.h"

namespace {

std::string envText(const char* name)
{
    char value[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
    return n > 0 && n < sizeof value ? std::string(value, n) : std::string();
}

// The downloads in the temporary folder ("zrx*.tmp").
int downloadsLeft()
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((std::string(temp) + "zrx*.tmp").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    int n = 0;
    do
        ++n;
    while (FindNextFileA(h, &found));
    FindClose(h);
    return n;
}

// Another copy of the program as the instance message sees it: a top-level
// window that answers "who is running?" and counts "close now".
struct OtherCopy {
    static LRESULT CALLBACK proc(HWND h, UINT msg, WPARAM w, LPARAM l)
    {
        if (upgradeMessage != 0 && msg == upgradeMessage) {
            if (w == 0 && l != 0)
                SendNotifyMessageA(reinterpret_cast<HWND>(l), upgradeMessage, 1, 0);
            if (w == 2)
                ++closeRequests;
            return 0;
        }
        return DefWindowProcA(h, msg, w, l);
    }
    OtherCopy()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "zv_other_copy";
        RegisterClassA(&wc);
        closeRequests = 0;
        window = CreateWindowA("zv_other_copy", "other copy", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }
    ~OtherCopy() { DestroyWindow(window); }
    HWND window;
    static int closeRequests;
};
int OtherCopy::closeRequests = 0;

class LoaderUpgrade : public LoaderLists {
protected:
    void SetUp() override
    {
        LoaderLists::SetUp();
        if (!feed.available())
            GTEST_SKIP() << UpgradeFeed::NO_UPGRADE_SERVER;
        if (!win32Emulator().empty())
            GTEST_SKIP() << "the system's HTTP client answers on threads of its own, which the emulator fails";
        ASSERT_GT(feed.port, 0);
        // Only this process's windows hear this test's instance message.
        previousMessage = upgradeMessage;
        upgradeMessage = RegisterWindowMessageA(("zv loader upgrade " + std::to_string(GetCurrentProcessId())).c_str());
        createUpgradeChecker();
    }
    void TearDown() override
    {
        Loader::TearDown();
        releaseUpgradeChecker();
        if (previousMessage)
            upgradeMessage = previousMessage;
        releaseAddressBookStore();
        setRoutingHost(previousHost);
    }
    // The feed: newest version, its change log and a program that is not
    // signed.
    void publish(const char* latest, size_t programBytes)
    {
        std::string program(programBytes, 'Z');
        program[0] = 'M';
        ASSERT_TRUE(feed.publish(latest, std::string("What is new in ") + latest, program));
    }
    void configure(const std::string& switches, int serverPort = 0)
    {
        std::string url = loopbackUrl(serverPort ? serverPort : feed.port);
        if (!switches.empty())
            url += "~" + switches + "/";
        url += "loader/";
        IMessage* settings = getSettings(0, nullptr, SETTINGS_READ_LEVEL);
        ASSERT_NE(nullptr, settings);
        settings->set(string("upgradeUrl"), string(url.c_str()));
        settings->set(string("upgradeSigningKey"), string(std::string(64, 'a').c_str()));
    }
    std::string statusText() { return w->statusBar()->getFieldText(1).c_str(); }
    // Pumps until the status is text, keeping each status seen.
    bool statusUntil(const std::string& text, DWORD ms, std::vector<std::string>* seen = nullptr)
    {
        for (DWORD waited = 0; waited < ms; waited += 10) {
            pumpPending();
            const std::string now = statusText();
            if (seen && (seen->empty() || seen->back() != now))
                seen->push_back(now);
            if (now == text)
                return true;
            Sleep(10);
        }
        return false;
    }
    UpgradeFeed feed{"loader"};
    // The program downloads into the temporary folder, which the
    // downloadsLeft() counts read: one of this process's own.
    OwnTempFolder downloads{"loader-upgrade"};
    UINT previousMessage = 0;
    ConnectWindow* w = nullptr;
};

TEST_F(LoaderUpgrade, CheckShowsTheNewestVersionAndItsChangeLog)
{
    struct Case {
        const char* latest;
        const char* status;
        bool offered;
    } cases[] = {
        {"3.42", "There is a new version - 3.42", true},
        {"3.41", "There are no new versions", false},
    };
    w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latest);
        publish(c.latest, 1000);
        configure("");
        w->onCommand(ConnectWindow::CMD_CHECK_UPDATES);
        EXPECT_TRUE(w->checkingForUpdates());
        EXPECT_TRUE(w->isConnecting());
        EXPECT_TRUE(w->deckPane()->isVisible());
        EXPECT_EQ(1, w->deckPane()->getCurrent());
        ASSERT_TRUE(statusUntil(c.status, 10000)) << statusText();
        EXPECT_EQ(std::string("What is new in ") + c.latest, text(w->upgradeTextEdit()));
        EXPECT_EQ(c.offered, w->buttonRow()->getButton(ConnectWindow::BUTTON_UPGRADE)->isVisible());
        EXPECT_TRUE(w->buttonRow()->getButton(ConnectWindow::BUTTON_CANCEL)->isVisible());
        if (c.offered)
            takeScreenshot(w->getHandle(), "loader-update-card.png");
        // "Cancel" ends the check and shows the form again.
        w->buttonRow()->clickButton(ConnectWindow::BUTTON_CANCEL);
        pumpFor(50);
        EXPECT_FALSE(w->checkingForUpdates());
        EXPECT_EQ(0, w->deckPane()->getCurrent());
        EXPECT_FALSE(w->isConnecting());
        EXPECT_FALSE(w->buttonRow()->getButton(ConnectWindow::BUTTON_UPGRADE)->isVisible());
    }
}

TEST_F(LoaderUpgrade, FailedFetchesBecomeTheStatus)
{
    // A port where nothing listens.
    SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address));
    int length = sizeof address;
    ASSERT_EQ(0, getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length));
    const int refused = ntohs(address.sin_port);
    closesocket(probe);
    struct Case {
        const char* switches;
        int port;
        const char* status;
    } cases[] = {
        {"status.LATEST.3=404", 0, "failed: server answered 404"},
        {"status.CHANGELOG=500", 0, "failed: server answered 500"},
        {"", refused, "failed: could not connect to server"},
        // No server named at all: the build names none and the setting is
        // missing.
        {nullptr, 0, UpgradeChecker::NO_SERVER_TEXT},
    };
    publish("3.42", 1000);
    w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        configure(c.switches ? c.switches : "", c.port);
        if (!c.switches)
            getSettings(0, nullptr, SETTINGS_READ_LEVEL)->set(string("upgradeUrl"), string());
        w->onCommand(ConnectWindow::CMD_CHECK_UPDATES);
        EXPECT_TRUE(statusUntil(c.status, 10000)) << statusText();
        EXPECT_FALSE(w->buttonRow()->getButton(ConnectWindow::BUTTON_UPGRADE)->isVisible());
        w->buttonRow()->clickButton(ConnectWindow::BUTTON_CANCEL);
        pumpFor(50);
    }
}

// "Upgrade" with no other copy starts at once (after its second); with one,
// the question comes and "yes" closes it, the start follows a second later.
// The download is shown in both progress forms and, unsigned, refused and
// deleted.
TEST_F(LoaderUpgrade, UpgradeAsksOtherCopiesThenRefusesAnUnsignedDownload)
{
    struct Case {
        bool otherCopy;
        const char* switches;
        const char* progressPrefix;
        const char* progressForm;
    } cases[] = {
        {false, "piece=8192,pause=40", "Downloaded ", "% ("},
        {true, "nolength.zorvel64.exe,nolength.zorvel.exe,piece=8192,pause=40", "Downloaded ", "kiB"},
    };
    publish("3.42", 160 * 1024);
    w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switches);
        std::unique_ptr<OtherCopy> other(c.otherCopy ? new OtherCopy() : nullptr);
        const int before = downloadsLeft();
        configure(c.switches);
        LogCapture log;
        w->onCommand(ConnectWindow::CMD_CHECK_UPDATES);
        ASSERT_TRUE(statusUntil("There is a new version - 3.42", 10000)) << statusText();
        w->buttonRow()->clickButton(ConnectWindow::BUTTON_UPGRADE);
        pumpFor(20);
        EXPECT_FALSE(w->buttonRow()->getButton(ConnectWindow::BUTTON_UPGRADE)->isVisible());
        EXPECT_FALSE(w->buttonRow()->getButton(ConnectWindow::BUTTON_CANCEL)->isVisible());
        if (c.otherCopy) {
            HWND box = nullptr;
            for (int k = 0; k < 200 && !box; ++k) {
                pumpFor(10);
                box = findOwnWindow(nullptr, "Confirm Upgrade");
            }
            ASSERT_NE(nullptr, box) << "the question to close the other copy";
            EXPECT_TRUE(log.contains("active windows=1"));
            EXPECT_FALSE(log.contains("UPGRADE!!!"));
            IWindow* question = IWindow::findWindow(box);
            ASSERT_NE(nullptr, question);
            for (IWindow* child = question->getChild(nullptr); child; child = question->getChild(child))
                if (IToolbar* t = static_cast<IToolbar*>(child->cast(IToolbar::TYPE_ID)))
                    t->clickButton(4); // "Yes"
            pumpFor(100);
            EXPECT_EQ(1, OtherCopy::closeRequests);
            EXPECT_FALSE(log.contains("UPGRADE!!!")) << "the start waits a second for the others to close";
        }
        std::vector<std::string> seen;
        EXPECT_TRUE(statusUntil("ERROR: Upgrade file was corrupted", 20000, &seen)) << statusText();
        if (!c.otherCopy) {
            EXPECT_TRUE(log.contains("active windows=0"));
        }
        EXPECT_TRUE(log.contains("UPGRADE!!!"));
        bool progress = false;
        for (const std::string& s : seen)
            if (s.find(c.progressPrefix) == 0 && s.find(c.progressForm) != std::string::npos)
                progress = true;
        EXPECT_TRUE(progress) << "no progress text of the form " << c.progressForm;
        EXPECT_NE(seen.end(), std::find(seen.begin(), seen.end(), "Downloading..."));
        EXPECT_EQ(before, downloadsLeft()) << "the refused download is deleted";
        w->buttonRow()->clickButton(ConnectWindow::BUTTON_CANCEL);
        pumpFor(50);
    }
}

// A download that fails or is cancelled leaves no file behind; without the
// installation's signing key none starts.
TEST_F(LoaderUpgrade, FailedOrCancelledDownloadIsDeleted)
{
    publish("3.42", 400 * 1024);
    w = open();
    const int before = downloadsLeft();
    configure("");
    getSettings(0, nullptr, SETTINGS_READ_LEVEL)->remove(string("upgradeSigningKey"));
    w->onCommand(ConnectWindow::CMD_CHECK_UPDATES);
    ASSERT_TRUE(statusUntil("There is a new version - 3.42", 10000)) << statusText();
    w->startUpgrade();
    EXPECT_TRUE(statusUntil("ERROR: no upgrade signing key is set", 5000)) << statusText();
    EXPECT_EQ(before, downloadsLeft());
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CANCEL);
    pumpFor(50);

    configure("short.zorvel64.exe=5000,short.zorvel.exe=5000");
    w->onCommand(ConnectWindow::CMD_CHECK_UPDATES);
    ASSERT_TRUE(statusUntil("There is a new version - 3.42", 10000)) << statusText();
    w->startUpgrade();
    EXPECT_TRUE(statusUntil("failed: body ended at 404600 of 409600 bytes", 10000)) << statusText();
    EXPECT_EQ(before, downloadsLeft());
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CANCEL);
    pumpFor(50);

    configure("piece=4096,pause=50");
    w->onCommand(ConnectWindow::CMD_CHECK_UPDATES);
    ASSERT_TRUE(statusUntil("There is a new version - 3.42", 10000)) << statusText();
    w->startUpgrade();
    for (int k = 0; k < 1000 && statusText().find("Downloaded ") != 0; ++k)
        pumpFor(10);
    ASSERT_EQ(0u, statusText().find("Downloaded ")) << statusText();
    EXPECT_EQ(before + 1, downloadsLeft());
    w->stopUpdateCheck();
    pumpFor(100);
    EXPECT_EQ(before, downloadsLeft());
}

// This test program again, running only the case named, with the instance
// message's name in ZV_OTHER_LOADER, in a folder of its own (its loader's
// settings apart from ours), and its output in a file; it never outlives
// the case.
class OtherLoaderProcess {
public:
    OtherLoaderProcess(const char* testCase, const std::string& messageName) : child(start(testCase, messageName))
    {
        SetEnvironmentVariableA("ZV_OTHER_LOADER", nullptr);
    }
    std::string output() const { return child->output(); }
    // Pumps this thread while waiting for a line of the other process.
    bool waitForOutput(const std::string& text, DWORD ms) const
    {
        for (DWORD waited = 0; waited < ms; waited += 50) {
            if (output().find(text) != std::string::npos)
                return true;
            if (child->waitEnded(0))
                return output().find(text) != std::string::npos;
            pumpFor(50);
        }
        return false;
    }
    // Pumps this thread until the process ends: its exit code, or -1.
    int ended(DWORD ms) const
    {
        for (DWORD waited = 0; waited < ms; waited += 20) {
            if (child->waitEnded(0))
                return static_cast<int>(child->exitCode());
            pumpFor(20);
        }
        return -1;
    }
    HANDLE process() const { return child->process; }

private:
    static LoggedChild* start(const char* testCase, const std::string& messageName)
    {
        // One folder of this process's for every run: its loader's settings
        // are the next run's to overwrite.
        static ProcessFolder own("other-loader");
        const std::string& folder = own.path();
        char self[MAX_PATH];
        GetModuleFileNameA(nullptr, self, sizeof self);
        SetEnvironmentVariableA("ZV_OTHER_LOADER", messageName.c_str());
        return new LoggedChild(std::string("\"") + self + "\" --gtest_filter=" + testCase, folder + "\\output.txt",
                               folder);
    }
    std::unique_ptr<LoggedChild> child;
};

// The other copy of LoaderUpgrade.TwoLoaderProcessesTheOtherEndsOnConsent: it
// shows its loader, says so and runs until the loader ends (the upgrade's
// "close now") or two minutes have passed. Alone it has nothing to do.
TEST_F(Loader, AnotherLoaderProcessForTheUpgrade)
{
    const std::string name = envText("ZV_OTHER_LOADER");
    if (name.empty())
        GTEST_SKIP() << "the other process of LoaderUpgrade.TwoLoaderProcessesTheOtherEndsOnConsent";
    upgradeMessage = RegisterWindowMessageA(name.c_str());
    ConnectWindow* w = open();
    ASSERT_NE(nullptr, w);
    printf("other loader ready\n");
    fflush(stdout);
    loader = nullptr;
    bool quit = false;
    for (int k = 0; k < 6000 && !quit; ++k) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                quit = true;
            else
                processMessage(&msg);
        }
        Sleep(20);
    }
    EXPECT_TRUE(quit) << "no close request came";
    printf("other loader ended\n");
    fflush(stdout);
}

// Two loaders in separate processes: "Upgrade" in one asks who runs, the
// other answers; "Confirm Upgrade" and "Yes" end the other process, and the
// upgrade starts a second later (here an unsigned download, refused).
TEST_F(LoaderUpgrade, TwoLoaderProcessesTheOtherEndsOnConsent)
{
    publish("3.42", 64 * 1024);
    // The fixture's instance message: only this test's processes hear it.
    const std::string messageName = "zv loader upgrade " + std::to_string(GetCurrentProcessId());
    OtherLoaderProcess other("Loader.AnotherLoaderProcessForTheUpgrade", messageName);
    ASSERT_NE(nullptr, other.process());
    ASSERT_TRUE(other.waitForOutput("other loader ready", 120000)) << other.output();
    w = open();
    configure("");
    LogCapture log;
    w->onCommand(ConnectWindow::CMD_CHECK_UPDATES);
    ASSERT_TRUE(statusUntil("There is a new version - 3.42", 10000)) << statusText();
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_UPGRADE);
    HWND box = nullptr;
    for (int k = 0; k < 500 && !box; ++k) {
        pumpFor(10);
        box = findOwnWindow(nullptr, "Confirm Upgrade");
    }
    ASSERT_NE(nullptr, box) << "the question to close the other process's loader";
    EXPECT_TRUE(log.contains("active windows=1")) << "one answer: the other process, not this loader itself";
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(other.process(), 0)) << "nothing closes before the answer";
    IWindow* question = IWindow::findWindow(box);
    ASSERT_NE(nullptr, question);
    for (IWindow* child = question->getChild(nullptr); child; child = question->getChild(child))
        if (IToolbar* t = static_cast<IToolbar*>(child->cast(IToolbar::TYPE_ID)))
            t->clickButton(4); // "Yes"
    pumpFor(100);
    EXPECT_FALSE(log.contains("UPGRADE!!!")) << "the start waits a second for the others to close";
    EXPECT_EQ(0, other.ended(60000)) << other.output();
    EXPECT_NE(std::string::npos, other.output().find("other loader ended")) << other.output();
    EXPECT_TRUE(statusUntil("ERROR: Upgrade file was corrupted", 20000)) << statusText();
    EXPECT_TRUE(log.contains("UPGRADE!!!"));
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CANCEL);
    pumpFor(50);
}

} // namespace
