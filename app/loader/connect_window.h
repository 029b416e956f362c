#pragma once
// The loader: the window in which a user picks a device and its login, with
// the options, the saved and discovered addresses, the File and Tools menus
// and the loader's own saved state.
#include "api/connection/ihandler.h"
#include "foundation/message.h"
#include "foundation/timer_handle.h"
#include "kwt/app/application.h"
#include "kwt/app/default_button.h"
#include "kwt/box/box.h"
#include "kwt/menu/menu.h"
#include "kwt/menu/toolbar.h"
#include "kwt/panes/deck_pane.h"
#include "kwt/panes/field_pane.h"
#include "kwt/panes/surrounded_pane.h"
#include "kwt/persist/persistent.h"
#include "kwt/status_bar/status_bar.h"
#include "kwt/tabs/tab_pane.h"
#include "kwt/widget/check_box.h"
#include "kwt/widget/icombo_box.h"
#include "kwt/widget/text_edit.h"
#include "kwt/window/iwindow.h"

class ComboFeed;
class ConnectWindow;
class LoaderTable;
class MasterPasswordDialog;
class MasterPasswordPrompt;
class TablePane;

// The connect step after the form was taken. The loader's own does what is
// built so far; tests may install one that holds the connecting state.
typedef void (*ConnectStep)(ConnectWindow* loader);
ConnectStep setConnectStep(ConnectStep step);
// What "Cancel" stops besides the form going back to idle: the program's
// road drops its connection; the loader's own has nothing to stop.
ConnectStep setCancelStep(ConnectStep step);
// A loader started for a lost session: the program's road shows the lost
// session; the loader's own can only say so.
ConnectStep setLostStep(ConnectStep step);
// What the loader's going away stops: the program's road drops its
// connection and timers and reports to no window any more, so that no late
// event of the login reaches a destroyed form; the loader's own has nothing
// to stop.
ConnectStep setClosedStep(ConnectStep step);
// "Connect To Vinex" (the form's parameters are the agent's) and
// "Disconnect From Vinex".
ConnectStep setAgentStep(ConnectStep step);
ConnectStep setAgentEndStep(ConnectStep step);
// Starts a loader of its own for the launch parameters ("Connect To All"
// hands every further selected address to one); the program installs the
// child process's start, the loader's own only logs.
typedef bool (*ChildHandOver)(const nv::message& params);
ChildHandOver setChildHandOver(ChildHandOver handOver);
// The installed child start.
bool handOverToOwnLoader(const nv::message& params);

class ConnectWindow : public IWindow, public IPersistent, public IMessageHook, public IDefaultButton {
public:
    // Menu items and buttons, by id.
    enum Command {
        CMD_NEW = 1000,
        CMD_OPEN = 1001,
        CMD_SAVE_AS = 1002,
        CMD_FILE_SEPARATOR = 1003,
        CMD_EXIT = 1004,
        CMD_ADVANCED = 1005,
        CMD_LEGACY = 1006,
        CMD_ZOOM_IN = 1007,
        CMD_ZOOM_OUT = 1008,
        CMD_SEPARATOR_1 = 1009,
        CMD_SEPARATOR_2 = 1010,
        CMD_IMPORT = 1011,
        CMD_EXPORT = 1012,
        CMD_EXPORT_NO_PASSWORDS = 1013,
        CMD_SEPARATOR_3 = 1014,
        CMD_MOVE_SESSIONS = 1015,
        CMD_CLEAR_CACHE = 1016,
        CMD_SEPARATOR_4 = 1017,
        CMD_CHECK_UPDATES = 1018,
        CMD_SEPARATOR_5 = 1019,
        CMD_CREDITS = 1020,
    };
    enum Button {
        BUTTON_ADD_SET = 0,
        BUTTON_CONNECT_VINEX = 2,
        BUTTON_DISCONNECT_VINEX = 3,
        BUTTON_CONNECT = 5,
        BUTTON_CONNECT_ALL = 6,
        BUTTON_RECONNECT = 7,
        BUTTON_UPGRADE = 8,
        BUTTON_CANCEL = 9,
        BUTTON_BROWSE = 20,
        BUTTON_MASTER_PASSWORD = 21,
        BUTTON_REFRESH_VINEX = 22,
    };
    enum { AUTOCONNECT_DELAY_MS = 100 };

    ConnectWindow();
    ~ConnectWindow() override;

    // Builds the panes, the tables, the menus, the accelerators and installs
    // the pre-translate hook; the window itself is created hidden after it.
    void build();
    // Applies the launch parameters; may schedule the automatic connect.
    void start(const nv::message& params);

    // The connect road.
    void onConnect();
    void reportError(const string& text);
    void showConnecting();
    void showIdle();
    void collectParams();
    const nv::message& params() const { return launchParams; }
    // "Connect To Vinex" and "Disconnect From Vinex".
    void onConnectToAgent();
    void onDisconnectFromAgent();
    // The session with a Vinex agent is held (the agent's launch
    // parameters) or let go (empty); given again when a device reached
    // through the agent is left, the agent's list starts anew. While one is
    // held the saved state is the agent's, not the form's, which then names
    // a device behind it.
    void showAgent(const nv::message& agent);
    bool isAgentConnected() const { return vinexConnected; }

    // The saved addresses: the list file open in the store, the sessions
    // folder its session names come from, and "Add/Set".
    void openDefaultAddressList();
    void openAddressList(const string& path, const string& password);
    void setSessionsFolder(const string& folder);
    void onAddSet();
    // The first saved address (in id order) whose "Address" is exactly the
    // text; -1 when there is none.
    int64_t findManagedAddress(const string& text);
    // The launch parameters of the saved address of that id; false when
    // the id is unknown.
    bool paramsFromEntry(uint32_t id, nv::message& params);
    // Writes the path into the file "path" and opens the list.
    void setAddressList(const string& path, const string& password);
    // "Export..." (with passwords) and "Export Without Passwords...".
    void exportAddresses(bool withPasswords);
    // Names the folder in "sessionpath", then moves the session files into
    // it; false (nothing moved) when "sessionpath" could not be written.
    bool moveSessionsFolder(const string& folder);
    // "Browse..." beside "Session:": the session's file offered in the open
    // dialog, the chosen one's name taken into "Session:".
    void onBrowseSession();

    // IWindow.
    void realize(IWindow* parent) override;
    void destroyed() override;
    void showingWindow(bool shown) override;
    void* cast(unsigned int id) override;
    bool onMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool isTopWindow() override { return true; }
    void layout() override;
    Point computeSize(int width, int height) override;
    void dpiChanged() override;

    // IPersistent.
    void restoreState(IMessage* message) override;
    void saveState(IMessage* message, unsigned int level) override;

    // IMessageHook.
    bool preTranslate(MSG* msg) override;

    // IDefaultButton: whether the button row has a default, and Enter.
    bool isDefault() override;
    void press() override;

    void onCommand(unsigned int id);

    // What tests read back.
    ITextEdit* addressEdit() { return address; }
    ITextEdit* loginEdit() { return login; }
    ITextEdit* passwordEdit() { return password; }
    ITextEdit* noteEdit() { return note; }
    IComboBox* sessionCombo() { return session; }
    IComboBox* groupCombo() { return group; }
    IComboBox* vinexCombo() { return vinex; }
    CheckBox* keepPasswordBox() { return keepPassword; }
    CheckBox* autosaveBox() { return autosave; }
    CheckBox* openInNewWindowBox() { return openInNew; }
    CheckBox* autoReconnectBox() { return autoReconnect; }
    IToolbar* buttonRow() { return buttons; }
    IToolbar* browseBar() { return browse; }
    IToolbar* managedToolbar() { return managedBar; }
    IToolbar* vinexToolbar() { return vinexBar; }
    IStatusBar* statusBar() { return status; }
    IStatusBar* managedStatusBar() { return managedStatus; }
    ITabPane* tabPane() { return tabs; }
    IDeckPane* deckPane() { return deck; }
    IMenu* fileMenu() { return file; }
    IMenu* toolsMenu() { return tools; }
    IMenu* menuBar() { return bar; }
    IWindow* tablePane(int index);
    LoaderTable* managedTable() { return managed; }
    LoaderTable* neighboursTable() { return neighbourTable; }
    LoaderTable* vinexNeighboursTable() { return vinexTable; }
    // The texts the "Group:", "Session:" and "Vinex Agent:" boxes offer.
    const vector<string>& groupChoices();
    const vector<string>& sessionChoices();
    const vector<string>& agentChoices();
    bool isAdvancedMode() const { return advanced; }
    bool isLegacyMode() const { return legacy; }
    bool isBusy() const { return busy; }
    bool isConnecting() const { return connecting; }
    const string& sessionsFolderPath() const { return sessionsFolder; }
    bool autoConnectScheduled() const { return autoConnectTimer != NO_TIMER; }
    const string& addressListFile() const { return addressListPath; }
    bool isListLocked() const { return listLocked; }
    MasterPasswordDialog* masterPasswordDialog() { return passwordDialog; }
    MasterPasswordPrompt* masterPasswordPrompt() { return passwordPrompt; }
    // Which of the table (0), "Set Master Password" (1) and the prompt (2)
    // the managed pane shows.
    int managedCard() { return managedDeck ? managedDeck->getCurrent() : 0; }
    // Other instances that answered "who is running?" since the last ask.
    uint32_t instanceAnswers() const { return answers; }
    ITextEdit* upgradeTextEdit() { return upgradeText; }
    bool checkingForUpdates() const { return upgradeHandler.get() != nullptr; }
    // "Upgrade" is offered (a newer version exists and it was not pressed).
    bool upgradeOfferedNow() const { return upgradeOffered && !upgradeAsked; }

    // "Check For Updates": follow the upgrade checker on the deck's second
    // card; "Cancel" (stopUpdateCheck) ends it.
    void checkForUpdates();
    void stopUpdateCheck();
    // "Upgrade": ask who runs, after a second confirm (or start at once when
    // nobody answered), close the others, start the upgrade a second later.
    void askInstances();
    void startUpgrade();

private:
    // The instance message: another copy asks who runs (0), answers (1) or
    // asks every copy to close for an upgrade (2); from is its window.
    void onInstanceMessage(WPARAM request, HWND from);
    void onUpgradeNote(IEvent* event);
    void confirmUpgrade(IEvent* event);
    void onConfirmAnswer(IEvent* event);
    void onUpgradeStartTimer(IEvent* event);
    void onUpgradeReply(IEvent* event);
    void buildForm();
    void buildOptions();
    void buildButtons();
    void buildDeck();
    void buildMenus();
    IWindow* buildManagedPane();
    void onButton(IEvent* event);
    void onAutoConnect(IEvent* event);
    void onRelayout(IEvent* event);
    void onFocusChange(IEvent* event);
    void onListOpened(IEvent* event);
    // A managed row picked (or activated, which also connects), and the
    // managed selection's size (the button set).
    void onManagedPick(IEvent* event);
    void onManagedSelection(IEvent* event);
    // A neighbour row picked: its address (by the column picked) and its
    // identity into the form.
    void onNeighbourPick(IEvent* event);
    void onVinexNeighbourPick(IEvent* event);
    void startVinexDiscovery();
    // The saved state's form keys from the agent held.
    void saveAgentState(IMessage* message);
    void onVinexDiscoveryStarted(IEvent* event);
    void stopVinexDiscovery();
    // "Refresh" of the Vinex neighbours: the agent's discovery anew.
    void onVinexRefresh();
    void tellStoreAgent(const string& agentAddress);
    // "Connect To All": every selected saved address but the one in
    // "Connect To:" goes to a loader of its own.
    void handOverSelected();
    // The combo boxes follow the store's names and addresses; released
    // when the window goes, so that no note of the store reaches it.
    void followManagedLists();
    void releaseManaged();
    // The master password: "Set Master Password" and its result, the prompt
    // of a locked list, its result and the store's answer to it.
    void showMasterPasswordDialog();
    void onMasterPasswordSet(IEvent* event);
    void showPrompt();
    void closePrompt();
    void onPromptResult(IEvent* event);
    void onUnlocked(IEvent* event);
    void showTable();
    void onListFileCommand(unsigned int id);
    bool askListFile(bool save, const char* title, const char* filter, const char* extension, const char* defaultName,
                     DWORD flags, string& chosen);
    // A store command whose reply comes to onListCommandDone; savedAs names
    // the list that "Save As..." wrote (empty for other commands).
    void sendListCommand(uint32_t command, nv::message& m, const string& savedAs);
    void onListCommandDone(IEvent* event);
    void showListError(const string& text);
    // The store's notes on the list as a whole bring its error texts (the
    // first one shown in the managed status bar).
    void followStore();
    void onStoreNote(IEvent* event);
    void onStoreErrors(IEvent* event);
    void enableListItems();
    void updateDefaultButton();
    void updateButtonSet();
    void setFormBusy(bool busy);
    void setAdvancedMode(bool on);
    void setLegacyMode(bool on);
    void zoom(int steps);
    void updateZoomItems();
    void showCredits();
    void setUpSessionsFolder();
    // Moves the session files of one folder into another ("settings.cfg.sxf"
    // stays), logging each that could not be moved.
    static void moveSessionFiles(const string& from, const string& to, DWORD moveFlags);
    void onMoveSessionsFolder();
    bool formHasFocus();
    IWindow* visibleTable();

    Reference<ISurroundedPane> root;
    Reference<ISurroundedPane> top;
    Reference<IFieldPane> form;
    Reference<IWindow> options;
    Reference<IStatusBar> status;
    Reference<IDeckPane> deck;
    Reference<ITabPane> tabs;
    Reference<IWindow> tables[3];
    Reference<IToolbar> managedBar;
    Reference<IToolbar> vinexBar;
    Reference<IDeckPane> managedDeck;
    LoaderTable* managed;
    LoaderTable* neighbourTable;
    LoaderTable* vinexTable;
    ComboFeed* groupFeed;
    ComboFeed* sessionFeed;
    ComboFeed* agentFeed;
    Reference<MasterPasswordDialog> passwordDialog;
    Reference<MasterPasswordPrompt> passwordPrompt;
    Reference<IStatusBar> managedStatus;
    Reference<ITextEdit> upgradeText;
    Reference<ITextEdit> address, login, password, note;
    Reference<IComboBox> group, session, vinex;
    Reference<IToolbar> browse;
    Reference<IToolbar> buttons;
    Reference<CheckBox> keepPassword, autosave, openInNew, autoReconnect;
    Reference<IMenu> bar, file, tools;
    Reference<EventListener> buttonListener, timerListener, relayoutListener, focusListener;
    Reference<EventListener> listOpenedListener, listCommandListener, storeNoteListener, storeErrorsListener;
    Reference<EventListener> passwordSetListener, promptListener, unlockListener;
    Reference<EventListener> pickListener, managedSelectionListener, neighbourPickListener, vinexPickListener;
    Reference<EventListener> vinexStartedListener;
    // The agent's discovery run whose devices the Vinex table shows.
    uint32_t vinexDiscovery;
    // The launch parameters of the agent whose session is held.
    nv::message heldAgent;
    // One per store command awaiting its reply, in the order sent.
    vector<string> listCommandsDue;

    nv::message launchParams;
    vector<string> localFiles;
    string addressListPath;
    string listPassword;
    string sessionsFolder;
    // The tables' layouts, each in a settings message of its own: the
    // managed table's of the simple and of Advanced Mode, then the
    // neighbour tables'. NO_LAYOUT: none yet.
    enum { LAYOUT_SIMPLE, LAYOUT_ADVANCED, LAYOUT_NEIGHBORS, LAYOUT_VINEX, LAYOUT_COUNT };
    enum : unsigned int { NO_LAYOUT = 0xFFFFFFFFu };
    unsigned int layoutIds[LAYOUT_COUNT];
    const char* layoutKey(int layout) const;
    // The pane that shows a layout now; null for a layout not shown.
    TablePane* layoutPane(int layout);
    // Saves the shown table's layout into its message (made when missing).
    void saveTableLayout(int layout, unsigned int level);
    // Applies a layout's message, when it has one, to its shown table.
    void restoreTableLayout(int layout);
    // While the saved state is restored, the layouts wait for their ids.
    bool restoringState;
    bool advanced;
    bool legacy;
    bool severalSelected;
    bool vinexConnected;
    bool busy;
    bool connecting;
    bool listLocked;
    unsigned int listRepliesDue;
    unsigned int unlockRepliesDue;
    bool storeErrorsDue;
    bool built;
    unsigned int autoConnectTimer;
    uint32_t answers = 0;
    Reference<IHandler> upgradeHandler;
    Reference<EventListener> upgradeNoteListener, confirmListener, confirmAnswerListener, upgradeStartListener,
        upgradeReplyListener;
    Reference<IBox> confirmBox;
    unsigned int confirmTimer = NO_TIMER;
    unsigned int upgradeStartTimer = NO_TIMER;
    bool upgradeReplyDue = false;
    bool upgradeOffered = false;
    bool upgradeAsked = false;
};
