// The program's loader on the login road against the device peer: started
// with address, user and password it logs in, downloads, loads the
// descriptors and opens the session window on the same link; Exit,
// Disconnect and a dropped link decide what follows; a loader started for a
// lost session logs in again; a loader closed during a failing login hears
// no more of it.
#include "tests/net_connection/connection_fixture.h"

#include <stdlib.h>
#include <windows.h>
#include <time.h>

#include <string>
#include <vector>

#include <map>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/start/app_folder.h"
#include "app/loader/connect_window.h"
#include "app/start/launch_params.h"
#include "app/loader/loader_road.h"
#include "app/login/login.h"
#include "app/start/program_start.h"
#include "app/session/main_window.h"
#include "api/terminal/terminal.h"
#include "app/terminal/terminal_window.h"
#include "kwt/launcher/launcher.h"
#include "kwt/persist/persistent.h"
#include "kwt/winmgr/window_manager.h"
#include "app/start/program_title.h"
#include "api/dashboard/applet_window.h"
#include "api/dashboard/dashboard.h"
#include "views/device_clock.h"
#include "kwt/app/program_instance.h"
#include "kwt/menu/toolbar.h"
#include "kwt/status_bar/status_bar.h"
#include "tests/app_download/peer_road_fixture.h"
#include "tests/peer/hex.h"
#include "api/container/session_services.h"
#include "foundation/message_fields.h"
#include "tests/support/job_child.h"
#include "tests/support/log_capture.h"
#include "tests/support/whole_file.h"
#include "tests/support/own_window.h"

namespace {

std::string scratchAppData;
std::vector<nv::message> handOvers;

bool recordHandOver(const nv::message& params)
{
    handOvers.push_back(params);
    return true;
}

bool scratchFolderQuery(string& folder)
{
    folder = scratchAppData.c_str();
    return true;
}

// The pump until the quit message that closing the loader posts.
bool pumpUntilQuit(unsigned int boundMs)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < boundMs) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return true;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
    return false;
}

// How often the peer was asked that ("PATH COMMAND").
uint32_t asked(PeerClient& peer, const char* what);

bool buttonShown(ConnectWindow* w, unsigned int id)
{
    IWindow* b = w->buttonRow()->getButton(id);
    return b && b->isVisible();
}

// The loader of the program on the login road, with the scratch folder as
// its application folder, and the device peer.
class LoaderReady : public PeerRoadTest {
protected:
    void SetUp() override
    {
        PeerRoadTest::SetUp();
        scratchAppData = app.path();
        previousQuery = setAppDataQuery(scratchFolderQuery);
        programInstance = GetModuleHandleA(nullptr);
        useLoginRoad();
        handOvers.clear();
        previousHandOver = setSessionHandOver(recordHandOver);
    }
    void TearDown() override
    {
        // A case that stopped early leaves its session window: it goes first.
        if (MainWindow* left = getSessionWindow()) {
            PostMessageA(left->getHandle(), WM_CLOSE, 0, 0);
            pumpUntilQuit(10000);
        }
        setSessionHandOver(previousHandOver);
        releaseLogin();
        setAppDataQuery(previousQuery);
    }
    AppDataQuery previousQuery = nullptr;
    HandOverStep previousHandOver = nullptr;
};

} // namespace

// Logs in through the loader started with a login and waits for the
// running session window.
MainWindow* logIn(const std::string& address)
{
    nv::message params;
    params.setString(PARAM_ADDRESS, string(address.c_str()));
    params.setString(PARAM_LOGIN, string("admin"));
    params.setString(PARAM_PASSWORD, string("secret"));
    openLoader(params);
    if (!pumpUntil([] { return getSessionWindow() && getSessionWindow()->runState() == MainWindow::RUNNING; }, 30000))
        return nullptr;
    return getSessionWindow();
}

TEST_F(LoaderReady, LoginOpensTheSessionWindowAndItsEndDecidesWhatFollows)
{
    device("ec", 3, 8);
    ASSERT_FALSE(HasFatalFailure());
    const std::string address = "127.0.0.1:" + std::to_string(port);

    // The automatic connect runs the whole road; the loader goes, the
    // session window runs on the same link.
    LogCapture log;
    MainWindow* session = logIn(address);
    ASSERT_TRUE(session) << log.text();
    EXPECT_TRUE(log.contains("\nrun\n"));
    EXPECT_TRUE(log.contains("startServices done\nsession ready: 12 files, 12 downloaded, "));
    EXPECT_FALSE(findOwnWindow("quendrix_connect", nullptr)) << "the loader is gone";
    EXPECT_TRUE(findOwnWindow("quendrix_main", nullptr));
    EXPECT_TRUE(getLogin()->isLoggedIn());
    EXPECT_STREQ("admin", getLogin()->user().c_str());
    pumpFor(300);
    EXPECT_EQ(0u, peer.wait("closed", 1, 200)) << "the loader's going left the session's link up";

    // The device's clock, identity and resources come through the holders
    // of their descriptor items: the title names the device, the clock
    // counts on from the device's date, and the dashboard offers all five
    // fields, whose Time follows the clock's ticks.
    const std::string app = std::string(" - Zorvel") + bitnessText();
    const std::string title = "admin@" + address + " (peer)" + app + " v7.1 on x86 (x86)";
    EXPECT_TRUE(pumpUntil([&] { return title == session->getText().c_str(); }, 5000)) << session->getText().c_str();
    EXPECT_GE(asked(peer, "24,0 0xfe000d"), 1u) << "the clock is read";
    const uint64_t now = static_cast<uint64_t>(time(nullptr)), day = 24 * 60 * 60;
    EXPECT_EQ(0u, deviceDate() % day);
    EXPECT_LE(deviceDate() + day, now + 2 * day) << deviceDate();
    EXPECT_GE(deviceDate() + day, now) << deviceDate();
    Dashboard* fields = session->dashboardRow();
    ASSERT_TRUE(fields);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < fields->registeredCount(); ++i)
        names.push_back(fields->registeredName(i).c_str());
    EXPECT_EQ((std::vector<std::string>{"Time", "Date", "CPU", "Memory", "Uptime"}), names);
    AppletWindow* timeField = static_cast<AppletWindow*>(fields->showApplet(0));
    ASSERT_TRUE(timeField);
    const std::string shownFirst = timeField->getValue().c_str();
    EXPECT_EQ(8u, shownFirst.size()) << shownFirst;
    EXPECT_TRUE(pumpUntil([&] { return shownFirst != timeField->getValue().c_str(); }, 3000)) << "the clock counts on";
    fields->removeAll();

    // Exit: the link closes, the process would quit, no loader follows.
    PostMessageA(session->getHandle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(pumpUntilQuit(10000));
    EXPECT_TRUE(handOvers.empty());
    EXPECT_TRUE(pumpUntil([&] { return peer.wait("closed", 1, 20) == 1; }, 5000)) << "the peer sees the link close";

    // Disconnect: a loader follows that does not connect by itself. The
    // cache is current now: nothing is downloaded.
    log.clear();
    session = logIn(address);
    ASSERT_TRUE(session) << log.text();
    EXPECT_TRUE(log.contains("session ready: 12 files, 0 downloaded, "));
    session->onCommand(MainWindow::CMD_DISCONNECT);
    EXPECT_TRUE(pumpUntilQuit(10000));
    ASSERT_EQ(1u, handOvers.size());
    EXPECT_TRUE(handOvers[0].getBool(PARAM_NO_AUTOCONNECT, false));
    EXPECT_FALSE(handOvers[0].getBool(PARAM_SESSION_LOST, false));
    EXPECT_FALSE(handOvers[0].hasField(PARAM_CONNECTION));
    EXPECT_STREQ("admin", handOvers[0].getString(PARAM_LOGIN, string()).c_str());

    // The device drops the link: the lost session goes to a new loader with
    // the window's place.
    handOvers.clear();
    session = logIn(address);
    ASSERT_TRUE(session) << log.text();
    ASSERT_EQ(0u, peer.command("close").find("ok"));
    EXPECT_TRUE(pumpUntilQuit(10000));
    ASSERT_EQ(1u, handOvers.size());
    EXPECT_TRUE(handOvers[0].getBool(PARAM_SESSION_LOST, false));
    EXPECT_FALSE(handOvers[0].getBool(PARAM_NO_AUTOCONNECT, true));
    EXPECT_TRUE(handOvers[0].hasU32(PARAM_WINDOW_LEFT));
    EXPECT_TRUE(handOvers[0].hasU32(PARAM_WINDOW_TOP));
}

// A loader started for a session lost elsewhere: without "Auto Reconnect"
// how long ago until "Reconnect", with it the countdown; both end in a new
// login to the same device.
TEST_F(LoaderReady, StartedForALostSession)
{
    device("ec", 3, 2);
    ASSERT_FALSE(HasFatalFailure());

    const std::string address = "127.0.0.1:" + std::to_string(port);
    const std::string lost = "Router " + address + " has been disconnected";
    size_t links = 0;
    for (bool autoReconnect : {false, true}) {
        SCOPED_TRACE(autoReconnect ? "Auto Reconnect" : "no Auto Reconnect");
        nv::message params;
        params.setString(PARAM_ADDRESS, string(address.c_str()));
        params.setString(PARAM_LOGIN, string("admin"));
        params.setString(PARAM_PASSWORD, string("secret"));
        params.setBool(PARAM_AUTO_RECONNECT, autoReconnect);
        params.setBool(PARAM_SESSION_LOST, true);
        ConnectWindow* w = openLoader(params);
        IStatusBar* bar = w->statusBar();
        auto status = [&] { return std::string(bar->getFieldText(1).c_str()); };

        EXPECT_TRUE(w->isConnecting());
        EXPECT_FALSE(w->addressEdit()->isEditable());
        EXPECT_FALSE(buttonShown(w, ConnectWindow::BUTTON_CONNECT));
        EXPECT_TRUE(buttonShown(w, ConnectWindow::BUTTON_CANCEL));
        EXPECT_EQ(autoReconnect, !buttonShown(w, ConnectWindow::BUTTON_RECONNECT));
        if (autoReconnect) {
            EXPECT_EQ(lost + ". Will retry in 5 seconds", status());
            ASSERT_TRUE(pumpUntil([&] { return status() == lost + ". Will retry in 4 seconds"; }, 5000)) << status();
            EXPECT_EQ(links, peer.wait("links", links + 1, 20)) << "no connect during the countdown";
        } else {
            EXPECT_EQ(lost + " 00:00:00 ago", status());
            ASSERT_TRUE(pumpUntil([&] { return status() == lost + " 00:00:02 ago"; }, 5000)) << status();
            EXPECT_EQ(links, peer.wait("links", links + 1, 20)) << "no connect before Reconnect";
            EXPECT_TRUE(buttonShown(w, ConnectWindow::BUTTON_RECONNECT));
            w->buttonRow()->clickButton(ConnectWindow::BUTTON_RECONNECT);
            EXPECT_FALSE(buttonShown(w, ConnectWindow::BUTTON_RECONNECT));
        }
        ASSERT_TRUE(pumpUntil([] { return getSessionWindow() != nullptr; }, 30000)) << status();
        EXPECT_TRUE(getLogin()->isLoggedIn());
        ++links;

        PostMessageA(getSessionWindow()->getHandle(), WM_CLOSE, 0, 0);
        EXPECT_TRUE(pumpUntilQuit(10000));
    }
}

// Closed while the device keeps the key exchange waiting: the loader's going
// away ends the link at once, and the exchange's failure that the device's
// close would bring reaches no window.
TEST_F(LoaderReady, ClosedDuringAFailingLoginHearsNoMore)
{
    ASSERT_TRUE(peer.set("noproof", "1"));
    device("ec");
    ASSERT_FALSE(HasFatalFailure());

    const std::string address = "127.0.0.1:" + std::to_string(port);
    nv::message params;
    params.setString(PARAM_ADDRESS, string(address.c_str()));
    params.setString(PARAM_LOGIN, string("admin"));
    params.setString(PARAM_PASSWORD, string("secret"));
    ConnectWindow* w = openLoader(params);
    IStatusBar* bar = w->statusBar();
    ASSERT_TRUE(pumpUntil([&] { return std::string(bar->getFieldText(1).c_str()) == "Logging in..."; }, 10000));
    // The client's answer has gone out and waits for a proof that never comes.
    ASSERT_TRUE(pumpUntil([&] { return peer.wait("bytes", 1, 20) >= 1; }, 5000));
    pumpFor(300);
    ASSERT_EQ(0u, peer.wait("closed", 1, 20)) << "the link is still up when the loader closes";

    LogCapture log;
    PostMessageA(w->getHandle(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(pumpUntilQuit(10000));
    log.clear(); // what the close itself logs
    EXPECT_TRUE(pumpUntil([&] { return peer.wait("closed", 1, 20) == 1; }, 5000)) << "the link outlived the loader";
    // Whatever the device does now comes too late for the loader.
    peer.command("close");
    pumpFor(500);
    EXPECT_EQ("", log.text());
}

namespace {

std::vector<std::string> shownErrors;

void recordError(const string& text) { shownErrors.push_back(text.c_str()); }

// An M2 message with the Safe Mode id, as the peer's reply line takes it.
std::string safeModeIdHex(uint32_t id)
{
    nv::message m;
    m.setU32(nv::FIELD_U32 | STD_ID, id);
    vector<unsigned char> bytes = m.flatten();
    return peerHex(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

uint32_t asked(PeerClient& peer, const char* what)
{
    std::string answer = peer.command(std::string("asked ") + what);
    return answer.rfind("asked ", 0) == 0 ? static_cast<uint32_t>(std::stoul(answer.substr(6))) : 0xFFFFFFFFu;
}

// The Safe Mode button as the mouse works it: the toggle flips, then its
// listener hears the click (a programmatic click does not flip it).
void toggleSafeMode(IToolbar* bar)
{
    bar->setChecked(MainWindow::BUTTON_SAFE_MODE, !bar->isChecked(MainWindow::BUTTON_SAFE_MODE));
    bar->clickButton(MainWindow::BUTTON_SAFE_MODE);
}

// The box of that caption: its text and its buttons.
struct ShownBox {
    IWindow* window = nullptr;
    IToolbar* buttons = nullptr;
    std::string text;
};

bool findBox(const char* caption, ShownBox& box)
{
    HWND handle = findOwnWindow(nullptr, caption);
    box.window = handle ? IWindow::findWindow(handle) : nullptr;
    if (!box.window)
        return false;
    for (IWindow* c = box.window->getChild(nullptr); c; c = box.window->getChild(c)) {
        if (IToolbar* t = static_cast<IToolbar*>(c->cast(IToolbar::TYPE_ID)))
            box.buttons = t;
        else
            box.text = c->getText().c_str();
    }
    return box.buttons != nullptr;
}

// Closes the top-level box of that caption, as its close button would.
bool closeBox(const char* caption)
{
    HWND box = findOwnWindow(nullptr, caption);
    if (!box)
        return false;
    PostMessageA(box, WM_CLOSE, 0, 0);
    pumpFor(100);
    return true;
}

} // namespace

// Safe Mode, Undo and Redo at the device's [17]: taken, refused, released
// by another process, given back when its reply comes after the release,
// and the quit question while it is held.
TEST_F(LoaderReady, SafeModeUndoAndRedo)
{
    device("ec", 3, 2);
    ASSERT_FALSE(HasFatalFailure());
    const std::string address = "127.0.0.1:" + std::to_string(port);
    ShowErrorHook previousErrors = setShowErrorHook(recordError);
    shownErrors.clear();
    MainWindow* session = logIn(address);
    ASSERT_TRUE(session);
    IToolbar* bar = session->toolbar();

    // The session asks the device to tell it of a changed clock; the notice
    // itself finds the session running.
    EXPECT_TRUE(pumpUntil([&] { return asked(peer, "24,0 0xfe0012") == 1; }, 5000));
    ASSERT_EQ("ok", peer.command("push 24 0x60001"));
    pumpFor(200);
    EXPECT_EQ(MainWindow::RUNNING, session->runState());

    // Undo and Redo errors are shown with the device's text and code.
    ASSERT_EQ("ok", peer.command("reply 17 0x80001 error 5 nothing to undo"));
    ASSERT_EQ("ok", peer.command("reply 17 0x80002 error 6 nothing to redo"));
    bar->clickButton(MainWindow::BUTTON_UNDO);
    bar->clickButton(MainWindow::BUTTON_REDO);
    ASSERT_TRUE(pumpUntil([] { return shownErrors.size() == 2; }, 5000));
    EXPECT_EQ("Could not Undo - nothing to undo (5)", shownErrors[0]);
    EXPECT_EQ("Could not Redo - nothing to redo (6)", shownErrors[1]);

    // Refused: the button is up again and closing asks nothing.
    ASSERT_EQ("ok", peer.command("reply 17 0x80003 error 8 busy"));
    toggleSafeMode(bar);
    ASSERT_TRUE(pumpUntil([] { return shownErrors.size() == 3; }, 5000));
    EXPECT_EQ("Could not enable Safe Mode - busy (8)", shownErrors[2]);
    EXPECT_FALSE(bar->isChecked(MainWindow::BUTTON_SAFE_MODE));
    EXPECT_EQ(MainWindow::SAFE_MODE_OFF, session->safeModeId());

    // Taken, then released by another process.
    ASSERT_EQ("ok", peer.command("reply 17 0x80003 " + safeModeIdHex(7)));
    toggleSafeMode(bar);
    ASSERT_TRUE(pumpUntil([&] { return session->safeModeId() == 7; }, 5000));
    EXPECT_TRUE(bar->isChecked(MainWindow::BUTTON_SAFE_MODE));
    ASSERT_EQ("ok", peer.command("push 17 0x80004"));
    ASSERT_TRUE(pumpUntil([&] { return session->safeModeId() == MainWindow::SAFE_MODE_OFF; }, 5000));
    EXPECT_FALSE(bar->isChecked(MainWindow::BUTTON_SAFE_MODE));
    EXPECT_TRUE(closeBox("Info")) << "Safe Mode released by other process";
    EXPECT_EQ(0u, asked(peer, "17 0x80005")) << "nothing to give back";
    // A release notice while Safe Mode is off changes nothing.
    ASSERT_EQ("ok", peer.command("push 17 0x80005"));
    pumpFor(300);
    EXPECT_FALSE(findOwnWindow(nullptr, "Info"));

    // Released before the device's reply came: the id goes back at once.
    ASSERT_EQ("ok", peer.command("reply 17 0x80003 " + safeModeIdHex(9)));
    ASSERT_TRUE(peer.set("delay", "400"));
    toggleSafeMode(bar);
    toggleSafeMode(bar);
    EXPECT_TRUE(pumpUntil([&] { return asked(peer, "17 0x80005") == 1; }, 5000)) << "Safe Mode left held";
    EXPECT_EQ(MainWindow::SAFE_MODE_OFF, session->safeModeId());
    ASSERT_TRUE(peer.set("delay", "0"));

    // Held: closing asks first; "no" (the box closed) keeps the session.
    toggleSafeMode(bar);
    ASSERT_TRUE(pumpUntil([&] { return session->safeModeId() == 9; }, 5000));
    PostMessageA(session->getHandle(), WM_CLOSE, 0, 0);
    pumpFor(200);
    EXPECT_TRUE(closeBox("Zorvel")) << "the quit question";
    EXPECT_EQ(session, getSessionWindow());
    EXPECT_EQ(MainWindow::RUNNING, session->runState());
    // Let go: the id goes back, and closing asks nothing.
    toggleSafeMode(bar);
    EXPECT_TRUE(pumpUntil([&] { return asked(peer, "17 0x80005") == 2; }, 5000));
    PostMessageA(session->getHandle(), WM_CLOSE, 0, 0);
    // Nothing asked: the session quits at once. (A pump in between would
    // take the quit message that ends the case's wait.)
    EXPECT_TRUE(pumpUntilQuit(10000));
    EXPECT_FALSE(findOwnWindow(nullptr, "Zorvel"));
    EXPECT_TRUE(handOvers.empty());

    // Held again and the question answered "yes": the session ends with
    // Safe Mode held, so that the device unrolls the changes; no loader
    // follows.
    session = logIn(address);
    ASSERT_TRUE(session);
    bar = session->toolbar();
    toggleSafeMode(bar);
    ASSERT_TRUE(pumpUntil([&] { return session->safeModeId() == 9; }, 5000));
    const size_t closedBefore = peer.wait("closed", 1000, 0);
    PostMessageA(session->getHandle(), WM_CLOSE, 0, 0);
    ShownBox question;
    ASSERT_TRUE(pumpUntil([&] { return findBox("Zorvel", question); }, 5000));
    EXPECT_EQ("You are in Safe Mode.  Quitting will unroll changes. Quit?", question.text);
    question.buttons->clickButton(4); // "Yes"
    EXPECT_TRUE(pumpUntilQuit(10000));
    EXPECT_TRUE(pumpUntil([&] { return peer.wait("closed", closedBefore + 1, 20) == closedBefore + 1; }, 5000))
        << "the link ends";
    EXPECT_EQ(2u, asked(peer, "17 0x80005")) << "Safe Mode was given back instead of unrolled";
    EXPECT_TRUE(handOvers.empty());
    setShowErrorHook(previousErrors);
}

namespace {

std::string hexOf(const nv::message& m)
{
    vector<unsigned char> bytes = m.flatten();
    return peerHex(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

} // namespace

// After login the device's default configuration is told with its three
// buttons, the system note only when the device flags it, and the password
// offer looks for the service that changes it.
TEST_F(LoaderReady, DeviceNoticesAndThePasswordOffer)
{
    device("ec", 3, 2);
    ASSERT_FALSE(HasFatalFailure());
    const std::string address = "127.0.0.1:" + std::to_string(port);
    ASSERT_EQ("ok", peer.command("loginreply defaultconfig 1"));
    ASSERT_EQ("ok", peer.command("loginreply passwordchange 1"));
    nv::message configuration;
    configuration.setString(nv::FIELD_STRING | 2, string("The device has the address 192.168.88.1/24 on ether1."));
    configuration.setString(nv::FIELD_STRING | 3, string("/ip address add address=192.168.88.1/24"));
    ASSERT_EQ("ok", peer.command("reply 24,8 0xfe000d " + hexOf(configuration)));
    const std::string notice =
        "The device has the address 192.168.88.1/24 on ether1.\r\nYou can click on \"Show Script\" to see the exact "
        "commands that are used to add and remove this default configuration.To remove this default configuration "
        "click on \"Remove Configuration\" or click on \"OK\" to continue. \r\n\r\nNOTE: If you are connected using "
        "the above IP and you remove it, you will be disconnected.\r\n";

    struct Case {
        const char* name;
        unsigned int button; // of the notice: 1 OK, 16 Remove Configuration, 17 Show Script...
        bool noteFlag;
        const char* note;
        bool noteShown;
        uint32_t keeps, removes; // commands 11 and 12 at [24, 8] so far
    };
    const Case cases[] = {
        {"OK keeps the configuration; the flagged note shows", 1, true, "Maintenance at noon", true, 1, 0},
        {"Remove Configuration; an unflagged note stays hidden", 16, false, "Maintenance at noon", false, 1, 1},
        {"Show Script sends nothing; an empty note stays hidden", 17, true, "", false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nv::message note;
        note.setBool(nv::FIELD_BOOL | 502, c.noteFlag);
        note.setString(nv::FIELD_STRING | 501, string(c.note));
        ASSERT_EQ("ok", peer.command("reply 48,5 0xfe000d " + hexOf(note)));
        LogCapture log;
        MainWindow* session = logIn(address);
        ASSERT_TRUE(session) << log.text();

        ShownBox box;
        ASSERT_TRUE(pumpUntil([&] { return findBox("Quendrix Default Configuration", box); }, 5000));
        EXPECT_EQ(notice, box.text);
        ShownBox system;
        if (c.noteShown) {
            ASSERT_TRUE(pumpUntil([&] { return findBox("System Note", system); }, 5000));
            EXPECT_EQ(c.note, system.text);
            system.buttons->clickButton(1);
        } else {
            ASSERT_TRUE(pumpUntil([&] { return asked(peer, "48,5 0xfe000d") >= 1; }, 5000));
            pumpFor(300);
            EXPECT_FALSE(findOwnWindow(nullptr, "System Note"));
        }
        EXPECT_TRUE(log.contains("password change offered, but no service System/Password with \"Change Now\"\n"));

        box.buttons->clickButton(c.button);
        pumpFor(100);
        EXPECT_FALSE(findOwnWindow(nullptr, "Quendrix Default Configuration")) << "every button closes the notice";
        ShownBox script;
        if (c.button == 17) {
            ASSERT_TRUE(findBox("Quendrix Default Configuration Script", script));
            EXPECT_EQ("/ip address add address=192.168.88.1/24", script.text);
            script.buttons->clickButton(1);
        }
        EXPECT_TRUE(
            pumpUntil([&] { return asked(peer, "24,8 11") == c.keeps && asked(peer, "24,8 12") == c.removes; }, 5000))
            << asked(peer, "24,8 11") << " " << asked(peer, "24,8 12");

        PostMessageA(session->getHandle(), WM_CLOSE, 0, 0);
        EXPECT_TRUE(pumpUntilQuit(10000));
    }
}

// "Open In New Window": the program itself, started as the child, takes the
// live session over: the same link (one link and one login in all), its
// session window without a loader; the parent's loader goes idle and its
// closing of its own handle does not end the link, which ends when the
// child does.
#include "app/addressbook/address_book_program.h"
#include "app/start/hand_over_child.h"
#include "gen/run_window/run_windows.h"
#include "app/loader/loader_table.h"
#include "app/loader/password_protection.h"
#include "kwt/persist/settings_store.h"
#include "kwt/table/itable.h"
#include "tests/support/screenshot.h"
#include "tests/support/win32_emulator.h"

#include <tlhelp32.h>

#include <algorithm>
#include <vector>

namespace {

// The program itself as the child a hand-over starts; counts the starts.
int childrenStarted = 0;

bool startProgramChild(const nv::message& params)
{
#ifdef ZV_PROGRAM_FILE
    const bool started = handOverToProgram(ZV_PROGRAM_FILE, params);
#else
    (void)params;
    const bool started = false;
#endif
    if (started)
        ++childrenStarted;
    return started;
}

// A window of that class in a process this one started. Other test
// programs run beside this one on the same desktop, with loaders and
// session windows of their own: a window of any other process proves
// nothing about the child.
struct ChildProcessWindow {
    explicit ChildProcessWindow(const char* className) : className(className) {}
    const char* className;
    HWND found = nullptr;
    std::vector<DWORD> children;
    static BOOL CALLBACK visit(HWND h, LPARAM self)
    {
        ChildProcessWindow* me = reinterpret_cast<ChildProcessWindow*>(self);
        char name[64] = {};
        GetClassNameA(h, name, sizeof name);
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        if (strcmp(name, me->className) == 0 &&
            std::find(me->children.begin(), me->children.end(), pid) != me->children.end()) {
            me->found = h;
            return FALSE;
        }
        return TRUE;
    }
    HWND find()
    {
        found = nullptr;
        children.clear();
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (snapshot == INVALID_HANDLE_VALUE)
            return nullptr;
        PROCESSENTRY32 entry = {};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
            if (entry.th32ParentProcessID == GetCurrentProcessId() && entry.th32ProcessID != GetCurrentProcessId())
                children.push_back(entry.th32ProcessID);
        CloseHandle(snapshot);
        if (!children.empty())
            EnumWindows(visit, reinterpret_cast<LPARAM>(this));
        return found;
    }
};

// Children of this process end with it: it joins a job that kills on
// close, whose handle it keeps until it ends.
void joinKillOnCloseJob()
{
    static HANDLE job = nullptr;
    if (job)
        return;
    job = createKillOnCloseJob();
    AssignProcessToJobObject(job, GetCurrentProcess());
}

// The children's log: their standard output and error, which they inherit
// from this process, go to a file while this process's own are redirected
// (from the construction to restore()).
class ChildLog {
public:
    ChildLog()
    {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        path = std::string(temp) + "zv_child_session_" + std::to_string(GetCurrentProcessId()) + ".log";
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS, 0,
                           nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return;
        previousOut = GetStdHandle(STD_OUTPUT_HANDLE);
        previousErr = GetStdHandle(STD_ERROR_HANDLE);
        SetStdHandle(STD_OUTPUT_HANDLE, file);
        SetStdHandle(STD_ERROR_HANDLE, file);
    }
    ~ChildLog()
    {
        restore();
        DeleteFileA(path.c_str());
    }
    bool opened() const { return file != INVALID_HANDLE_VALUE || restored; }
    void restore()
    {
        if (file == INVALID_HANDLE_VALUE)
            return;
        SetStdHandle(STD_OUTPUT_HANDLE, previousOut);
        SetStdHandle(STD_ERROR_HANDLE, previousErr);
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
        restored = true;
    }
    std::string text() const { return wholeFile(path, ""); }

private:
    std::string path;
    HANDLE file = INVALID_HANDLE_VALUE;
    HANDLE previousOut = nullptr;
    HANDLE previousErr = nullptr;
    bool restored = false;
};

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

} // namespace

TEST_F(LoaderReady, OpenInNewWindowHandsTheLiveSessionToAChild)
{
#ifndef ZV_PROGRAM_FILE
    GTEST_SKIP() << "no program to start as the child";
#else
    if (!win32Emulator().empty())
        GTEST_SKIP() << "a whole program as a child with a shared socket: the emulator's threads fail it";
    device("ec", 3, 8);
    ASSERT_FALSE(HasFatalFailure());
    const std::string address = "127.0.0.1:" + std::to_string(port);
    joinKillOnCloseJob();
    ChildLog childLog;
    ASSERT_TRUE(childLog.opened());

    childrenStarted = 0;
    ChildHandOver previousChild = setChildHandOver(startProgramChild);
    LogCapture log;
    nv::message params;
    params.setString(PARAM_ADDRESS, string(address.c_str()));
    params.setString(PARAM_LOGIN, string("admin"));
    params.setString(PARAM_PASSWORD, string("secret"));
    // The user ticks "Open In New Window" and connects.
    params.setBool(PARAM_NO_AUTOCONNECT, true);
    ConnectWindow* opened = openLoader(params);
    pumpFor(100);
    ASSERT_TRUE(opened->openInNewWindowBox()->isVisible());
    opened->openInNewWindowBox()->setChecked(true);
    opened->buttonRow()->clickButton(ConnectWindow::BUTTON_CONNECT);
    const bool started = pumpUntil([] { return childrenStarted == 1; }, 30000);
    childLog.restore();
    setChildHandOver(previousChild);
    ASSERT_TRUE(started) << log.text();

    // The parent: no session window of its own, its loader idle again.
    ConnectWindow* loader = static_cast<ConnectWindow*>(getMainWindow());
    ASSERT_TRUE(loader);
    EXPECT_TRUE(pumpUntil([&] { return !loader->isConnecting(); }, 5000));
    EXPECT_FALSE(getSessionWindow());
    EXPECT_FALSE(log.contains("\nrun\n"));

    // The child: the session window on the handed link, no second login.
    ChildProcessWindow childWindow{"quendrix_main"};
    std::string childText;
    const bool ready = pumpUntil(
        [&] {
            childText = childLog.text();
            return childText.find("session ready: ") != std::string::npos;
        },
        60000);
    EXPECT_TRUE(ready) << childText;
    EXPECT_NE(std::string::npos, childText.find("needs to download ")) << childText;
    EXPECT_EQ(std::string::npos, childText.find("ERROR: ")) << childText;
    EXPECT_NE(std::string::npos, childText.find("session ready: 12 files")) << childText;
    ASSERT_TRUE(childWindow.find()) << "the child shows its session window";
    takeScreenshot(childWindow.find(), "child-session.png");
    EXPECT_EQ(1u, peer.wait("links", 2, 300)) << "the child talks on the one link";
    EXPECT_EQ(0u, peer.wait("closed", 1, 300)) << "the parent's close of its handle left the link up";
    EXPECT_FALSE(ChildProcessWindow{"quendrix_connect"}.find()) << "no loader in the child";

    // The child's end ends the link.
    if (HWND w = childWindow.find())
        PostMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_TRUE(pumpUntil([&] { return peer.wait("closed", 1, 20) == 1; }, 20000)) << "the link ends with the child";
    loader->onCommand(ConnectWindow::CMD_EXIT);
    pumpUntilQuit(10000);
#endif
}

// "Connect To All": of the saved addresses selected, the one in "Connect
// To:" connects in this loader and every other goes to a loader process of
// its own that connects by itself: three logins, each on a link of its own.
TEST_F(LoaderReady, ConnectToAllStartsALoaderProcessPerFurtherAddress)
{
#ifndef ZV_PROGRAM_FILE
    GTEST_SKIP() << "no program to start as the child";
#else
    if (!win32Emulator().empty())
        GTEST_SKIP() << "whole programs as children: the emulator's threads fail them";
    device("ec", 3, 8);
    ASSERT_FALSE(HasFatalFailure());
    // Three addresses of the one device: a port each.
    std::vector<std::string> addresses = {"127.0.0.1:" + std::to_string(port)};
    for (int k = 0; k < 2; ++k) {
        const uint16_t more = peer.listen();
        ASSERT_NE(0, more);
        addresses.push_back("127.0.0.1:" + std::to_string(more));
    }
    // The saved addresses, in this case's scratch application folder: a
    // store of its own, not one an earlier case's loader left.
    releaseAddressBookStore();
    createAddressBookStore();
    struct StoreRelease {
        ~StoreRelease() { releaseAddressBookStore(); }
    } storeRelease;
    joinKillOnCloseJob();
    ChildLog childLog;
    ASSERT_TRUE(childLog.opened());
    childrenStarted = 0;
    ChildHandOver previousChild = setChildHandOver(startProgramChild);
    LogCapture log;
    nv::message params;
    params.setBool(PARAM_NO_AUTOCONNECT, true);
    ConnectWindow* w = openLoader(params);
    for (const std::string& a : addresses) {
        w->addressEdit()->setText(string(a.c_str()));
        w->loginEdit()->setText(string("admin"));
        w->passwordEdit()->setText(string("secret"));
        w->keepPasswordBox()->setChecked(true);
        w->onAddSet();
    }
    vector<uint32_t> ids;
    for (int k = 0; k < 150 && ids.size() != 3; ++k) {
        pumpFor(20);
        w->managedTable()->ids(ids);
    }
    ASSERT_EQ(3u, ids.size());
    EXPECT_EQ(addresses[2], w->addressEdit()->getText().c_str()) << "the form keeps the last address saved";
    w->managedTable()->table()->selectAll();
    pumpFor(50);
    ASSERT_TRUE(buttonShown(w, ConnectWindow::BUTTON_CONNECT_ALL));
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CONNECT_ALL);
    const bool started = pumpUntil([] { return childrenStarted == 2; }, 30000);
    childLog.restore();
    setChildHandOver(previousChild);
    ASSERT_TRUE(started) << log.text();

    // This loader: the address in "Connect To:" reaches the session window.
    EXPECT_TRUE(
        pumpUntil([] { return getSessionWindow() && getSessionWindow()->runState() == MainWindow::RUNNING; }, 60000))
        << log.text();
    // The two children log in by themselves, each on its own link.
    std::string childText;
    const bool ready = pumpUntil(
        [&] {
            childText = childLog.text();
            return occurrences(childText, "session ready: ") == 2;
        },
        120000);
    EXPECT_TRUE(ready) << childText;
    EXPECT_EQ(0u, occurrences(childText, "ERROR: ")) << childText;
    EXPECT_EQ(3u, peer.wait("links", 3, 1000));
    EXPECT_EQ(3u, asked(peer, "13,4 7")) << "a login on each link";

    // The children end with their session windows; their links with them.
    for (size_t k = 1; k <= 2; ++k) {
        ChildProcessWindow child{"quendrix_main"};
        ASSERT_TRUE(pumpUntil([&] { return child.find() != nullptr; }, 5000)) << "child " << k;
        const HWND window = child.found;
        PostMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(pumpUntil([&] { return !IsWindow(window) && peer.wait("closed", k, 20) == k; }, 20000))
            << "child " << k;
    }
    EXPECT_EQ(2u, peer.wait("closed", 2, 1000)) << "both children's links ended with them";
    if (MainWindow* session = getSessionWindow()) {
        PostMessageA(session->getHandle(), WM_CLOSE, 0, 0);
        pumpUntilQuit(10000);
    }
#endif
}

namespace {

// The device's "Password" service of "System", whose first type is the
// "Change Now" action, in a descriptor file of its own.
const char PASSWORD_SERVICE[] = "[{name:'Password',group:'System',title:'Password',prio:120,c:["
                                "{type:'action',title:'Change Now',path:[24,3],c:["
                                "{type:'password',name:'old',title:'Old Password',id:'s1'},"
                                "{type:'password',name:'new',title:'New Password',id:'s2'}]}]}]";

struct WindowTexts {
    std::vector<std::string> texts;
    static BOOL CALLBACK visit(HWND h, LPARAM self)
    {
        char text[256] = {};
        GetWindowTextA(h, text, sizeof text);
        if (text[0])
            reinterpret_cast<WindowTexts*>(self)->texts.push_back(text);
        return TRUE;
    }
    // The texts of the windows inside top (any depth), which may belong to
    // another process.
    explicit WindowTexts(HWND top) { EnumChildWindows(top, visit, reinterpret_cast<LPARAM>(this)); }
    bool has(const std::string& text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }
};

} // namespace

// A device that offers a password change (bool 38 of its login reply) and
// serves "Password" of "System": the session window opens its "Change Now",
// in this process and in a child that took the live session over.
TEST_F(LoaderReady, PasswordChangeOfferOpensChangeNowHereAndInAChild)
{
    device("ec", 3, 8);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ("ok", peer.command(std::string("filetext dpassword.jg 7.1 ") + PASSWORD_SERVICE));
    ASSERT_EQ("ok", peer.command("loginreply passwordchange 1"));
    const std::string address = "127.0.0.1:" + std::to_string(port);
    // As the program does: actions open their windows.
    installRunWindows();

    {
        LogCapture log;
        MainWindow* session = logIn(address);
        ASSERT_TRUE(session) << log.text();
        EXPECT_TRUE(pumpUntil([&] { return WindowTexts(session->getHandle()).has("Change Now"); }, 10000))
            << log.text();
        EXPECT_FALSE(log.contains("password change offered, but no service"));
        PostMessageA(session->getHandle(), WM_CLOSE, 0, 0);
        EXPECT_TRUE(pumpUntilQuit(10000));
    }

#ifdef ZV_PROGRAM_FILE
    if (!win32Emulator().empty())
        return; // a whole program as a child with a shared socket: the emulator's threads fail it
    joinKillOnCloseJob();
    ChildLog childLog;
    ASSERT_TRUE(childLog.opened());
    childrenStarted = 0;
    ChildHandOver previousChild = setChildHandOver(startProgramChild);
    LogCapture log;
    nv::message params;
    params.setString(PARAM_ADDRESS, string(address.c_str()));
    params.setString(PARAM_LOGIN, string("admin"));
    params.setString(PARAM_PASSWORD, string("secret"));
    params.setBool(PARAM_NO_AUTOCONNECT, true);
    ConnectWindow* opened = openLoader(params);
    pumpFor(100);
    opened->openInNewWindowBox()->setChecked(true);
    opened->buttonRow()->clickButton(ConnectWindow::BUTTON_CONNECT);
    const bool started = pumpUntil([] { return childrenStarted == 1; }, 30000);
    childLog.restore();
    setChildHandOver(previousChild);
    ASSERT_TRUE(started) << log.text();
    ChildProcessWindow childWindow{"quendrix_main"};
    std::vector<std::string> seen;
    const bool shown = pumpUntil(
        [&] {
            if (!childWindow.find())
                return false;
            seen = WindowTexts(childWindow.found).texts;
            return WindowTexts(childWindow.found).has("Change Now");
        },
        60000);
    std::string all;
    for (const std::string& t : seen)
        all += "[" + t + "] ";
    EXPECT_TRUE(shown) << all << "\n" << childLog.text();
    EXPECT_EQ(std::string::npos, childLog.text().find("password change offered, but no service"));
    if (HWND w = childWindow.find())
        PostMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_TRUE(pumpUntil([&] { return !childWindow.find(); }, 20000));
    ConnectWindow* loader = static_cast<ConnectWindow*>(getMainWindow());
    if (loader) {
        loader->onCommand(ConnectWindow::CMD_EXIT);
        pumpUntilQuit(10000);
    }
#endif
}

namespace {

// A device behind the agent as the agent's discovery lists it, as the
// peer's "vinex neighbour" line takes it.
std::string vinexNeighbourHex(unsigned char last, bool active, const char* identity)
{
    nv::message row;
    const unsigned char mac[6] = {0x00, 0x0C, 0x42, 0x3C, 0x4D, last};
    row.setRaw(1 | nv::FIELD_RAW, nv::byte_vector(mac, mac + 6));
    row.setU32(2 | nv::FIELD_U32, 10);
    row.setU32(3 | nv::FIELD_U32, 1);
    row.setU32(4 | nv::FIELD_U32, 1500);
    row.setString(6 | nv::FIELD_STRING, string(identity));
    row.setString(7 | nv::FIELD_STRING, string("7.1"));
    row.setString(9 | nv::FIELD_STRING, string("behind"));
    row.setBool(8 | nv::FIELD_BOOL, active);
    vector<unsigned char> bytes = row.flatten();
    return peerHex(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// The agent's discovery runs: id -> (polls, ended).
std::map<uint32_t, std::pair<uint32_t, bool>> vinexRuns(PeerClient& peer)
{
    std::map<uint32_t, std::pair<uint32_t, bool>> runs;
    const std::string head = peer.command("vinex runs");
    const int n = head.rfind("runs ", 0) == 0 ? atoi(head.c_str() + 5) : 0;
    for (int i = 0; i < n; ++i) {
        std::istringstream line(peer.readLine());
        uint32_t id = 0, polls = 0;
        int ended = 0;
        std::string word;
        line >> id >> word >> polls >> word >> ended;
        runs[id] = std::make_pair(polls, ended != 0);
    }
    return runs;
}

std::string statusText(ConnectWindow* w) { return std::string(w->statusBar()->getFieldText(1).c_str()); }

// "Connect To Vinex" on the loader, whose form holds the agent.
ConnectWindow* loaderOnAgent(const std::string& agent)
{
    nv::message params;
    params.setString(PARAM_ADDRESS, string(agent.c_str()));
    params.setString(PARAM_LOGIN, string("admin"));
    params.setString(PARAM_PASSWORD, string("secret"));
    params.setBool(PARAM_NO_AUTOCONNECT, true);
    ConnectWindow* w = openLoader(params);
    pumpFor(100);
    w->onConnectToAgent();
    return w;
}

} // namespace

// Each answer of the agent to the Vinex start gives the loader the agent,
// or a text; the loader's login to an agent asks for its Vinex session.
TEST_F(LoaderReady, VinexStartAnswersGiveTheAgentOrTheirText)
{
    device("ec");
    ASSERT_FALSE(HasFatalFailure());
    const std::string agent = "127.0.0.1:" + std::to_string(port);
    struct Case {
        const char* start;
        const char* enabled;
        const char* error; // nullptr: the agent is held
    } cases[] = {
        {"ok", "1", nullptr},
        {"notallowed", "1", nullptr},
        {"notallowed", "0", "Vinex is not enabled on the router"},
        {"failed", "1", "Vinex is not enabled on the router"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " enabled " + c.enabled);
        ASSERT_EQ("ok", peer.command(std::string("vinex start ") + c.start));
        ASSERT_EQ("ok", peer.command(std::string("vinex enabled ") + c.enabled));
        LogCapture log;
        ConnectWindow* w = loaderOnAgent(agent);
        ASSERT_TRUE(pumpUntil([&] { return w->isAgentConnected() || !w->isConnecting(); }, 20000)) << log.text();
        pumpFor(50);
        if (c.error) {
            EXPECT_FALSE(w->isAgentConnected());
            EXPECT_EQ(std::string("ERROR: ") + c.error, statusText(w));
        } else {
            EXPECT_TRUE(w->isAgentConnected()) << log.text();
            EXPECT_EQ(agent, w->vinexCombo()->getText().c_str());
        }
        w->onCommand(ConnectWindow::CMD_EXIT);
        pumpUntilQuit(10000);
    }
    EXPECT_EQ(4u, asked(peer, "127,2 9"));
    EXPECT_EQ(2u, asked(peer, "127,2 0xfe000d")) << "the state is read after a refused start only";
}

// While the loader holds an agent its form names a device behind it; what
// the loader saves is the agent, so that the next start offers the agent
// again and not the device without its agent. The agent's password is kept
// only when its "Keep Password" was set; "autorecon" is left as it was.
TEST_F(LoaderReady, AnAgentHeldIsSavedInPlaceOfTheForm)
{
    device("ec");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ("ok", peer.command("vinex start ok"));
    const std::string agent = "127.0.0.1:" + std::to_string(port);
    const std::string settingsPath = std::string(appFolder().c_str()) + "\\settings.cfg.sxf";
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keep password" : "no password kept");
        DeleteFileA(settingsPath.c_str());
        nv::message params;
        params.setBool(PARAM_NO_AUTOCONNECT, true);
        LogCapture log;
        ConnectWindow* w = openLoader(params);
        pumpFor(100);
        w->onCommand(ConnectWindow::CMD_ADVANCED);
        w->addressEdit()->setText(string(agent.c_str()));
        w->loginEdit()->setText(string("admin"));
        w->passwordEdit()->setText(string("secret"));
        w->noteEdit()->setText(string("the agent"));
        w->groupCombo()->setText(string("agents"));
        w->sessionCombo()->setText(string("agent-session"));
        w->keepPasswordBox()->setChecked(keep);
        w->autosaveBox()->setChecked(false);
        w->onConnectToAgent();
        ASSERT_TRUE(pumpUntil([&] { return w->isAgentConnected() || !w->isConnecting(); }, 20000)) << log.text();
        ASSERT_TRUE(w->isAgentConnected()) << statusText(w);

        // The form now names a device behind the agent.
        w->addressEdit()->setText(string("00:0C:42:3C:4D:01"));
        w->loginEdit()->setText(string("device-user"));
        w->passwordEdit()->setText(string("device-secret"));
        w->noteEdit()->setText(string("the device"));
        w->groupCombo()->setText(string("devices"));
        w->sessionCombo()->setText(string("device-session"));
        w->keepPasswordBox()->setChecked(!keep);
        w->autosaveBox()->setChecked(true);
        w->onCommand(ConnectWindow::CMD_EXIT);
        ASSERT_TRUE(pumpUntilQuit(10000));

        std::ifstream file(settingsPath, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        file.close();
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(std::string::npos, bytes.find("device")) << "nothing of the device's form is saved";
        EXPECT_EQ(std::string::npos, bytes.find("secret")) << "no password in plain form";
        loadSettings(string(settingsPath.c_str()));
        IMessage* saved = getSettings(0, nullptr, 0);
        ASSERT_NE(nullptr, saved);
        auto value = [&](const char* key) {
            string* v = saved->get(string(key));
            return v ? std::string(v->data(), v->length()) : std::string("<missing>");
        };
        EXPECT_EQ(agent, value("addr"));
        EXPECT_EQ("admin", value("login"));
        EXPECT_EQ("the agent", value("note"));
        EXPECT_EQ("agents", value("group"));
        EXPECT_EQ("agent-session", value("session"));
        EXPECT_EQ("", value("vinex"));
        EXPECT_EQ(std::string(1, keep ? '\1' : '\0'), value("keeppwd"));
        EXPECT_EQ(std::string(1, '\1'), value("secure"));
        EXPECT_EQ(std::string(1, '\0'), value("autosave"));
        EXPECT_EQ("<missing>", value("autorecon"));
        const std::string pwd = value("pwd");
        if (keep)
            EXPECT_EQ("secret", std::string(unprotectPassword(string(pwd.data(), (uint32_t)pwd.size())).c_str()));
        else
            EXPECT_EQ("", pwd);
        releaseSettingsStore();

        // The next start offers the agent, ready for "Connect To Vinex".
        w = openLoader(params);
        pumpFor(100);
        EXPECT_EQ(agent, std::string(w->addressEdit()->getText().c_str()));
        EXPECT_EQ("", std::string(w->vinexCombo()->getText().c_str()));
        EXPECT_EQ(keep ? "secret" : "", std::string(w->passwordEdit()->getText().c_str()));
        w->onCommand(ConnectWindow::CMD_EXIT);
        pumpUntilQuit(10000);
    }
}

// With the agent held, "Vinex Neighbors" lists the active devices the
// agent's discovery finds, polled each second with the discovery's id;
// "Refresh" ends that discovery and starts another. A refused route leaves
// the loader on the agent; a granted one reaches the device into a session
// that names the agent; the agent's link lost gives "disconnected from
// Vinex".
TEST_F(LoaderReady, VinexNeighboursAreReachedThroughTheAgent)
{
    device("ec", 3, 8);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ("ok 1", peer.command("vinex neighbour " + vinexNeighbourHex(0x01, true, "first")));
    ASSERT_EQ("ok 2", peer.command("vinex neighbour " + vinexNeighbourHex(0x02, false, "gone")));
    ASSERT_EQ("ok 3", peer.command("vinex neighbour " + vinexNeighbourHex(0x03, true, "third")));
    const std::string agent = "127.0.0.1:" + std::to_string(port);
    LogCapture log;
    ConnectWindow* w = loaderOnAgent(agent);
    ASSERT_TRUE(pumpUntil([&] { return w->isAgentConnected(); }, 20000)) << log.text();
    LoaderTable* vinex = w->vinexNeighboursTable();
    ASSERT_TRUE(pumpUntil([&] { return vinex->table()->model().rowCount() == 2; }, 5000))
        << "the active neighbours only";
    takeScreenshot(w->getHandle(), "loader-vinex-peer.png");

    // One discovery, polled about each second with its id.
    std::map<uint32_t, std::pair<uint32_t, bool>> runs = vinexRuns(peer);
    ASSERT_EQ(1u, runs.size());
    const uint32_t first = runs.begin()->first;
    const DWORD since = GetTickCount();
    ASSERT_TRUE(pumpUntil([&] { return vinexRuns(peer)[first].first >= 4; }, 8000));
    EXPECT_GE(GetTickCount() - since, 1500u) << "polled each second, not at once";
    EXPECT_EQ(1u, vinexRuns(peer).size());

    // "Refresh": the first discovery ends, a second starts and lists again.
    ASSERT_TRUE(w->vinexToolbar());
    w->vinexToolbar()->clickButton(ConnectWindow::BUTTON_REFRESH_VINEX);
    ASSERT_TRUE(pumpUntil([&] { return vinexRuns(peer).size() == 2 && vinexRuns(peer)[first].second; }, 5000));
    EXPECT_TRUE(pumpUntil([&] { return vinex->table()->model().rowCount() == 2; }, 5000));
    EXPECT_EQ(1u, asked(peer, "127,4 5"));

    // A refused route: the device's text, the agent still held.
    ASSERT_EQ("ok", peer.command("vinex route notallowed"));
    const std::string mac = "00:0C:42:3C:4D:01";
    w->addressEdit()->setText(string(mac.c_str()));
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CONNECT);
    EXPECT_TRUE(pumpUntil([&] { return statusText(w) == "ERROR: wrong username or password"; }, 10000))
        << statusText(w);
    EXPECT_TRUE(w->isAgentConnected());
    EXPECT_EQ("routes 0", peer.command("vinex routes"));

    // A granted route: the device behind the agent logs in over it (its
    // own login reply), downloads and runs its session on the agent's link.
    ASSERT_EQ("ok", peer.command("vinex route secure"));
    log.clear();
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CONNECT);
    ASSERT_TRUE(
        pumpUntil([] { return getSessionWindow() && getSessionWindow()->runState() == MainWindow::RUNNING; }, 30000))
        << log.text();
    EXPECT_EQ("routes 1 256", peer.command("vinex routes"));
    EXPECT_EQ(1u, peer.wait("links", 1, 100)) << "the device is reached on the agent's link";
    EXPECT_TRUE(log.contains("session ready: 12 files, 12 downloaded, ")) << log.text();
    // The session is the device's, reached by its MAC address; its login
    // was the second, over the route.
    char title[256] = {};
    GetWindowTextA(getSessionWindow()->getHandle(), title, sizeof title);
    EXPECT_EQ(0u, std::string(title).find("admin@" + mac + " ")) << title;
    EXPECT_EQ(2u, asked(peer, "13,4 7"));
    PostMessageA(getSessionWindow()->getHandle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(pumpUntilQuit(10000));

    // The agent's link lost while the loader holds it.
    log.clear();
    w = loaderOnAgent(agent);
    ASSERT_TRUE(pumpUntil([&] { return w->isAgentConnected(); }, 20000)) << log.text();
    ASSERT_EQ(0u, peer.command("close").find("ok"));
    EXPECT_TRUE(pumpUntil([&] { return !w->isAgentConnected(); }, 10000));
    EXPECT_EQ("ERROR: disconnected from Vinex", statusText(w));
    EXPECT_EQ("", std::string(w->vinexCombo()->getText().c_str()));
    w->onCommand(ConnectWindow::CMD_EXIT);
    pumpUntilQuit(10000);
}

// A route to a device behind the agent that has no secure login: the route's
// answer says so, and the loader logs in by the legacy challenge over the
// route (challenge, then the response) into the device's session; a wrong
// password there is refused with the device's text and the loader stays on
// the agent.
TEST_F(LoaderReady, AVinexRouteToALegacyDeviceLogsInByItsChallenge)
{
    device("ec", 3, 8);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ("ok 1", peer.command("vinex neighbour " + vinexNeighbourHex(0x01, true, "first")));
    ASSERT_EQ("ok", peer.command("vinex route legacy"));
    const std::string agent = "127.0.0.1:" + std::to_string(port);
    const std::string mac = "00:0C:42:3C:4D:01";
    LogCapture log;
    ConnectWindow* w = loaderOnAgent(agent);
    ASSERT_TRUE(pumpUntil([&] { return w->isAgentConnected(); }, 20000)) << log.text();

    w->addressEdit()->setText(string(mac.c_str()));
    w->passwordEdit()->setText(string("not the password"));
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CONNECT);
    EXPECT_TRUE(pumpUntil([&] { return statusText(w) == "ERROR: wrong username or password"; }, 15000))
        << statusText(w) << log.text();
    EXPECT_TRUE(pumpUntil([&] { return w->isAgentConnected() && !w->isConnecting(); }, 15000)) << log.text();
    EXPECT_FALSE(getSessionWindow());
    EXPECT_EQ(1u, asked(peer, "13,4 1")) << "one response, refused";

    log.clear();
    w->passwordEdit()->setText(string("secret"));
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CONNECT);
    ASSERT_TRUE(
        pumpUntil([] { return getSessionWindow() && getSessionWindow()->runState() == MainWindow::RUNNING; }, 30000))
        << log.text();
    EXPECT_TRUE(log.contains("session ready: 12 files, ")) << log.text();
    EXPECT_EQ(2u, asked(peer, "13,4 4")) << "a challenge per login over the route";
    EXPECT_EQ(2u, asked(peer, "13,4 1"));
    EXPECT_EQ(1u, peer.wait("links", 1, 100)) << "the device is reached on the agent's link";
    char title[256] = {};
    GetWindowTextA(getSessionWindow()->getHandle(), title, sizeof title);
    EXPECT_EQ(0u, std::string(title).find("admin@" + mac + " ")) << title;
    PostMessageA(getSessionWindow()->getHandle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(pumpUntilQuit(10000));
}

// "Open In New Window" for a device behind the agent: the child takes the
// agent's link with the route and shows the device's session; this loader
// logs in to the agent again on a link of its own and lists its neighbours.
TEST_F(LoaderReady, OpenInNewWindowBehindTheAgentKeepsThisLoaderOnTheAgent)
{
#ifndef ZV_PROGRAM_FILE
    GTEST_SKIP() << "no program to start as the child";
#else
    if (!win32Emulator().empty())
        GTEST_SKIP() << "a whole program as a child with a shared socket: the emulator's threads fail it";
    device("ec", 3, 8);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ("ok 1", peer.command("vinex neighbour " + vinexNeighbourHex(0x01, true, "first")));
    const std::string agent = "127.0.0.1:" + std::to_string(port);
    joinKillOnCloseJob();
    LogCapture log;
    ConnectWindow* w = loaderOnAgent(agent);
    ASSERT_TRUE(pumpUntil([&] { return w->isAgentConnected(); }, 20000)) << log.text();
    ASSERT_TRUE(pumpUntil([&] { return w->vinexNeighboursTable()->table()->model().rowCount() == 1; }, 5000));

    ChildLog childLog;
    ASSERT_TRUE(childLog.opened());
    childrenStarted = 0;
    ChildHandOver previousChild = setChildHandOver(startProgramChild);
    w->addressEdit()->setText(string("00:0C:42:3C:4D:01"));
    w->openInNewWindowBox()->setChecked(true);
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CONNECT);
    const bool started = pumpUntil([] { return childrenStarted == 1; }, 30000);
    childLog.restore();
    setChildHandOver(previousChild);
    ASSERT_TRUE(started) << log.text();

    // This loader: the agent again, on a second link, with a new discovery.
    ASSERT_TRUE(pumpUntil([&] { return w->isAgentConnected() && !w->isConnecting(); }, 20000)) << log.text();
    EXPECT_EQ(2u, peer.wait("links", 2, 1000));
    EXPECT_EQ(agent, w->vinexCombo()->getText().c_str());
    EXPECT_TRUE(pumpUntil([&] { return w->vinexNeighboursTable()->table()->model().rowCount() == 1; }, 5000));
    EXPECT_FALSE(getSessionWindow());

    // The child: the device's session over the route, no login of its own.
    ChildProcessWindow childWindow{"quendrix_main"};
    std::string childText;
    const bool ready = pumpUntil(
        [&] {
            childText = childLog.text();
            return childText.find("session ready: ") != std::string::npos && childWindow.find();
        },
        60000);
    EXPECT_TRUE(ready) << childText;
    EXPECT_EQ(std::string::npos, childText.find("ERROR: ")) << childText;
    char title[256] = {};
    GetWindowTextA(childWindow.found, title, sizeof title);
    EXPECT_EQ(0u, std::string(title).find("admin@00:0C:42:3C:4D:01 ")) << title;
    EXPECT_EQ(3u, asked(peer, "13,4 7")) << "the agent's, the device's over the route, the agent's again; none in "
                                            "the child";
    EXPECT_EQ("routes 1 256", peer.command("vinex routes"));
    EXPECT_EQ(0u, peer.wait("closed", 1, 300)) << "the parent's close of its handle left the child's link up";

    if (HWND child = childWindow.find())
        PostMessageA(child, WM_CLOSE, 0, 0);
    EXPECT_TRUE(pumpUntil([&] { return peer.wait("closed", 1, 20) == 1; }, 20000)) << "the link ends with the child";
    EXPECT_TRUE(w->isAgentConnected()) << "this loader's own link to the agent stays";
    w->onCommand(ConnectWindow::CMD_EXIT);
    pumpUntilQuit(10000);
#endif
}

namespace {

// The entry of that text in the launcher's "More" group, null when none.
IMenuEntry* moreEntry(const char* text)
{
    LauncherEntry* more = getLauncherMore();
    for (uint32_t i = 0; i < more->count(); ++i) {
        IMenuEntry* e = more->entryAt(i);
        if (e && e->getText() == text)
            return e;
    }
    return nullptr;
}

// The screen's lines, characters past ASCII as '#', trailing blanks gone.
std::string screenText(Terminal* t)
{
    TerminalScreen* s = t->getScreen();
    std::string text;
    for (uint32_t i = 0; i < s->getLineCount(); ++i) {
        const TerminalLine& line = s->getLine(i);
        std::string row;
        for (uint32_t c = 0; c < line.size(); ++c)
            row += line[c].character < 0x80 ? static_cast<char>(line[c].character) : '#';
        row.erase(row.find_last_not_of(' ') + 1);
        text += row + '\n';
    }
    return text;
}

} // namespace

// "New Terminal" in the session window's launcher ("More" lists every
// entry) opens the device's console in a window of the session's
// workspace: typed lines reach the device and its answers show.
TEST_F(LoaderReady, NewTerminalFromTheLauncherOpensAWorkingConsole)
{
    device("ec", 3, 2);
    ASSERT_FALSE(HasFatalFailure());
    const std::string address = "127.0.0.1:" + std::to_string(port);
    MainWindow* session = logIn(address);
    ASSERT_TRUE(session);

    IMenuEntry* entry = moreEntry("New Terminal");
    ASSERT_TRUE(entry) << "no \"New Terminal\" under \"More\"";
    const unsigned int before = getWindowManager()->getWindowCount();
    entry->activate();
    ASSERT_EQ(before + 1, getWindowManager()->getWindowCount());
    IWindow* pane = getWindowManager()->getWindow(before);
    string title = pane->getText();
    EXPECT_EQ("Terminal <1>", std::string(title.data(), title.length()));
    IPersistent* state = getPersistent(pane);
    ASSERT_TRUE(state);
    Terminal* t = static_cast<TerminalWindow*>(state)->getTerminal();
    ASSERT_TRUE(t);

    std::string seen;
    auto shows = [&](const std::string& text) {
        return pumpUntil(
            [&] {
                seen = screenText(t);
                return seen.find(text) != std::string::npos;
            },
            15000);
    };
    ASSERT_TRUE(shows("Quendrix test device console")) << seen;
    ASSERT_TRUE(shows("[admin@peer] >")) << seen;
    // The device's console, opened as the logged-in user.
    ASSERT_EQ("terminals 1", peer.command("terminals"));
    std::string record = peer.readLine();
    EXPECT_NE(std::string::npos, record.find("kind 0 address - user admin")) << record;

    // A typed line goes to the device, which answers with the window's size.
    for (char c : std::string("size\r"))
        t->onChar(c, 0);
    const std::string size = std::to_string(t->getColumns()) + "x" + std::to_string(t->getRows());
    EXPECT_TRUE(shows("> size\n" + size)) << seen;

    PostMessageA(session->getHandle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(pumpUntilQuit(10000));
}
