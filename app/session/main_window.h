#pragma once
// The session window: the top bar (Undo, Redo and Safe Mode, the session
// name, the meter), the launcher at the left, the workspace of tool windows,
// the "Session" and "Settings" menus. It runs the start of the session after
// the login, keeps the display switches and decides what follows the end of
// the connection: the quit, or a new loader process.
#include "foundation/event.h"
#include "foundation/message.h"
#include "foundation/string.h"
#include "kwt/menu/menu.h"
#include "kwt/model/event_source.h"
#include "kwt/menu/toolbar.h"
#include "kwt/panes/surrounded_pane.h"
#include "kwt/persist/persistent.h"
#include "kwt/widget/meter.h"
#include "kwt/widget/static_box.h"
#include "kwt/window/iwindow.h"
#include "kwt/winmgr/workspace.h"

class Dashboard;
class IObject;

class MDIWorkspace;
class LauncherWindow;
class SessionDevice;
class ITrackerTimer;

// What the session start knew when it opened the window: the counts of the
// settled line and the tick of the connect.
struct SessionFigures {
    uint32_t files = 0;
    uint32_t downloaded = 0;
    uint32_t services = 0;
    uint32_t connectTick = 0;
};

// Starts a new process that takes the parameters (a loader after a lost
// session or a Disconnect). The program's own hands over through the pipe;
// tests record. Answers the previous one.
typedef bool (*HandOverStep)(const nv::message& params);
HandOverStep setSessionHandOver(HandOverStep step);

class MainWindow : public IWindow, public IPersistent {
public:
    enum Command {
        CMD_OPEN = 100,
        CMD_SAVE = 101,
        CMD_SAVE_AS = 102,
        CMD_SEPARATOR_1 = 103,
        CMD_AUTOSAVE = 104,
        CMD_INLINE_COMMENTS = 105,
        CMD_HIDE_PASSWORDS = 106,
        CMD_SEPARATOR_2 = 107,
        CMD_ZOOM_IN = 108,
        CMD_ZOOM_OUT = 109,
        CMD_SEPARATOR_3 = 110,
        CMD_EXIT = 111,
        CMD_DISCONNECT = 112,
        CMD_NEW = 113,
        CMD_SEPARATOR_4 = 114,
        CMD_CLOSE_ALL = 115,
    };
    enum Button { BUTTON_UNDO = 1, BUTTON_REDO = 2, BUTTON_SAFE_MODE = 4 };
    enum RunState { STARTING = 0, RUNNING = 1, CLOSING = 2, QUITTING = 3 };
    enum : uint32_t { SAFE_MODE_OFF = 0xFFFFFFFFu };
    enum : uint32_t { PERMISSION_SEE_PASSWORDS = 0x4000 };

    MainWindow(const nv::message& params, const SessionFigures& figures);
    ~MainWindow() override;

    // The session file's settings (none without a session), read before
    // the window is built.
    void loadSessionSettings();
    // Builds the panes and menus; the window is created hidden after it.
    void build();
    // Asks the login for its result (heard by onLogin).
    void startLogin();
    // Hears the connection's state and activity.
    void start();
    // Drop targets registered from here on wait until the window has been
    // shown and painted (or until it goes, when it is never shown).
    void holdDropTargetsUntilShown();

    // IWindow.
    void realize(IWindow* parent) override;
    void destroyed() override;
    void* cast(unsigned int id) override;
    bool onMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool isTopWindow() override { return true; }
    void layout() override;
    Point computeSize(int width, int height) override;
    void dpiChanged() override;

    // IPersistent.
    void restoreState(IMessage* message) override;
    void saveState(IMessage* message, unsigned int level) override;

    // The window manager's host: the workspace's area and window.
    IWorkspace* workspaceHost() { return host; }
    MDIWorkspace* workspaceWindow() { return workspace; }
    LauncherWindow* launcherColumn() { return launcher; }

    void onCommand(unsigned int id);
    // Once the saved windows are open: the device's notices (the default
    // configuration, the system note), then the password offer.
    void afterRestore();
    void offerPasswordChange();
    // The default configuration's script as the device's notice gave it.
    const string& configurationScript() const { return script; }
    // The login's result (a connect event); tests that play the device
    // deliver it themselves.
    void onLogin(IEvent* event);
    // The connection's state events; tests without a link deliver them.
    void onConnectionState(IEvent* event);

    bool hidePasswords() const { return hidePasswordsOn; }
    bool inlineComments() const { return inlineCommentsOn; }
    EventSource* hidePasswordsNotifier() { return hidePasswordsEvents; }
    EventSource* inlineCommentsNotifier() { return inlineCommentsEvents; }

    // What tests read back.
    IMenu* menuBar() { return bar; }
    IMenu* sessionMenu() { return sessionItems; }
    IMenu* settingsMenu() { return settingsItems; }
    IToolbar* toolbar() { return buttons; }
    StaticBox* sessionBox() { return box; }
    const string& sessionName() const { return session; }
    uint32_t runState() const { return run; }
    uint32_t safeModeId() const { return safeMode; }
    bool noAutosave() const { return noSave; }
    // The device's clock, uptime and identity; null before the login's
    // success. Tests tick its trackers themselves.
    SessionDevice* device() { return deviceView; }
    Dashboard* dashboardRow() { return dashboard; }

private:
    void buildMenus();
    void onActivity(IEvent* event);
    void onButton(IEvent* event);
    void onSafeModeReply(IEvent* event);
    void onUndoReply(IEvent* event);
    void onRedoReply(IEvent* event);
    void onNotification(IEvent* event);
    void onQuitAnswer(IEvent* event);
    void onConfigurationNotice(IEvent* event);
    void onSystemNote(IEvent* event);
    void onNoticeAnswer(IEvent* event);
    void onRemoveConfiguration(IEvent* event);
    void onShowScript(IEvent* event);
    void onEndBox(IEvent* event);
    void startServices();
    void watchDevice();
    void releaseDevice();
    void updateTitle(IEvent* event = nullptr);
    void onClockTimer(IEvent* event);
    void onUptimeTimer(IEvent* event);
    void onShownTimer(IEvent* event);
    void releaseHeldDropTargets();
    bool askSessionFile(const char* title, unsigned long flags, string& chosen);
    void openSession();
    void saveSessionAs();
    void updateSession();
    void setHidePasswords(bool on);
    void zoom(int steps);
    void updateZoomItems();
    void releaseSafeMode();
    void close();
    void quit();
    void autosave();

    Reference<ISurroundedPane> top;
    Reference<ISurroundedPane> row;
    Reference<IToolbar> buttons;
    Reference<StaticBox> box;
    Reference<Meter> meter;
    Reference<LauncherWindow> launcher;
    Reference<MDIWorkspace> workspace;
    Reference<IWorkspace> host;
    Reference<IMenu> bar, sessionItems, settingsItems, dashboardItems;
    Reference<Dashboard> dashboard;
    Reference<EventSource> hidePasswordsEvents, inlineCommentsEvents;
    Reference<EventListener> loginListener, stateListener, activityListener, buttonListener, safeModeListener,
        undoListener, redoListener, notificationListener, quitListener, endListener, titleListener, clockTimerListener,
        noticeListener, noteListener, noticeAnswerListener, removeConfigurationListener, showScriptListener,
        uptimeTimerListener, shownTimerListener;
    Reference<IBase> newInstanceEntry, exitEntry;

    nv::message launch;
    SessionFigures figures;
    string address, login, password;
    string session;
    string script;
    bool secure;
    bool noSave;
    bool inlineCommentsOn;
    bool hidePasswordsOn;
    bool disconnectRequested;
    bool mayShowPasswords;
    uint32_t connectionState;
    uint32_t run;
    uint32_t safeMode;
    SessionDevice* deviceView;
    ITrackerTimer* clockTimer;
    ITrackerTimer* uptimeTimer;
    Reference<IObject> resourceObject, identityObject;
    bool titleHearsResource;
    bool restored;
    bool holdsDropTargets;
};

// The one session window of the process, null when there is none.
MainWindow* getSessionWindow();

// Opens the session window for the parameters and starts it.
MainWindow* startSessionWindow(const nv::message& params, const SessionFigures& figures);
