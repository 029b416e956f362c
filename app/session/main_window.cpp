/*
 * Runs a session's main window from its hidden creation to its end. startSessionWindow() builds it
 * while the login's answer is on its way; onLogin() then watches the device, loads the settings
 * and starts the services, and the end of the restore triggers the questions to the device. The
 * run field goes from STARTING to RUNNING, then to QUITTING after a close or CLOSING after a
 * refused login or a lost link, and handlers of late events check it. The looper, the connection
 * and the login are given up in destroyed() at the latest.
 */
#include "app/session/main_window.h"

#include <commctrl.h>
#include <ole2.h>
#include <stdio.h>

#include "api/connection/activity_event.h"
#include "api/connection/connect_event.h"
#include "api/connection/connection_event.h"
#include "api/connection/iconnection.h"
#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/message_event.h"
#include "api/container/container_registry.h"
#include "api/object/object.h"
#include "api/container/session_services.h"
#include "api/dashboard/dashboard.h"
#include "app/loader/file_dialogs.h"
#include "app/login/login.h"
#include "app/files/file_window.h"
#include "app/files/lantern_slot.h"
#include "app/files/window_transfer_host.h"
#include "app/start/app_folder.h"
#include "app/session/dashboard_fields.h"
#include "app/session/session_device.h"
#include "app/session/session_title.h"
#include "app/terminal/open_terminal.h"
#include "app/start/launch_params.h"
#include "app/start/process_age.h"
#include "app/start/program_icon.h"
#include "foundation/hook.h"
#include "foundation/stream.h"
#include "gen/service/service.h"
#include "kwt/app/application.h"
#include "kwt/box/answer_event.h"
#include "kwt/box/box.h"
#include "kwt/drag_drop/drop_target_hold.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/icon_sheet.h"
#include "kwt/launcher/launcher.h"
#include "kwt/launcher/launcher_window.h"
#include "kwt/mdi/mdi_workspace.h"
#include "kwt/model/event_source.h"
#include "kwt/persist/settings_save.h"
#include "kwt/persist/settings_store.h"
#include "kwt/table/inline_comments.h"
#include "kwt/timer/timer_manager.h"
#include "kwt/widget/label.h"
#include "kwt/window/window_class.h"
#include "kwt/winmgr/window_manager.h"
#include "views/device_clock.h"
#include "gen/predicate/device_facts.h"
#include "views/hide_passwords.h"

namespace {

const char* const CLASS_NAME = "quendrix_main";
const uint32_t SAFE_MODE_PATH[] = {17, 0xFFFFFFFFu};
const uint32_t CMD_UNDO = 0x80001;
const uint32_t CMD_REDO = 0x80002;
const uint32_t CMD_SAFE_MODE = 0x80003;
const uint32_t CMD_SAFE_MODE_NOTIFY = 0x80004;
const uint32_t CMD_SAFE_MODE_RELEASE = 0x80005;
const uint32_t CLOCK_NOTIFY = 0x60001;
const uint32_t CLOCK_PATH[] = {24, 0, PATH_END};
const uint32_t IDENTITY_PATH[] = {24, 1, PATH_END};
const uint32_t RESOURCE_PATH[] = {24, 2, PATH_END};
const unsigned int TRACKER_TICK_MS = 1000;
const uint32_t CONFIGURATION_PATH[] = {24, 8, PATH_END};
const uint32_t CONFIGURATION_KEEP = 11;
const uint32_t CONFIGURATION_REMOVE = 12;
const uint32_t CONFIGURATION_TEXT = nv::FIELD_STRING | 2;
const uint32_t CONFIGURATION_SCRIPT = nv::FIELD_STRING | 3;
const uint32_t NOTE_PATH[] = {48, 5, PATH_END};
const uint32_t NOTE_SHOWN = nv::FIELD_BOOL | 502;
const uint32_t NOTE_TEXT = nv::FIELD_STRING | 501;
// A flag of the device's login reply: the user's password should change.
const uint32_t OFFER_PASSWORD_CHANGE = nv::FIELD_BOOL | 38;
// Every right: the policy of no logged-in session.
const uint32_t ALL_RIGHTS = 0xFFFFFFFFu;
const uint32_t REPLY_TIMEOUT_MS = 10000;
// The first id of the dashboard's menu items.
const unsigned int DASHBOARD_FIRST_ID = 10002;

// The session window that code without a window of its own works on, such as the Exit entry and
// the password switch. The constructor sets it and the destructor clears it, so each reader must
// accept null.
MainWindow* current = nullptr;

// The default step, so that handOverStep can be called without a test for null. It starts nothing,
// logs the fact and answers false.
bool noHandOver(const nv::message&)
{
    logStream << "ERROR: no loader can follow the session" << endl;
    return false;
}

HandOverStep handOverStep = noHandOver;

struct Item {
    unsigned int id;
    const char* text; // null for a separator
};

const Item SESSION_ITEMS[] = {
    {MainWindow::CMD_NEW, "New"},           {MainWindow::CMD_OPEN, "Open..."},
    {MainWindow::CMD_SAVE, "Save"},         {MainWindow::CMD_SAVE_AS, "Save As..."},
    {MainWindow::CMD_SEPARATOR_1, nullptr}, {MainWindow::CMD_AUTOSAVE, "Autosave on Close"},
    {MainWindow::CMD_SEPARATOR_3, nullptr}, {MainWindow::CMD_CLOSE_ALL, "Close All Windows"},
    {MainWindow::CMD_SEPARATOR_4, nullptr}, {MainWindow::CMD_DISCONNECT, "Disconnect"},
    {MainWindow::CMD_EXIT, "Exit"},
};

const Item SETTINGS_ITEMS[] = {
    {MainWindow::CMD_INLINE_COMMENTS, "Inline Comments"},
    {MainWindow::CMD_HIDE_PASSWORDS, "Hide Passwords"},
    {MainWindow::CMD_SEPARATOR_2, nullptr},
    {MainWindow::CMD_ZOOM_IN, "Zoom In\tCtrl+="},
    {MainWindow::CMD_ZOOM_OUT, "Zoom Out\tCtrl+-"},
};

// The array's size is deduced, so a new row in a table needs no count elsewhere. A row with null
// text becomes a separator, which still has an id of its own.
template <size_t N> void fill(IMenu* menu, const Item (&items)[N])
{
    for (const Item& item : items) {
        if (item.text)
            menu->addItem(item.id, string(item.text), false);
        else
            menu->addSeparator(item.id);
    }
}

// The window manager's view of the workspace.
class WorkspaceHost : public IWorkspace {
public:
    WorkspaceHost(MainWindow* window, MDIWorkspace* workspace) : window(window), workspace(workspace) {}
    Rect getClientAreaBounds() override { return workspace->getClientAreaBounds(); }
    IWindow* getClientWindow() override { return workspace; }
    void activate(IWindow* child) override
    {
        if (child)
            child->requestFocus();
    }
    void restoreStarting() override {}
    void restoreFinished() override
    {
        // A restore that finishes for a window that is no longer the current one has no follow-up.
        if (current != window)
            return;
        // Keeps the window alive until both calls have returned, whatever their focus changes and
        // new windows set off.
        Reference<MainWindow> keep(window);
        window->afterRestore();
        window->offerPasswordChange();
    }

private:
    MainWindow* window;
    MDIWorkspace* workspace;
};

// A tracker's one-shot second, on the toolkit's timers.
class TrackerTimer : public ITrackerTimer {
public:
    explicit TrackerTimer(EventListener* tick) : tick(tick) {}
    ~TrackerTimer() override { stop(); }
    void start() override { addTimer(TRACKER_TICK_MS, tick, this, false); }
    // The listener and this object together name the timer, so one tracker's stop() leaves the
    // other tracker's timer running.
    void stop() { removeTimer(tick, this); }

private:
    // A plain pointer: the listener must outlive this timer, whose destructor still uses it.
    EventListener* tick;
};

// "New Zorvel": a plain new instance of the program.
// The device's console in a new terminal window.
class NewTerminal : public EventListener {
public:
    void onEvent(IEvent*) override { openTerminal(nv::message()); }
};

class NewInstance : public EventListener {
public:
    void onEvent(IEvent*) override
    {
        char path[261];
        const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
        // A result as large as the buffer means that the path was cut, so it fails just like 0.
        if (n == 0 || n >= sizeof path) {
            logStream << "ERROR: could get path to myself" << endl;
            return;
        }
        STARTUPINFOA startup;
        ZeroMemory(&startup, sizeof startup);
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process;
        // CreateProcessA takes the command line as a non-const pointer, hence a local array and
        // not a literal. The program to run comes from path; this text is only the command line
        // that the new process sees.
        char commandLine[] = "zorvel";
        if (!CreateProcessA(path, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
            logStream << "ERROR: failed to start updated version" << endl;
            return;
        }
        // The new process runs on without these handles; left open, they would add two to this
        // process for each new instance.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
};

// "Exit": the window's own close.
class ExitSession : public EventListener {
public:
    void onEvent(IEvent*) override
    {
        // Posted and not called, so that the launcher's event handler can return before close()
        // starts to take the windows down.
        if (current)
            PostMessageA(current->getHandle(), WM_CLOSE, 0, 0);
    }
};

class HidePasswordsOfSession : public HidePasswordsSwitch {
public:
    // With no session window the answer is hidden, the more careful of the two.
    bool hidden() override { return current ? current->hidePasswords() : true; }
    EventSource* notifier() override { return current ? current->hidePasswordsNotifier() : nullptr; }
};

HidePasswordsOfSession hidePasswordsSwitch;

bool inlineCommentsFlag() { return current && current->inlineComments(); }
IListener* inlineCommentsNotifier() { return current ? current->inlineCommentsNotifier() : nullptr; }

string text(const char* s) { return string(s); }

} // namespace

// A null step brings back noHandOver. The previous step is returned so that a caller can put it
// back later.
HandOverStep setSessionHandOver(HandOverStep step)
{
    HandOverStep previous = handOverStep;
    handOverStep = step ? step : noHandOver;
    return previous;
}

MainWindow* getSessionWindow() { return current; }

// The connection state starts at 1, the value from which a fall to 0 counts as the end of a
// working link in onConnectionState(). Passwords start hidden, and only a stored setting or the
// menu shows them.
MainWindow::MainWindow(const nv::message& params, const SessionFigures& figures)
    : launch(params), figures(figures), secure(true), noSave(false), inlineCommentsOn(false), hidePasswordsOn(true),
      disconnectRequested(false), mayShowPasswords(true), connectionState(1), run(STARTING), safeMode(SAFE_MODE_OFF),
      deviceView(nullptr), clockTimer(nullptr), uptimeTimer(nullptr), titleHearsResource(false), restored(false),
      holdsDropTargets(false)
{
    hidePasswordsEvents = createEventSource();
    inlineCommentsEvents = createEventSource();
    address = launch.getString(PARAM_ADDRESS, string());
    login = launch.getString(PARAM_LOGIN, string());
    password = launch.getString(PARAM_PASSWORD, string());
    secure = launch.getBool(PARAM_SECURE, true);
    session = sessionNameFromPath(launch.getString(PARAM_SESSION_PATH, string()));
    noSave = launch.getBool(PARAM_NO_SESSION_SAVE, false);
    current = this;

    // Just the login and the address are known this early. updateTitle() composes the title again
    // once the device's objects can add to it.
    SessionTitleParts parts;
    parts.login = login;
    parts.address = address;
    setText(sessionTitle(parts));
}

MainWindow::~MainWindow()
{
    logStream << "~MainWindow" << endl;
    // A newer window may have taken the pointer by now, and it must not lose it to the older one's
    // end.
    if (current == this)
        current = nullptr;
    CService::shutdownAll();
    logStream << "~MainWindow done" << endl;
}

void MainWindow::build()
{
    // The listeners are made first because the toolbar below and startLogin() after build() hand
    // them on.
    loginListener = createListener(this, &MainWindow::onLogin);
    stateListener = createListener(this, &MainWindow::onConnectionState);
    activityListener = createListener(this, &MainWindow::onActivity);
    buttonListener = createListener(this, &MainWindow::onButton);
    safeModeListener = createListener(this, &MainWindow::onSafeModeReply);
    undoListener = createListener(this, &MainWindow::onUndoReply);
    redoListener = createListener(this, &MainWindow::onRedoReply);
    notificationListener = createListener(this, &MainWindow::onNotification);
    quitListener = createListener(this, &MainWindow::onQuitAnswer);
    endListener = createListener(this, &MainWindow::onEndBox);
    titleListener = createListener(this, &MainWindow::updateTitle);
    clockTimerListener = createListener(this, &MainWindow::onClockTimer);
    uptimeTimerListener = createListener(this, &MainWindow::onUptimeTimer);
    noticeListener = createListener(this, &MainWindow::onConfigurationNotice);
    noteListener = createListener(this, &MainWindow::onSystemNote);
    noticeAnswerListener = createListener(this, &MainWindow::onNoticeAnswer);
    removeConfigurationListener = createListener(this, &MainWindow::onRemoveConfiguration);
    showScriptListener = createListener(this, &MainWindow::onShowScript);
    shownTimerListener = createListener(this, &MainWindow::onShownTimer);

    buttons = createToolbar(false);
    buttons->addButton(BUTTON_UNDO, text("Undo"), nullptr, text("Undo"));
    buttons->addButton(BUTTON_REDO, text("Redo"), nullptr, text("Redo"));
    buttons->addButton(BUTTON_SAFE_MODE, text("Safe Mode"), nullptr, text("Safe Mode"));
    buttons->setToggle(BUTTON_SAFE_MODE);
    const unsigned int ids[] = {BUTTON_UNDO, BUTTON_REDO, BUTTON_SAFE_MODE};
    for (unsigned int id : ids)
        buttons->setListener(id, buttonListener);
    box = createStaticBox(string(), 24);
    meter = createMeter();

    ISurroundedPane* sessionRow = createSurroundedPane(4, 0);
    sessionRow->setLeft(createLabel(text("Session:"), false));
    sessionRow->setCenter(box);
    row = createSurroundedPane(8, 0);
    row->setInsets(Insets(2, 2, 2, 2));
    row->setLeft(buttons);
    row->setCenter(sessionRow);
    row->setRight(meter);
    // Two panes are nested: the row holds the buttons, the session box and the meter side by side,
    // and top puts the dashboard under that row. layout() then treats top as one strip above the
    // launcher and the workspace.
    top = createSurroundedPane(0, 0);
    top->setCenter(row);
    // The applets' strip under the session row.
    dashboard = createDashboard();
    top->setBottom(dashboard);
    add(top);

    launcher = createLauncher();
    add(launcher);
    workspace = createMDIWorkspace();
    add(workspace);
    host = new WorkspaceHost(this, workspace);

    addToLauncher(new MenuEntry(text("New Terminal"), nullptr, new NewTerminal()), 1000);
    addToLauncher(new MenuEntry(text("New Zorvel"), getIcon(28), new NewInstance()), 1000);
    addToLauncher(new MenuEntry(text("Exit"), getIcon(10), new ExitSession()), 1000);

    buildMenus();
    vector<ACCEL> keys;
    // Each zoom command has two keys, on the main keyboard and on the number pad. They arrive as
    // WM_COMMAND with the same ids as the menu items, so onCommand() serves both.
    const ACCEL entries[] = {
        {FCONTROL | FVIRTKEY, VK_OEM_PLUS, CMD_ZOOM_IN},
        {FCONTROL | FVIRTKEY, VK_ADD, CMD_ZOOM_IN},
        {FCONTROL | FVIRTKEY, VK_OEM_MINUS, CMD_ZOOM_OUT},
        {FCONTROL | FVIRTKEY, VK_SUBTRACT, CMD_ZOOM_OUT},
    };
    for (const ACCEL& a : entries)
        keys.push_back(a);
    createAccelerators(keys);
    updateSession();
    addGlobalListener(notificationListener);
    // Before the window manager restores the stored windows.
    registerTerminalProvider();
}

void MainWindow::loadSessionSettings()
{
    // Before the window exists, so that the placement stored with the
    // session places it at its creation; nothing is saved before the login.
    if (!session.empty())
        loadSettings(session + ".sxf");
}

void MainWindow::buildMenus()
{
    sessionItems = createPopupMenu();
    settingsItems = createPopupMenu();
    fill(sessionItems, SESSION_ITEMS);
    fill(settingsItems, SETTINGS_ITEMS);
    settingsItems->checkItem(CMD_HIDE_PASSWORDS, hidePasswordsOn);
    // The Dashboard menu is not added here: its items depend on the slots that the device's
    // objects have, which watchDevice() learns after the login.
    bar = createMenu();
    bar->addSubmenu(0, text("Session"), sessionItems);
    bar->addSubmenu(0, text("Settings"), settingsItems);
    updateZoomItems();
}

void MainWindow::realize(IWindow*)
{
    // The class is registered once per process. If that fails the flag stays false, and the next
    // window tries again.
    static bool registered = false;
    if (!registered) {
        registered = createWindowClass(string(CLASS_NAME), CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                                       reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), programIcon(), 0, 0);
    }
    if (!createWindow(nullptr, string(CLASS_NAME), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                      WS_EX_APPWINDOW | WS_EX_WINDOWEDGE, nullptr, false))
        return;
    if (bar)
        SetMenu(getHandle(), bar->getHandle());
    // The panes are laid out in the real client area (the menu's row taken)
    // before they are created, so that they are created in place.
    layout();
}

void MainWindow::start()
{
    logStream << "MainWindow::start" << endl;
    if (IConnection* c = getConnection()) {
        c->addListener(stateListener);
        c->setActivityListener(activityListener);
    }
}

void MainWindow::startLogin() { getLogin()->login(login, password, loginListener); }

void MainWindow::onLogin(IEvent* event)
{
    // Keeps the window alive until this handler returns, whatever the calls below set off.
    Reference<MainWindow> self(this);
    if (!static_cast<IConnectEvent*>(event)->succeeded()) {
        // CLOSING makes onConnectionState() ignore the link's end while the box is up, so the
        // window is ended once, by endListener when the box is answered.
        if (run != CLOSING) {
            run = CLOSING;
            showMessageBox(text("Quendrix Zorvel Error"), text("Wrong username or password"), endListener);
        }
        return;
    }
    // Set before setHidePasswords(), which reads it to decide whether the menu item is enabled,
    // and before the settings are loaded, since restoreState() ignores the stored switch for a
    // user without this right.
    mayShowPasswords = (getLogin()->permissions() & PERMISSION_SEE_PASSWORDS) != 0;
    if (!mayShowPasswords) {
        setHidePasswords(true);
        settingsItems->enableItem(CMD_HIDE_PASSWORDS, false);
    }
    // The containers offer what the user's rights allow.
    setLoginPolicy(getLogin()->permissions());
    watchDevice();
    // Set before the settings are loaded: the restore can end in restoreFinished(), and both
    // afterRestore() and offerPasswordChange() do nothing unless the session is running.
    run = RUNNING;
    logStream << "loading all settings" << endl;
    loadAllSettings(Point(static_cast<int>(launch.getU32(PARAM_WINDOW_LEFT, 0)),
                          static_cast<int>(launch.getU32(PARAM_WINDOW_TOP, 0))));
    // Shown now. A timer's message comes after the window's paint messages,
    // so the held drop targets are registered once it is on the screen.
    if (holdsDropTargets)
        addTimer(0, shownTimerListener, nullptr, false);
    startServices();
}

void MainWindow::holdDropTargetsUntilShown()
{
    // The flag pairs one hold with one release. A second call holds nothing more, and of the timer
    // and destroyed() whichever comes first releases.
    if (holdsDropTargets)
        return;
    holdsDropTargets = true;
    holdDropTargets();
}

void MainWindow::onShownTimer(IEvent*) { releaseHeldDropTargets(); }

void MainWindow::releaseHeldDropTargets()
{
    if (!holdsDropTargets)
        return;
    holdsDropTargets = false;
    releaseDropTargets();
}

void MainWindow::watchDevice()
{
    // Drops what an earlier call set up, so that listeners and timers are not doubled.
    releaseDevice();
    resourceObject = heldDeviceObject(RESOURCE_PATH);
    identityObject = heldDeviceObject(IDENTITY_PATH);
    IObject* clock = heldDeviceObject(CLOCK_PATH);
    if (identityObject && identityObject->getOwner())
        identityObject->getOwner()->addListener(identityObject, titleListener);
    if (resourceObject && resourceObject->getOwner()) {
        resourceObject->getOwner()->addListener(resourceObject, titleListener);
        // Remembered apart from the object, because updateTitle() may stop hearing the resources
        // early while the object itself stays in use.
        titleHearsResource = true;
        resourceObject->getOwner()->refreshObject(resourceObject, 0);
    }
    clockTimer = new TrackerTimer(clockTimerListener);
    uptimeTimer = new TrackerTimer(uptimeTimerListener);
    // The view gets plain pointers to both timers. For that reason they are made before it, and
    // releaseDevice() deletes the view first and the timers after it.
    deviceView = new SessionDevice(clock, resourceObject, identityObject, clockTimer, uptimeTimer);
    setDeviceClock(deviceView);
    if (clock && clock->getOwner())
        clock->getOwner()->refreshObject(clock, 0);
    // The device tells of a changed clock (set by hand, by its time client)
    // with this command from [24].
    if (IHandler* handler = getGlobalHandler()) {
        nv::message subscribe;
        // The device puts this number into its notice as the command; onNotification() matches it
        // together with the sender 24.
        subscribe.setU32(nv::FIELD_U32 | SYS_NOTIFYCMD, CLOCK_NOTIFY);
        handler->sendCommand(CMD_SUBSCRIBE, CLOCK_PATH, subscribe);
    }
    // Registered before the settings are loaded, so that the saved applets
    // come back; once per window.
    if (dashboard && dashboard->registeredCount() == 0 && addDashboardFields(dashboard, clock, resourceObject) != 0) {
        dashboardItems = createPopupMenu();
        dashboard->listApplets(dashboardItems, true);
        bar->addSubmenu(0, text("Dashboard"), dashboardItems);
        // A hidden window's bar is drawn when it is shown; redrawing it now
        // would only change its frame once more (at the window's least
        // width the three menus keep to one row).
        if (isRealized() && isShown())
            DrawMenuBar(getHandle());
    }
    updateTitle();
}

void MainWindow::releaseDevice()
{
    // Also works when nothing is set up, as on the first login. The program-wide clock is cleared
    // before the view behind it is deleted, and the timers are stopped before that, so no tick is
    // left to come.
    if (deviceView) {
        setDeviceClock(nullptr);
        static_cast<TrackerTimer*>(clockTimer)->stop();
        static_cast<TrackerTimer*>(uptimeTimer)->stop();
        delete deviceView;
        deviceView = nullptr;
    }
    delete static_cast<TrackerTimer*>(clockTimer);
    delete static_cast<TrackerTimer*>(uptimeTimer);
    clockTimer = nullptr;
    uptimeTimer = nullptr;
    if (identityObject && identityObject->getOwner())
        identityObject->getOwner()->removeListener(identityObject, titleListener);
    // The title's listener is removed here only if updateTitle() has not done so already.
    if (titleHearsResource && resourceObject && resourceObject->getOwner())
        resourceObject->getOwner()->removeListener(resourceObject, titleListener);
    titleHearsResource = false;
    identityObject = nullptr;
    resourceObject = nullptr;
}

void MainWindow::onClockTimer(IEvent*)
{
    // The view is null once releaseDevice() has run, so a late tick does nothing.
    if (deviceView)
        deviceView->clockTick();
}

void MainWindow::onUptimeTimer(IEvent*)
{
    if (deviceView)
        deviceView->uptimeTick();
}

// Called directly after the device's objects are set up, and as a listener for each change of the
// identity or the resources. The parts are collected anew each time, so nothing from an older
// title is left in the new one.
void MainWindow::updateTitle(IEvent*)
{
    SessionTitleParts parts;
    parts.login = login;
    parts.address = address;
    if (launch.hasField(PARAM_VINEX_ROUTE)) {
        const nv::message route = launch.getMessage(PARAM_VINEX_ROUTE, nv::message());
        parts.vinexAgent = route.getString(PARAM_ADDRESS, string());
    }
    parts.daughter = daughter;
    if (deviceView)
        deviceView->titleParts(parts);
    // The title has all it needs of the resources once the board is known.
    if (deviceView && deviceView->boardKnown() && titleHearsResource && resourceObject->getOwner()) {
        resourceObject->getOwner()->removeListener(resourceObject, titleListener);
        titleHearsResource = false;
    }
    const string title = sessionTitle(parts);
    // Many updates change nothing that the title shows; the window's text is then left alone.
    if (title != getText())
        setText(title);
}

void MainWindow::afterRestore()
{
    // A session file opened later restores its windows again: the device's
    // notices and the offer come once per session.
    requestFocus();
    // The flag is set only in a running session, so a restore that ends outside it does not use up
    // the one chance to ask.
    if (restored || run != RUNNING)
        return;
    restored = true;
    IHandler* handler = getGlobalHandler();
    if (!handler)
        return;
    nv::message ask;
    // The configuration is asked for only if the login reported one. The note below is asked for
    // in either case, and its reply tells whether it is to be shown.
    if (getLogin()->hasDefaultConfiguration())
        handler->requestCommand(CMD_GET, CONFIGURATION_PATH, ask, noticeListener, REPLY_TIMEOUT_MS);
    nv::message note;
    handler->requestCommand(CMD_GET, NOTE_PATH, note, noteListener, REPLY_TIMEOUT_MS);
}

void MainWindow::onConfigurationNotice(IEvent* event)
{
    const nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
    // An error, or a reply that comes when the session is already ending, opens no box.
    if (isError(reply, nullptr, nullptr) || run != RUNNING)
        return;
    // Kept in the window, because the script is needed later, when the user presses its button.
    script = reply.getString(CONFIGURATION_SCRIPT, string());
    string notice = reply.getString(CONFIGURATION_TEXT, string());
    notice += "\r\nYou can click on \"Show Script\" to see the exact commands that are used to add and remove this "
              "default configuration.To remove this default configuration click on \"Remove Configuration\" or click "
              "on \"OK\" to continue. \r\n\r\nNOTE: If you are connected using the above IP and you remove it, you "
              "will be disconnected.\r\n";
    // This local box hides the field of the same name, which shows the session's name in the top
    // row.
    IBox* box = createBigMessageBox(text("Quendrix Default Configuration"), notice);
    box->addButton(removeConfigurationListener, text("Remove Configuration"));
    box->addButton(showScriptListener, text("Show Script..."));
    box->setListener(noticeAnswerListener);
    box->show();
}

void MainWindow::onNoticeAnswer(IEvent*)
{
    nv::message keep;
    if (IHandler* handler = getGlobalHandler())
        handler->sendCommand(CONFIGURATION_KEEP, CONFIGURATION_PATH, keep);
}

void MainWindow::onRemoveConfiguration(IEvent*)
{
    nv::message remove;
    if (IHandler* handler = getGlobalHandler())
        handler->sendCommand(CONFIGURATION_REMOVE, CONFIGURATION_PATH, remove);
}

void MainWindow::onShowScript(IEvent*) { showBigMessageBox(text("Quendrix Default Configuration Script"), script); }

void MainWindow::onSystemNote(IEvent* event)
{
    const nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
    // A reply without the NOTE_SHOWN field reads as false, so the note appears only when the
    // device asks for it.
    if (isError(reply, nullptr, nullptr) || run != RUNNING || !reply.getBool(NOTE_SHOWN, false))
        return;
    const string note = reply.getString(NOTE_TEXT, string());
    if (!note.empty())
        showBigMessageBox(text("System Note"), note);
}

void MainWindow::offerPasswordChange()
{
    if (run != RUNNING || !launch.getBool(OFFER_PASSWORD_CHANGE, false))
        return;
    ServiceEntry* service = getService("System", "Password");
    // The action is found by the service's names and its title. If one of these texts changes, the
    // offer ends in the log line below instead of a window.
    IWindowProducer* action = service ? service->findProducerByTitle("Change Now") : nullptr;
    if (!action) {
        logStream << "password change offered, but no service System/Password with \"Change Now\"" << endl;
        return;
    }
    openWindow(action, nullptr);
}

void MainWindow::startServices()
{
    logStream << "startServices" << endl;
    {
        // Services whose predicate holds now join the launcher: the column
        // is told once, not once per entry.
        LauncherBatch batch;
        CService::broadcastUpdate();
    }
    logStream << "startServices done" << endl;
    logStream << "session ready: " << figures.files << " files, " << figures.downloaded << " downloaded, "
              << figures.services << " services in " << (GetTickCount() - figures.connectTick) << " ms" << endl;
    // The same moment counted from this process's creation: a new process's
    // whole wait, its own start included, as a child's figure counts it.
    logStream << "ready " << millisecondsSinceProcessCreation() << " ms after process creation" << endl;
}

void MainWindow::onActivity(IEvent* event)
{
    if (meter)
        meter->setLevel(static_cast<IActivityEvent*>(event)->getLevel());
}

void MainWindow::onConnectionState(IEvent* event)
{
    Reference<MainWindow> self(this);
    // What counts is the step into 0, not the state itself: a repeated 0 and all other states end
    // here. A fall from 1 is the end of a working link and goes on below; a fall from any other
    // value means that the connection was not made.
    const uint32_t previous = connectionState;
    connectionState = static_cast<IConnectionEvent*>(event)->getState();
    if (connectionState != 0 || previous == 0)
        return;
    if (previous != 1) {
        char line[300];
        snprintf(line, sizeof line, "Could not connect to %s!", address.c_str());
        showMessageBox(text("Could not connect"), string(line), endListener);
        return;
    }
    // Another path already ends the window, such as the box about a refused login.
    if (run == CLOSING)
        return;
    // A copy, so that the marks of this end go to the next loader and launch itself stays as it
    // was.
    nv::message params = launch;
    // quit() sets QUITTING before it closes the link, so an end in that state was wanted; in any
    // other state the link was lost.
    const bool lost = run != QUITTING;
    if (lost) {
        // Saved before the window manager shuts down, because saveState() writes the windows that
        // are open at that moment.
        autosave();
        shutdownWindowManager();
        run = CLOSING;
        params.setBool(PARAM_SESSION_LOST, true);
    } else {
        logStream << "closing down" << endl;
    }
    if (lost || disconnectRequested) {
        // False for a lost link, true for the user's Disconnect. A plain Exit does not come in
        // here: it hands over nothing and goes straight to destroy().
        params.setBool(PARAM_NO_AUTOCONNECT, !lost);
        const Rect bounds = getBounds();
        params.setU32(PARAM_WINDOW_LEFT, static_cast<uint32_t>(bounds.left));
        params.setU32(PARAM_WINDOW_TOP, static_cast<uint32_t>(bounds.top));
        // Removed before the connection is released, so that its going is not reported to this
        // handler once more.
        if (IConnection* c = getConnection())
            c->removeListener(stateListener);
        // Transfers end with the link, before their handler goes.
        WindowTransferHost::connectionLost();
        destroyLooper();
        releaseConnection();
        handOverStep(params);
    }
    destroy();
}

void MainWindow::onEndBox(IEvent*)
{
    // The window may have been destroyed by another path while the box was up.
    if (!hasFlag(FLAG_DESTROYED))
        destroy();
}

void MainWindow::destroyed()
{
    logStream << "MainWindow::destroyed" << endl;
    unregisterFileDropTarget(this);
    // A window that ends soon after the login may still have this timer pending. It is removed,
    // and the drop targets it would have released are released next.
    removeTimer(shownTimerListener, nullptr);
    releaseHeldDropTargets();
    unregisterTerminalProvider();
    releaseSafeMode();
    releaseDevice();
    if (IConnection* c = getConnection())
        c->removeListener(stateListener);
    WindowTransferHost::connectionLost();
    destroyLooper();
    releaseConnection();
    getLogin()->reset();
    releaseLogin();
    // Takes back the policy that onLogin() set from the user's rights, since no session is logged
    // in any more.
    setLoginPolicy(ALL_RIGHTS);
    if (buttons)
        buttons->removeAllListeners();
    releaseIconSheets();
    unregisterPersistent(this, this);
    setMainWindow(nullptr);
    IWindow::destroyed();
    // The message loop ends after the messages already posted have been handled.
    PostQuitMessage(0);
}

void* MainWindow::cast(unsigned int id) { return IWindow::cast(id); }

void MainWindow::layout()
{
    // The top strip gets the full width and the height it asks for, the launcher the width it asks
    // for, and the workspace the rest. A client area of 800 x 600 with a strip 50 high and a
    // launcher 120 wide leaves the workspace from (120, 50) to (800, 600).
    const Rect client = IWindow::getClientAreaBounds();
    const int width = client.width();
    const Point bar = top ? top->computeSize(width, 0) : Point(0, 0);
    if (top)
        top->setBounds(nullptr, Rect(client.left, client.top, client.right, client.top + bar.y), 0);
    const int below = client.top + bar.y;
    int left = 0;
    if (launcher) {
        left = launcher->computeSize(0, client.bottom - below).x;
        if (left < 0)
            left = 0;
        launcher->setBounds(nullptr, Rect(client.left, below, client.left + left, client.bottom), 0);
    }
    if (workspace) {
        const int x = client.left + left;
        // In a window narrower than the launcher column the right edge is held at x, so the
        // workspace gets the width 0 and not a negative one.
        workspace->setBounds(nullptr, Rect(x, below, client.right > x ? client.right : x, client.bottom), 0);
    }
}

Point MainWindow::computeSize(int width, int height)
{
    if (!top)
        return Point(width, height);
    const Point bar = top->computeSize(0, 0);
    const Point column = launcher ? launcher->computeSize(0, 0) : Point(0, 0);
    Point space = workspace ? workspace->computeSize(0, 0) : Point(0, 0);
    // An empty workspace asks for nothing: the first window still opens
    // large enough for tool windows and a full launcher column.
    const int minimumWidth = getEMSize(60.0f);
    const int minimumHeight = getEMSize(36.0f);
    if (space.x < minimumWidth)
        space.x = minimumWidth;
    if (space.y < minimumHeight)
        space.y = minimumHeight;
    // The launcher and the workspace stand side by side under the strip. With a strip of 500 x 50,
    // a column of 120 x 400 and a space of 720 x 432 the result is 840 wide, since 120 + 720 is
    // more than 500, and 50 + 432 = 482 high.
    const int wide = column.x + space.x > bar.x ? column.x + space.x : bar.x;
    const int high = bar.y + (column.y > space.y ? column.y : space.y);
    // A caller that gives both sizes gets them back unchanged. Otherwise the wanted client area is
    // enlarged by the frame.
    if (width > 0 && height > 0)
        return Point(width, height);
    return clientAreaToFrame(Point(wide, high));
}

bool MainWindow::onMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (msg) {
    case WM_ACTIVATE:
        // A wParam of 0 means that the window is being deactivated, and the focus is then left
        // alone.
        if (wParam != 0 && workspace)
            workspace->requestFocus();
        return false;
    case WM_GETDLGCODE: {
        const MSG* key = reinterpret_cast<const MSG*>(lParam);
        // Claims Escape and F4, so that the dialog key handling passes them on instead of using
        // them itself. The message can also come without a key, with lParam null.
        if (key && key->message == WM_KEYDOWN && (key->wParam == VK_ESCAPE || key->wParam == VK_F4)) {
            *result = DLGC_WANTALLKEYS;
            return true;
        }
        return false;
    }
    case WM_COMMAND:
        // For a control lParam is its handle. Menu choices have 0 in the high word and
        // accelerators 1; anything else is not a command of this window.
        if (lParam != 0 || HIWORD(wParam) > 1)
            return false;
        onCommand(LOWORD(wParam));
        *result = 0;
        return true;
    case WM_CLOSE:
        close();
        *result = 0;
        return true;
    default: break;
    }
    extern UINT upgradeMessage;
    // An exchange with another window: 0 with that window's handle in lParam is answered with 1,
    // and 2 asks this window to close. The close is posted as WM_CLOSE, so it takes the user's way
    // through close() with its Safe Mode question. While upgradeMessage is 0 nothing is compared.
    if (upgradeMessage != 0 && msg == upgradeMessage) {
        if (wParam == 0 && lParam != 0)
            SendNotifyMessageA(reinterpret_cast<HWND>(lParam), upgradeMessage, 1, 0);
        else if (wParam == 2)
            PostMessageA(getHandle(), WM_CLOSE, 0, 0);
        *result = 0;
        return true;
    }
    return false;
}

void MainWindow::onCommand(unsigned int id)
{
    switch (id) {
    case CMD_NEW:
        session = string();
        updateSession();
        resetSettings();
        break;
    case CMD_OPEN: openSession(); break;
    case CMD_SAVE:
        if (session.empty())
            saveSessionAs();
        else
            saveSettings(session + ".sxf");
        break;
    case CMD_SAVE_AS: saveSessionAs(); break;
    case CMD_AUTOSAVE:
        noSave = !noSave;
        updateSession();
        break;
    case CMD_CLOSE_ALL: closeAllWindows(); break;
    case CMD_DISCONNECT:
        // Set before close(), because quit() or onConnectionState() reads it to hand the session
        // over instead of ending the program.
        disconnectRequested = true;
        close();
        break;
    case CMD_EXIT: close(); break;
    case CMD_INLINE_COMMENTS: {
        // The flag changes before the event is fired, so a listener that asks inlineCommentsFlag()
        // finds the new value.
        inlineCommentsOn = !inlineCommentsOn;
        settingsItems->checkItem(CMD_INLINE_COMMENTS, inlineCommentsOn);
        Reference<IEvent> e(new IEvent());
        inlineCommentsEvents->fire(e);
        break;
    }
    case CMD_HIDE_PASSWORDS:
        // Hiding passwords is open to each user; showing them again needs the right.
        if (mayShowPasswords || !hidePasswordsOn)
            setHidePasswords(!hidePasswordsOn);
        break;
    case CMD_ZOOM_IN: zoom(1); break;
    case CMD_ZOOM_OUT: zoom(-1); break;
    default:
        // Dashboard items are numbered from DASHBOARD_FIRST_ID on, so the id 10004 stands for
        // applet 2.
        if (id >= DASHBOARD_FIRST_ID && dashboard)
            dashboard->showApplet(id - DASHBOARD_FIRST_ID);
        break;
    }
}

bool MainWindow::askSessionFile(const char* title, unsigned long flags, string& chosen)
{
    char name[MAX_PATH] = {0};
    if (!session.empty()) {
        const string current = session + ".sxf";
        // Offers the current session's file as the start name. lstrcpynA cuts a name that is too
        // long and still ends it with a zero.
        lstrcpynA(name, current.c_str(), MAX_PATH);
    }
    const string folder = sessionDialogFolder(session, appFolder());
    OPENFILENAMEA record;
    ZeroMemory(&record, sizeof record);
    record.lStructSize = sizeof record;
    record.hwndOwner = getHandle();
    // The filter is a list of text pairs that must end with two zeros: the one written here and
    // the one that the literal adds.
    record.lpstrFilter = "Zorvel Session\0*.SXF\0";
    record.nFilterIndex = 1;
    record.lpstrFile = name;
    record.nMaxFile = MAX_PATH;
    record.lpstrInitialDir = folder.c_str();
    record.lpstrTitle = title;
    record.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | flags;
    record.lpstrDefExt = "SXF";
    // Only the save dialog passes OFN_OVERWRITEPROMPT, so this flag also tells runFileDialog()
    // which of the two dialogs to run.
    if (!runFileDialog(record, (flags & OFN_OVERWRITEPROMPT) != 0))
        return false;
    name[MAX_PATH - 1] = '\0';
    chosen = sessionNameFromPath(string(name));
    return true;
}

void MainWindow::openSession()
{
    string chosen;
    if (!askSessionFile("Open Session", OFN_FILEMUSTEXIST, chosen)) {
        logStream << "GetOpenFileName failed" << endl;
        return;
    }
    // Nothing is closed until a file has been chosen, so a cancelled dialog leaves the open
    // windows as they were.
    closeAllWindows();
    session = chosen;
    // The name goes into launch as well, because a hand-over passes a copy of launch to the next
    // loader.
    launch.setString(PARAM_SESSION, chosen);
    loadSettings(session + ".sxf");
    // The window is already up, so its part of the loaded settings is applied by hand: the stored
    // windows, the two switches and, if none is shown, the applets.
    if (IMessage* message = getSettings(0, nullptr, SETTINGS_READ_LEVEL))
        restoreState(message);
    updateSession();
}

void MainWindow::saveSessionAs()
{
    string chosen;
    if (!askSessionFile("Save Session As", OFN_OVERWRITEPROMPT, chosen)) {
        logStream << "GetSaveFileName failed" << endl;
        return;
    }
    session = chosen;
    launch.setString(PARAM_SESSION, chosen);
    saveSettings(session + ".sxf");
    updateSession();
}

void MainWindow::setHidePasswords(bool on)
{
    // The field is set before the event is fired, since listeners read it back through the switch.
    // The event also comes when the value is the same as before, so a listener must bear a
    // repeated one.
    hidePasswordsOn = on;
    if (settingsItems) {
        // The check mark enables the item again: it stays off for a user who
        // may not see passwords.
        settingsItems->checkItem(CMD_HIDE_PASSWORDS, on);
        settingsItems->enableItem(CMD_HIDE_PASSWORDS, mayShowPasswords);
    }
    Reference<IEvent> e(new IEvent());
    hidePasswordsEvents->fire(e);
}

void MainWindow::updateSession()
{
    if (box)
        box->setText(sessionBoxText(session));
    const AutosaveItemState item = autosaveItemState(session, noSave);
    if (sessionItems) {
        // The check first: the menu's check mark enables the item again.
        sessionItems->checkItem(CMD_AUTOSAVE, item.checked);
        sessionItems->enableItem(CMD_AUTOSAVE, item.enabled);
    }
}

void MainWindow::zoom(int steps)
{
    const unsigned int now = getDPI();
    // Asks dpiStep() for the step that belongs to one unit more or less than the present value. An
    // answer equal to the present value means that there is no further step in that direction, and
    // nothing is laid out again.
    const unsigned int next = static_cast<unsigned int>(dpiStep(static_cast<int>(now) + steps));
    if (next == now)
        return;
    setDPI(next, rescaleDPI(now, -getZoomSteps()));
    doDpiChange();
    relayout();
}

void MainWindow::dpiChanged() { updateZoomItems(); }

void MainWindow::updateZoomItems()
{
    if (!settingsItems)
        return;
    const int now = static_cast<int>(getDPI());
    // The same question as in zoom(), so an item is disabled when its command has no step left to
    // take. dpiChanged() asks again after each change.
    settingsItems->enableItem(CMD_ZOOM_IN, dpiStep(now + 1) > now);
    settingsItems->enableItem(CMD_ZOOM_OUT, dpiStep(now - 1) < now);
}

void MainWindow::onButton(IEvent* event)
{
    nv::message request;
    switch (static_cast<ToolbarEvent*>(event)->getButtonId()) {
    case BUTTON_UNDO:
        getGlobalHandler()->requestCommand(CMD_UNDO, SAFE_MODE_PATH, request, undoListener, REPLY_TIMEOUT_MS);
        break;
    case BUTTON_REDO:
        getGlobalHandler()->requestCommand(CMD_REDO, SAFE_MODE_PATH, request, redoListener, REPLY_TIMEOUT_MS);
        break;
    case BUTTON_SAFE_MODE:
        // The toggle has already changed when the click is reported: checked means that Safe Mode
        // is to be taken, unchecked that it is to be given back.
        if (buttons->isChecked(BUTTON_SAFE_MODE))
            getGlobalHandler()->requestCommand(CMD_SAFE_MODE, SAFE_MODE_PATH, request, safeModeListener,
                                               REPLY_TIMEOUT_MS);
        else
            releaseSafeMode();
        break;
    default: break;
    }
}

void MainWindow::onSafeModeReply(IEvent* event)
{
    const nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
    if (isError(reply, nullptr, nullptr)) {
        // The button went down before the device had answered, so a refusal must bring it up
        // again.
        buttons->setChecked(BUTTON_SAFE_MODE, false);
        showError(text("Could not enable Safe Mode"), reply);
        return;
    }
    // The id names this hold on Safe Mode and must be sent back to release it. A reply without one
    // reads as SAFE_MODE_OFF, and there is nothing to give back.
    const uint32_t id = reply.getU32(nv::FIELD_U32 | STD_ID, SAFE_MODE_OFF);
    if (!buttons->isChecked(BUTTON_SAFE_MODE)) {
        // Released while the device was taking it: give it back at once, so
        // that the device holds no Safe Mode the user has let go.
        if (id != SAFE_MODE_OFF) {
            nv::message release;
            release.setU32(nv::FIELD_U32 | STD_ID, id);
            getGlobalHandler()->sendCommand(CMD_SAFE_MODE_RELEASE, SAFE_MODE_PATH, release);
        }
        return;
    }
    // From here on close() asks before it quits, and releaseSafeMode() has an id to send.
    safeMode = id;
}

void MainWindow::releaseSafeMode()
{
    if (safeMode == SAFE_MODE_OFF)
        return;
    nv::message release;
    release.setU32(nv::FIELD_U32 | STD_ID, safeMode);
    // Cleared before the command is sent, so that a notice caused by this release is not taken in
    // onNotification() for a release by another process.
    safeMode = SAFE_MODE_OFF;
    getGlobalHandler()->sendCommand(CMD_SAFE_MODE_RELEASE, SAFE_MODE_PATH, release);
}

void MainWindow::onUndoReply(IEvent* event)
{
    const nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
    if (isError(reply, nullptr, nullptr))
        showError(text("Could not Undo"), reply);
}

void MainWindow::onRedoReply(IEvent* event)
{
    const nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
    if (isError(reply, nullptr, nullptr))
        showError(text("Could not Redo"), reply);
}

void MainWindow::onNotification(IEvent* event)
{
    const nv::message msg = static_cast<IMessageEvent*>(event)->getMessage();
    const vector<uint32_t> from = msg.getU32Array(nv::FIELD_U32_ARRAY | SYS_FROM);
    // The notices handled here come from a path of one number, 17 or 24. A longer one such as [24,
    // 0] is ignored.
    if (from.size() != 1)
        return;
    const uint32_t command = msg.getU32(nv::FIELD_U32 | SYS_CMD, 0);
    if (from[0] == 17 && safeMode != SAFE_MODE_OFF &&
        (command == CMD_SAFE_MODE_NOTIFY || command == CMD_SAFE_MODE_RELEASE)) {
        safeMode = SAFE_MODE_OFF;
        buttons->setChecked(BUTTON_SAFE_MODE, false);
        showMessageBox(text("Info"), text("Safe Mode released by other process"), nullptr);
    } else if (from[0] == 24 && command == CLOCK_NOTIFY) {
        if (deviceView)
            deviceView->clockChanged();
    }
}

void MainWindow::close()
{
    if (run == QUITTING)
        return;
    // The question is not waited for: close() returns, the session stays usable behind the box,
    // and onQuitAnswer() goes on. The run field is still unchanged, so a No needs no way back from
    // QUITTING.
    if (safeMode != SAFE_MODE_OFF) {
        showQuestionBox(text("Zorvel"), text("You are in Safe Mode.  Quitting will unroll changes. Quit?"),
                        quitListener);
        return;
    }
    quit();
}

void MainWindow::onQuitAnswer(IEvent* event)
{
    if (static_cast<AnswerEvent*>(event)->getValue()) {
        quit();
        return;
    }
    // A No also takes back a Disconnect. Otherwise a later Exit would be handled as a Disconnect
    // and hand the session over.
    disconnectRequested = false;
}

void MainWindow::quit()
{
    if (run == QUITTING)
        return;
    // Remembered because the next line changes run. autosave() refuses only STARTING and could no
    // longer see it, so a window whose login never succeeded would save its settings.
    const bool started = run == RUNNING;
    run = QUITTING;
    if (started)
        autosave();
    shutdownWindowManager();
    IConnection* c = getConnection();
    if (c && c->isOpen()) {
        // The window is not destroyed here. The link reports its end to onConnectionState(), which
        // finds QUITTING, hands over if Disconnect was chosen and then destroys the window.
        c->close(false, string());
        return;
    }
    // No connection to wait for: the end is now.
    if (!hasFlag(FLAG_DESTROYED)) {
        if (disconnectRequested) {
            nv::message params = launch;
            params.setBool(PARAM_NO_AUTOCONNECT, true);
            handOverStep(params);
        }
        destroy();
    }
}

void MainWindow::autosave()
{
    if (!noSave && run != STARTING)
        saveSettings(string());
}

void MainWindow::restoreState(IMessage* message)
{
    initWindowManager(host, message);
    const string* hidden = message->get(string("hpwd"));
    // A stored switch counts only as a single character, where zero is off and anything else on.
    // If it is missing or has another length, the present state stays.
    if (hidden && hidden->length() == 1 && mayShowPasswords)
        setHidePasswords((*hidden)[0] != 0);
    const string* inline_ = message->get(string("inlc"));
    // onCommand() toggles the switch, so it is called only when the stored value differs. Stored
    // on with the comments already on does nothing; a call would turn them off.
    if (inline_ && inline_->length() == 1 && ((*inline_)[0] != 0) != inlineCommentsOn)
        onCommand(CMD_INLINE_COMMENTS);
    // The applets are registered by now (watchDevice): the saved ones come
    // back in their order.
    if (dashboard && dashboard->shownCount() == 0)
        dashboard->restoreState(message);
}

void MainWindow::saveState(IMessage* message, unsigned int level)
{
    logStream << "MainWindow::saveSettings" << endl;
    saveOpenWindows(message);
    // The value is one character long even when it is zero. restoreState() relies on that length
    // to tell a stored off from a missing value.
    message->set(string("hpwd"), string(1, hidePasswordsOn ? '\1' : '\0'));
    message->set(string("inlc"), string(1, inlineCommentsOn ? '\1' : '\0'));
    if (dashboard)
        dashboard->saveState(message, level);
}

MainWindow* startSessionWindow(const nv::message& params, const SessionFigures& figures)
{
    InitCommonControls();
    // A failure is only logged, and the window is still made.
    if (FAILED(OleInitialize(nullptr)))
        logStream << "OleInitialize FAILED" << endl;
    MainWindow* window = new MainWindow(params, figures);
    window->loadSessionSettings();
    window->build();
    // The login's answer (the device's capabilities) is on its way while
    // the window is made: it is heard once the message loop runs.
    window->startLogin();
    // Hidden, and created where its stored placement puts it: the placement
    // restored after the login shows it once, in place, with no move or
    // resize of a window already on the screen.
    window->setVisible(false);
    // The dashboard's and the window's own drop targets: the first
    // registration of the process starts OLE's remoting, which would
    // delay the window's first showing.
    window->holdDropTargetsUntilShown();
    const Point position(static_cast<int>(params.getU32(PARAM_WINDOW_LEFT, 0)),
                         static_cast<int>(params.getU32(PARAM_WINDOW_TOP, 0)));
    placeBeforeCreate(window, position);
    window->create(nullptr);
    // Must come before the message loop delivers the login's answer, because onLogin() loads the
    // settings of the windows registered by then. destroyed() takes the registration back.
    registerPersistent(window, window);
    setMainWindow(window);
    registerFileDropTarget(window);
    setUpLantern();
    // The switch is a static object, so the pointer stays valid after the window has gone; it then
    // answers that passwords are hidden.
    setHidePasswordsSwitch(&hidePasswordsSwitch);
    InlineCommentsProvider comments = {inlineCommentsFlag, inlineCommentsNotifier};
    setInlineCommentsProvider(comments);
    {
        LauncherBatch batch;
        CService::broadcastStart();
    }
    // A first login to an address: centred now, with the services' entries
    // in the launcher, while the login's answer is on its way.
    centreUnplaced(window, position);
    // Comes last, so that changes of the connection and its activity are heard only when the
    // window, its meter and the services are in place.
    window->start();
    return window;
}
