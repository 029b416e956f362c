// The session window the loader hands over to: menus, title, icon,
// placement, applets, session files and the device's objects.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>

#include "tests/app/loader_fixture.h"

namespace {

using namespace loader_tests;

// The session window in process, as the session start opens it, without a
// device: the test delivers the login's result and records what a new
// loader process would be handed.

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

// A first login to an address (nothing stored): the hidden window has its
// centred bounds before the login's answer, and the answer shows it there.
TEST_F(SessionWindowTest, AFirstLoginCentresTheHiddenWindowBeforeTheAnswer)
{
    resetSettings();
    MainWindow* w = openUnanswered(0xFFFF);
    RECT r;
    GetWindowRect(w->getHandle(), &r);
    const Rect before(r.left, r.top, r.right, r.bottom);
    EXPECT_FALSE(IsWindowVisible(w->getHandle()));
    EXPECT_GT(before.width(), 0);
    EXPECT_GT(before.height(), 0);
    Reference<IEvent> ok(createConnectEvent(true, false));
    w->onLogin(ok);
    pumpFor(100);
    EXPECT_TRUE(IsWindowVisible(w->getHandle()));
    GetWindowRect(w->getHandle(), &r);
    EXPECT_EQ(before, Rect(r.left, r.top, r.right, r.bottom));
    PostMessageA(w->getHandle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(0, pumpUntilQuit());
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

} // namespace
