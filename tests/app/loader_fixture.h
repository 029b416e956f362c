#pragma once
// The loader tests' fixtures: the loader in process, built as the program
// builds it, with an application folder of its own, and the same with the
// saved lists of addresses.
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
#include "app/upgrade/upgrade_service.h"

namespace loader_tests {

inline std::string ownFolder()
{
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    return std::string(cwd) + "\\loader_test_appdata";
}

inline bool ownAppData(string& folder)
{
    folder = ownFolder().c_str();
    return true;
}

inline std::string appPath(const char* name) { return ownFolder() + "\\Halvaris\\Zorvel\\" + name; }

inline std::string text(IWindow* w)
{
    string t = w->getText();
    return std::string(t.c_str(), t.length());
}

inline void pumpFor(DWORD ms)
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
inline int pumpUntilQuit()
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
inline void holdConnecting(ConnectWindow*) {}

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

inline std::string field(const nv::message& m, uint32_t key) { return m.getString(key, string("<absent>")).c_str(); }

// The names of the table's visible data columns, in order.
inline std::vector<std::string> visibleColumns(ITable* table)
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

// A device behind a Vinex agent as the agent lists it.
inline nv::message vinexNeighbour(uint32_t id, unsigned char last, bool active, const char* identity)
{
    nv::message row;
    row.setU32(STD_ID | nv::FIELD_U32, id);
    const unsigned char mac[6] = {0x00, 0x0C, 0x42, 0x3C, 0x4D, last};
    row.setRaw(VINEX_NEIGHBOUR_MAC, nv::byte_vector(mac, mac + 6));
    row.setString(VINEX_NEIGHBOUR_IDENTITY, string(identity));
    row.setBool(VINEX_NEIGHBOUR_ACTIVE, active);
    return row;
}

inline std::vector<nv::message> handOvers;

inline bool recordHandOver(const nv::message& params)
{
    handOvers.push_back(params);
    return true;
}

inline std::string menuText(IMenu* menu, unsigned int id)
{
    char buffer[128] = {0};
    GetMenuStringA(menu->getHandle(), id, buffer, sizeof buffer, MF_BYCOMMAND);
    return buffer;
}

inline UINT menuState(IMenu* menu, unsigned int id) { return GetMenuState(menu->getHandle(), id, MF_BYCOMMAND); }

inline bool enabled(IMenu* menu, unsigned int id) { return (menuState(menu, id) & (MF_DISABLED | MF_GRAYED)) == 0; }

inline bool checked(IMenu* menu, unsigned int id) { return (menuState(menu, id) & MF_CHECKED) != 0; }

// What the session dialogs asked, and the answer the test gives.
struct DialogCall {
    bool save;
    std::string title, filter, folder, name, extension;
    DWORD flags;
};
inline std::vector<DialogCall> dialogCalls;
inline std::string dialogAnswer; // empty: cancel

inline bool answerDialog(OPENFILENAMEA& record, bool save)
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

inline std::string envText(const char* name)
{
    char value[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
    return n > 0 && n < sizeof value ? std::string(value, n) : std::string();
}

// The downloads in the temporary folder ("zrx*.tmp").
inline int downloadsLeft()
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

} // namespace loader_tests
