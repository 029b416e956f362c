/*
 * Builds the connect window and routes its events: a form with option boxes on top, a deck of
 * address tables below, a menu and accelerators. The connection work is not done here but in
 * replaceable functions such as `connectStep` and `closedStep`, which other code installs through
 * the setters. `build` makes the listeners and child panes first, `realize` creates the native
 * window, and `destroyed` unhooks everything while the children still exist. Listeners, window
 * messages and Enter lead to the same few handlers, and flags such as `severalSelected` and
 * `vinexConnected` decide which buttons show. Requests sent to the global handler are counted, so
 * that closing can cancel each open one.
 */
#include "app/loader/connect_window.h"
#include "app/start/program_start.h"
#include "api/connection/ilooper.h"
#include "app/addressbook/address_book_store.h"
#include "app/loader/loader_table.h"
#include "app/loader/master_password_dialog.h"
#include "app/loader/master_password_prompt.h"
#include "app/start/launch_params.h"
#include "app/start/program_icon.h"
#include "app/start/program_title.h"
#include "foundation/stream.h"
#include "kwt/gdi/dpi.h"
#include "kwt/persist/settings_save.h"
#include "kwt/persist/settings_store.h"
#include "kwt/table/itable.h"
#include "kwt/timer/timer_manager.h"
#include "kwt/widget/label.h"
#include "kwt/window/window_class.h"
#include "kwt/model/static_enum.h"
#include "kwt/widget/combo_box.h"

namespace {

// `realize` registers the class and creates the window under this one name; the two uses must
// agree or the window cannot be created.
const char* const CLASS_NAME = "quendrix_connect";

void placeholderConnect(ConnectWindow* loader)
{
    loader->reportError(string("connecting to a device is not built yet"));
}

// The step pointers are called without a null check. That holds because each starts with a default
// function and its setter swaps null for that default.
ConnectStep connectStep = placeholderConnect;

void nothingToStop(ConnectWindow*) {}

ConnectStep cancelStep = nothingToStop;
ConnectStep closedStep = nothingToStop;

void lostNotShown(ConnectWindow*) { logStream << "ERROR: a lost session cannot be shown yet" << endl; }

ConnectStep lostStep = lostNotShown;

bool childNotStarted(const nv::message& params)
{
    logStream << "ERROR: no loader of its own for " << params.getString(PARAM_ADDRESS, string()) << endl;
    return false;
}

ChildHandOver childHandOver = childNotStarted;

// What "Session:" offers until the session names list its saved sessions.
const char* SESSION_CHOICES[] = {"<own>", "<none>", nullptr};
// The group names and the saved addresses hold nothing yet.
const char* NO_CHOICES[] = {nullptr};

// `createEnum` is given no count, so a list of choices must end with nullptr, as both arrays above
// do. An array with nothing but nullptr gives an empty list.
IComboBox* makeCombo(const char** choices)
{
    Reference<IEnum> values(createEnum(choices));
    IComboBox* combo = createComboBox(values, true);
    combo->setMinChars(24);
    return combo;
}

// Makes an edit for the form, `columns` wide; with `password` set it shows '*' for each typed
// character.
ITextEdit* makeEdit(bool password, unsigned int columns)
{
    ITextEdit* edit = createTextEdit(false, true, false);
    edit->setColumns(columns);
    if (password)
        edit->setPasswordChar('*');
    return edit;
}

} // namespace

// Installs the step and hands back the one it replaces, so a caller can put that back later. Null
// restores the built-in default. The other setters below work the same way.
ConnectStep setConnectStep(ConnectStep step)
{
    ConnectStep previous = connectStep;
    connectStep = step ? step : placeholderConnect;
    return previous;
}

// This step runs first when the Cancel button is pressed, before the update check stops and the
// window goes back to its idle look.
ConnectStep setCancelStep(ConnectStep step)
{
    ConnectStep previous = cancelStep;
    cancelStep = step ? step : nothingToStop;
    return previous;
}

ConnectStep setLostStep(ConnectStep step)
{
    ConnectStep previous = lostStep;
    lostStep = step ? step : lostNotShown;
    return previous;
}

// This step runs at the start of `destroyed`, while the window's children still exist; whoever
// installs it must drop its use of the window there.
ConnectStep setClosedStep(ConnectStep step)
{
    ConnectStep previous = closedStep;
    closedStep = step ? step : nothingToStop;
    return previous;
}

ChildHandOver setChildHandOver(ChildHandOver handOver)
{
    ChildHandOver previous = childHandOver;
    childHandOver = handOver ? handOver : childNotStarted;
    return previous;
}

// Passes on the answer of the installed function; with none installed the answer is false, and the
// caller must treat the parameters as not taken over.
bool handOverToOwnLoader(const nv::message& params) { return childHandOver(params); }

// Only plain state is set here. The child panes come with `build`, so methods that can run
// earlier, such as `layout` and `computeSize`, test their pointers first.
ConnectWindow::ConnectWindow()
    : managed(nullptr), neighbourTable(nullptr), vinexTable(nullptr), groupFeed(nullptr), sessionFeed(nullptr),
      agentFeed(nullptr), advanced(false), legacy(false), severalSelected(false), vinexConnected(false), busy(false),
      connecting(false), listLocked(false), listRepliesDue(0), unlockRepliesDue(0), storeErrorsDue(false), built(false),
      autoConnectTimer(NO_TIMER)
{
    restoringState = false;
    vinexDiscovery = 0xFFFFFFFFu;
    // No layout is known yet, so each slot gets the marker value instead of an id that could be
    // taken for a real one.
    for (int k = 0; k < LAYOUT_COUNT; ++k)
        layoutIds[k] = NO_LAYOUT;
    setText(programTitle());
}

// Lets go of the children and then of the listeners. A timer that `destroyed` has already removed
// is not removed again, because its id was set back to NO_TIMER there.
ConnectWindow::~ConnectWindow()
{
    logStream << "~ConnectWindow" << endl;
    releaseManaged();
    if (autoConnectTimer != NO_TIMER)
        removeTimerByID(autoConnectTimer);
    removeTimer(relayoutListener, nullptr);
    // The children go before the listeners that point back here.
    address = login = password = note = upgradeText = nullptr;
    group = session = vinex = nullptr;
    keepPassword = autosave = openInNew = autoReconnect = nullptr;
    browse = buttons = managedBar = vinexBar = nullptr;
    passwordDialog = nullptr;
    passwordPrompt = nullptr;
    managedDeck = nullptr;
    for (Reference<IWindow>& t : tables)
        t = nullptr;
    status = managedStatus = nullptr;
    form = nullptr;
    options = nullptr;
    tabs = nullptr;
    deck = nullptr;
    top = root = nullptr;
    bar = file = tools = nullptr;
    buttonListener = timerListener = relayoutListener = focusListener = nullptr;
    listOpenedListener = nullptr;
    listCommandListener = storeNoteListener = storeErrorsListener = nullptr;
    passwordSetListener = promptListener = unlockListener = nullptr;
    pickListener = managedSelectionListener = neighbourPickListener = vinexPickListener = nullptr;
    vinexStartedListener = nullptr;
    logStream << "~ConnectWindow done" << endl;
}

// Must run before the window is used. The listeners are made first because the build methods below
// hand them to the widgets; a widget built earlier would be given a null listener.
void ConnectWindow::build()
{
    buttonListener = createListener(this, &ConnectWindow::onButton);
    timerListener = createListener(this, &ConnectWindow::onAutoConnect);
    relayoutListener = createListener(this, &ConnectWindow::onRelayout);
    focusListener = createListener(this, &ConnectWindow::onFocusChange);
    upgradeNoteListener = createListener(this, &ConnectWindow::onUpgradeNote);
    confirmListener = createListener(this, &ConnectWindow::confirmUpgrade);
    confirmAnswerListener = createListener(this, &ConnectWindow::onConfirmAnswer);
    upgradeStartListener = createListener(this, &ConnectWindow::onUpgradeStartTimer);
    upgradeReplyListener = createListener(this, &ConnectWindow::onUpgradeReply);
    listOpenedListener = createListener(this, &ConnectWindow::onListOpened);
    listCommandListener = createListener(this, &ConnectWindow::onListCommandDone);
    storeNoteListener = createListener(this, &ConnectWindow::onStoreNote);
    storeErrorsListener = createListener(this, &ConnectWindow::onStoreErrors);
    passwordSetListener = createListener(this, &ConnectWindow::onMasterPasswordSet);
    promptListener = createListener(this, &ConnectWindow::onPromptResult);
    unlockListener = createListener(this, &ConnectWindow::onUnlocked);
    pickListener = createListener(this, &ConnectWindow::onManagedPick);
    managedSelectionListener = createListener(this, &ConnectWindow::onManagedSelection);
    neighbourPickListener = createListener(this, &ConnectWindow::onNeighbourPick);
    vinexPickListener = createListener(this, &ConnectWindow::onVinexNeighbourPick);
    vinexStartedListener = createListener(this, &ConnectWindow::onVinexDiscoveryStarted);

    buildForm();
    buildOptions();
    buildDeck();
    followManagedLists();
    status = createStatusBar();
    status->addField(1);

    // Two nested panes: the inner one has the form in the centre, the options to the right and the
    // status bar below. The outer one puts that block on top and leaves the centre to the deck.
    top = createSurroundedPane(8, 4);
    top->setTop(createLabel(string(""), false));
    top->setCenter(form);
    top->setRight(options);
    top->setBottom(status);

    root = createSurroundedPane(0, 4);
    root->setTop(top);
    root->setCenter(deck);
    add(root);

    buildMenus();
    vector<ACCEL> keys;
    // Each zoom command has two keys, since the plus and minus of the main keyboard and of the
    // number pad have different virtual key codes.
    const ACCEL entries[] = {
        {FCONTROL | FVIRTKEY, VK_OEM_PLUS, CMD_ZOOM_IN},
        {FCONTROL | FVIRTKEY, VK_ADD, CMD_ZOOM_IN},
        {FCONTROL | FVIRTKEY, VK_OEM_MINUS, CMD_ZOOM_OUT},
        {FCONTROL | FVIRTKEY, VK_SUBTRACT, CMD_ZOOM_OUT},
    };
    for (const ACCEL& a : entries)
        keys.push_back(a);
    createAccelerators(keys);
    // `destroyed` takes this hook back with `clearMessageHook`; the two calls belong together.
    setMessageHook(this);
    // From here on `destroyed` saves the settings and releases their store. A window that never
    // got this far does neither, so half-built state is not written.
    built = true;
}

void ConnectWindow::buildForm()
{
    form = createFieldPane(false);
    const int inset = getEMSize(0.6f);
    form->setInsets(Insets(inset, inset, inset, inset));
    address = makeEdit(false, 24);
    login = makeEdit(false, 24);
    password = makeEdit(true, 24);
    note = makeEdit(false, 24);
    session = makeCombo(SESSION_CHOICES);
    // The text is the first entry of SESSION_CHOICES, so the box starts on a choice that its own
    // list offers.
    session->setText(string("<own>"));
    group = makeCombo(NO_CHOICES);
    vinex = makeCombo(NO_CHOICES);
    browse = createToolbar(false);
    browse->addButton(BUTTON_BROWSE, string("Browse..."), nullptr, string());
    browse->setListener(BUTTON_BROWSE, buttonListener);

    form->insertRowAfter(createLabel(string("Connect To:"), false), address, nullptr, nullptr);
    form->insertRowAfter(createLabel(string("Login:"), false), login, nullptr, nullptr);
    form->insertRowAfter(createLabel(string("Password:"), false), password, nullptr, nullptr);
    form->insertRowAfter(createLabel(string("Session:"), false), session, browse, nullptr);
    form->insertRowAfter(createLabel(string("Note:"), false), note, nullptr, nullptr);
    form->insertRowAfter(createLabel(string("Group:"), false), group, nullptr, nullptr);
    form->insertFullRowAfter(createLabel(string(""), false), nullptr);
    form->insertRowAfter(createLabel(string("Vinex Agent:"), false), vinex, nullptr, nullptr);
    // The toolbar must exist before it becomes a form row, and before the listeners below are
    // added, as their handler works on `buttons`.
    buildButtons();
    form->insertFullRowAfter(buttons, nullptr);

    // The form starts with just address, login and password to fill in. The hidden fields exist
    // all the same, so code may read or set them without a check.
    session->setVisible(false);
    browse->setVisible(false);
    note->setVisible(false);
    group->setVisible(false);
    vinex->setVisible(false);

    ITextEdit* edits[] = {address, login, password, note};
    for (ITextEdit* e : edits) {
        // Typing, gaining focus and losing focus share one listener, because its handler works out
        // the default button afresh each time. `destroyed` removes the same three, so a listener
        // added here needs its counterpart there.
        e->addChangeListener(focusListener);
        e->addFocusListener(focusListener);
        e->addBlurListener(focusListener);
    }
    IComboBox* combos[] = {group, session, vinex};
    for (IComboBox* c : combos) {
        c->addFocusListener(focusListener);
        c->addBlurListener(focusListener);
        // A combo box may have no editor of its own, hence the test; `destroyed` repeats it when
        // it takes the listener off.
        if (ITextEdit* editor = c->getEditor())
            editor->addChangeListener(focusListener);
    }
}

void ConnectWindow::buildOptions()
{
    keepPassword = new CheckBox(string("Keep Password"), nullptr);
    keepPassword->setChecked(true);
    autosave = new CheckBox(string("Autosave Session"), nullptr);
    autosave->setChecked(true);
    openInNew = new CheckBox(string("Open In New Window"), nullptr);
    autoReconnect = new CheckBox(string("Auto Reconnect"), nullptr);
    autoReconnect->setChecked(true);
    // A form of full rows, so that a hidden box leaves no gap.
    IFieldPane* column = createFieldPane(false);
    column->setInsets(Insets(0, getEMSize(0.6f), getEMSize(0.6f), 0));
    CheckBox* boxes[] = {keepPassword, autosave, openInNew, autoReconnect};
    for (CheckBox* box : boxes)
        column->insertFullRowAfter(box, nullptr);
    options = column;
    // The box is hidden but stays checked, so reading it still answers true.
    autosave->setVisible(false);
}

void ConnectWindow::buildButtons()
{
    buttons = createToolbar(false);
    buttons->addButton(BUTTON_ADD_SET, string("Add/Set"), nullptr, string());
    buttons->addSeparator(IToolbar::AUTOMATIC_ID);
    buttons->addTrailingButton(BUTTON_CONNECT, string("Connect"), nullptr, string());
    buttons->addTrailingButton(BUTTON_CONNECT_VINEX, string("Connect To Vinex"), nullptr, string());
    buttons->addTrailingButton(BUTTON_DISCONNECT_VINEX, string("Disconnect From Vinex"), nullptr, string());
    buttons->addTrailingButton(BUTTON_CONNECT_ALL, string("Connect To All"), nullptr, string());
    buttons->addTrailingButton(BUTTON_RECONNECT, string("Reconnect"), nullptr, string());
    buttons->addTrailingButton(BUTTON_UPGRADE, string("Upgrade"), nullptr, string());
    buttons->addTrailingButton(BUTTON_CANCEL, string("Cancel"), nullptr, string());
    // These buttons belong to states that do not hold at the start. `updateButtonSet` later shows
    // or hides two of them, "Connect To All" and "Disconnect From Vinex".
    const unsigned int hidden[] = {BUTTON_DISCONNECT_VINEX, BUTTON_CONNECT_ALL, BUTTON_RECONNECT, BUTTON_UPGRADE,
                                   BUTTON_CANCEL};
    for (unsigned int id : hidden)
        buttons->setButtonVisible(id, false);
    // The road offers "Reconnect" itself, with its own listener.
    buttons->setButtonEnabled(BUTTON_RECONNECT, false);
    buttons->setListener(BUTTON_CONNECT_VINEX, buttonListener);
    buttons->setListener(BUTTON_DISCONNECT_VINEX, buttonListener);
    buttons->setListener(BUTTON_ADD_SET, buttonListener);
    buttons->setListener(BUTTON_CONNECT, buttonListener);
    buttons->setListener(BUTTON_CONNECT_ALL, buttonListener);
    buttons->setListener(BUTTON_CANCEL, buttonListener);
    buttons->setListener(BUTTON_UPGRADE, buttonListener);
}

// Sets the members `managed`, `managedDeck` and `tables[0]` on the way, and returns the pane for
// the caller to hold in a Reference.
IWindow* ConnectWindow::buildManagedPane()
{
    managedBar = createToolbar(false);
    managedBar->addButton(BUTTON_MASTER_PASSWORD, string("Set Master Password"), nullptr, string());
    managedBar->setListener(BUTTON_MASTER_PASSWORD, buttonListener);
    managedStatus = createStatusBar();
    managedStatus->addField(1);
    managedStatus->addField(2);
    managedStatus->addField(3);
    // The third field gets weight 12 and red text.
    managedStatus->setFieldWeight(3, 12);
    managedStatus->setFieldColor(3, Color(255, 0, 0));
    ISurroundedPane* pane = createSurroundedPane(0, 2);
    pane->setTop(managedBar);
    managed = LoaderTable::savedAddresses();
    ITable* table = managed->table();
    // Kept as an IWindow but always an ITable: `destroyed` casts the entries of `tables` back
    // without a check, so nothing else may be stored there.
    tables[0] = table;
    table->setActivateListener(pickListener, true);
    table->addSelectionListener(managedSelectionListener);
    // The two password panels lie over the table, hidden until asked for.
    passwordDialog = new MasterPasswordDialog(passwordSetListener);
    passwordPrompt = new MasterPasswordPrompt(promptListener);
    managedDeck = createDeckPane();
    // The order of these calls gives the card numbers: 0 is the table, 1 the dialog that sets the
    // password, 2 the prompt that asks for it. `isDefault` and `press` rely on 1 and 2.
    managedDeck->add(managed->window());
    managedDeck->add(static_cast<IWindow*>(passwordDialog->cast(MasterPasswordDialog::ROOT_PANE)));
    managedDeck->add(static_cast<IWindow*>(passwordPrompt->cast(MasterPasswordPrompt::ROOT_PANE)));
    managedDeck->show(0);
    pane->setCenter(managedDeck);
    pane->setBottom(managedStatus);
    return pane;
}

void ConnectWindow::buildDeck()
{
    tabs = createTabbedPane();
    // This local hides the member of the same name, which `buildManagedPane` has just set to the
    // LoaderTable. Below, `managed` means the pane.
    Reference<IWindow> managed(buildManagedPane());
    neighbourTable = LoaderTable::neighbours();
    ITable* found = neighbourTable->table();
    found->setActivateListener(neighbourPickListener, true);
    tables[1] = found;
    vinexTable = LoaderTable::vinexNeighbours();
    ITable* behindAgent = vinexTable->table();
    behindAgent->setActivateListener(vinexPickListener, true);
    tables[2] = behindAgent;
    vinexBar = createToolbar(false);
    vinexBar->addButton(BUTTON_REFRESH_VINEX, string("Refresh"), nullptr, string());
    vinexBar->setListener(BUTTON_REFRESH_VINEX, buttonListener);
    vinexTable->addToTopBar(vinexBar);
    // The last argument is the tab's number, used again by `setTabVisible` and `select`. It
    // matches the index in `tables`.
    tabs->addTab(string("Managed"), managed, 0);
    tabs->addTab(string("Neighbors"), neighbourTable->window(), 1);
    tabs->addTab(string("Vinex Neighbors"), vinexTable->window(), 2);
    // The third tab starts hidden, as no agent is connected yet; its table and toolbar are built
    // anyway, so `destroyed` can unhook them in any case.
    tabs->setTabVisible(2, false);
    tabs->select(0);
    upgradeText = createTextEdit(true, false, false);
    upgradeText->setEditable(false);
    deck = createDeckPane();
    // Card 0 holds the tabs and card 1 the read-only upgrade text; `show(0)` starts with the tabs.
    deck->add(tabs);
    deck->add(upgradeText);
    deck->show(0);
}

// An index outside 0 to 2 gives null instead of reading past the array: -1 and 3 both answer null.
IWindow* ConnectWindow::tablePane(int index) { return index >= 0 && index < 3 ? tables[index].get() : nullptr; }

void ConnectWindow::realize(IWindow*)
{
    // The window class belongs to the process, so one registration serves later windows too. If it
    // fails the flag stays false, and the next window tries again.
    static bool registered = false;
    if (!registered) {
        registered = createWindowClass(string(CLASS_NAME), CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                                       reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), programIcon(), 0, 0);
    }
    // The menu is attached only when the window was created and `buildMenus` left a menu bar,
    // since SetMenu needs both handles.
    if (createWindow(nullptr, string(CLASS_NAME), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                     WS_EX_APPWINDOW | WS_EX_WINDOWEDGE, nullptr, false) &&
        bar)
        SetMenu(getHandle(), bar->getHandle());
}

// Undoes `build` in a fixed order: the connection steps and timers go first, then the listeners,
// then the settings are saved, then pending replies are cancelled and the store is flushed. The
// base class comes last, after the window's own work is finished.
void ConnectWindow::destroyed()
{
    logStream << "ConnectWindow::destroyed" << endl;
    // Nothing is laid out or connected once the window is gone: the road
    // lets go of this window before any of its events can arrive.
    closedStep(this);
    stopUpdateCheck();
    removeTimer(relayoutListener, nullptr);
    if (autoConnectTimer != NO_TIMER) {
        removeTimerByID(autoConnectTimer);
        // Marks the timer as gone, so that the destructor does not remove the same id a second
        // time.
        autoConnectTimer = NO_TIMER;
    }
    ITextEdit* edits[] = {address, login, password, note};
    for (ITextEdit* e : edits) {
        e->removeChangeListener(focusListener);
        e->removeFocusListener(focusListener);
        e->removeBlurListener(focusListener);
    }
    IComboBox* combos[] = {group, session, vinex};
    for (IComboBox* c : combos) {
        c->removeFocusListener(focusListener);
        c->removeBlurListener(focusListener);
        if (ITextEdit* editor = c->getEditor())
            editor->removeChangeListener(focusListener);
    }
    buttons->removeAllListeners();
    browse->removeAllListeners();
    managedBar->removeAllListeners();
    vinexBar->removeAllListeners();
    // The first table has a selection listener besides the activate listener, so it is handled
    // apart; the loop below covers the other two.
    if (ITable* table = static_cast<ITable*>(tables[0].get())) {
        table->removeActivateListener();
        table->removeSelectionListener(managedSelectionListener);
    }
    for (int k = 1; k < 3; ++k)
        if (ITable* table = static_cast<ITable*>(tables[k].get()))
            table->removeActivateListener();
    stopVinexDiscovery();
    // The tables' layouts are saved with the rest, while the tables exist.
    if (built)
        saveSettings(string());
    releaseManaged();
    // One `cancel` is made per reply still due: with two unlock requests open the loop runs twice
    // and leaves the count at 0.
    for (; unlockRepliesDue > 0; --unlockRepliesDue)
        getGlobalHandler()->cancel(unlockListener);
    // No reply of the store reaches the window once it is gone; what waits
    // to be saved is saved now.
    for (; listRepliesDue > 0; --listRepliesDue)
        getGlobalHandler()->cancel(listOpenedListener);
    // The list holds one element for each command still unanswered, so it is emptied from the
    // front with one `cancel` per element.
    for (; !listCommandsDue.empty(); listCommandsDue.erase(listCommandsDue.begin()))
        getGlobalHandler()->cancel(listCommandListener);
    if (storeErrorsDue)
        getGlobalHandler()->cancel(storeErrorsListener);
    storeErrorsDue = false;
    {
        nv::message m;
        // The path names the store's service, and the unsubscribe call needs it together with the
        // listener.
        const uint32_t storePath[] = {0, AddressBookStore::SERVICE_ID, IHandler::NO_HANDLER};
        getGlobalHandler()->unsubscribe(storeNoteListener, storePath, m);
    }
    // There may be no store at all, in which case there is nothing to flush.
    if (AddressBookStore* store = getAddressBookStore())
        store->flush();
    if (built)
        releaseSettingsStore();
    clearMessageHook(this);
    unregisterPersistent(this, this);
    IWindow::destroyed();
}

// Puts the cursor into the address field whenever the window appears. The test covers a window
// shown before `build`.
void ConnectWindow::showingWindow(bool shown)
{
    if (shown && address)
        address->requestFocus();
}

// The result is a void pointer, so the conversion to IDefaultButton must happen here: that base
// can lie at another address than the window itself, and a caller could not correct it afterwards.
void* ConnectWindow::cast(unsigned int id)
{
    if (id == IDefaultButton::TYPE_ID)
        return static_cast<IDefaultButton*>(this);
    return IWindow::cast(id);
}

void ConnectWindow::layout()
{
    if (root)
        root->setBounds(nullptr, getClientAreaBounds(), 0);
}

Point ConnectWindow::computeSize(int width, int height)
{
    if (!root)
        return Point(width, height);
    // A frame size is turned into a client size; 0 and below ask for the
    // minimum or the preferred size and pass unchanged.
    const Point client = frameToClientArea(Point(width, height));
    // Width and height are treated apart. For (300, 0) the width becomes the client width of a 300
    // pixel frame, while 0 is passed on as it is; the answer is then turned back into a frame
    // size.
    const Point wanted = root->computeSize(width > 0 ? client.x : width, height > 0 ? client.y : height);
    return clientAreaToFrame(wanted);
}

// Answers true when the message is dealt with and `result` is filled in; false leaves it to the
// normal handling.
bool ConnectWindow::onMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (msg) {
    case WM_GETDLGCODE: {
        // For this message `lParam` points to the key message being asked about, or is null when
        // the question is a general one. Only pressing Escape or F4 is claimed here; other keys
        // keep their usual dialog meaning.
        const MSG* key = reinterpret_cast<const MSG*>(lParam);
        if (key && key->message == WM_KEYDOWN && (key->wParam == VK_ESCAPE || key->wParam == VK_F4)) {
            *result = DLGC_WANTALLKEYS;
            return true;
        }
        return false;
    }
    case WM_COMMAND:
        // Menu items (0) and accelerators (1); controls report to their listeners.
        if (lParam != 0 || HIWORD(wParam) > 1)
            return false;
        // The low word carries the command id; the high word has been used up by the test above.
        onCommand(LOWORD(wParam));
        *result = 0;
        return true;
    case WM_CLOSE:
        // The close button takes the same way as the menu's exit command, so both follow the same
        // rules for ending.
        onCommand(CMD_EXIT);
        *result = 0;
        return true;
    default:
        // 0 means that no message number has been set. Without that test a plain message 0 would
        // be taken for a request from another loader.
        if (upgradeMessage == 0 || msg != upgradeMessage)
            return false;
        onInstanceMessage(wParam, reinterpret_cast<HWND>(lParam));
        *result = 0;
        return true;
    }
}

// Handles the talk between running loaders: request 0 asks who is there, 1 is the answer to it, 2
// tells the others to end. `from` is the sender's window, or null if none was given.
void ConnectWindow::onInstanceMessage(WPARAM request, HWND from)
{
    // A loader hears its own broadcasts too: those it leaves alone.
    const bool other = from != nullptr && from != getHandle();
    switch (request) {
    case 0:
        // SendNotifyMessage does not wait for a window of another thread, so a loader that hangs
        // cannot block this one. The answer carries 0 as its sender.
        if (other)
            SendNotifyMessageA(from, upgradeMessage, 1, 0);
        break;
    // Answers come without a sender, so `other` is false for them and must not be tested here;
    // each one simply counts.
    case 1: ++answers; break;
    case 2:
        // An upgrade replaces the program: this copy ends without asking.
        if (other)
            onCommand(CMD_EXIT);
        break;
    default: break;
    }
}

// Tells whether Enter belongs to this window now. An open password panel claims it only while its
// edit has the focus; otherwise the toolbar's default button decides.
bool ConnectWindow::isDefault()
{
    switch (managedCard()) {
    case 1: return passwordDialog->editHasFocus();
    case 2: return passwordPrompt->editHasFocus();
    default: return buttons && buttons->hasDefaultButton();
    }
}

void ConnectWindow::press()
{
    // Enter in a password panel is its "OK".
    if (managedCard() == 1 && passwordDialog->editHasFocus()) {
        // Returning at once matters: going on would also start a connection with whatever the form
        // holds.
        passwordDialog->ok();
        return;
    }
    if (managedCard() == 2 && passwordPrompt->editHasFocus()) {
        passwordPrompt->ok();
        return;
    }
    // A table that takes Enter itself keeps it; the placeholders never do.
    onConnect();
}

void ConnectWindow::onFocusChange(IEvent*) { updateDefaultButton(); }

void ConnectWindow::onButton(IEvent* event)
{
    // The cast needs a ToolbarEvent, so `buttonListener` may be given to toolbars only, as the
    // build methods do.
    switch (static_cast<ToolbarEvent*>(event)->getButtonId()) {
    case BUTTON_CONNECT:
    case BUTTON_CONNECT_ALL: onConnect(); break;
    case BUTTON_ADD_SET: onAddSet(); break;
    case BUTTON_CONNECT_VINEX: onConnectToAgent(); break;
    case BUTTON_DISCONNECT_VINEX: onDisconnectFromAgent(); break;
    case BUTTON_REFRESH_VINEX: onVinexRefresh(); break;
    case BUTTON_BROWSE: onBrowseSession(); break;
    case BUTTON_MASTER_PASSWORD: showMasterPasswordDialog(); break;
    case BUTTON_CANCEL:
        logStream << "ConnectWindow::onCancel" << endl;
        // The installed step stops the connection work first; only then does `showIdle` reset the
        // window.
        cancelStep(this);
        stopUpdateCheck();
        showIdle();
        break;
    case BUTTON_UPGRADE: askInstances(); break;
    default: break;
    }
}

void ConnectWindow::onAutoConnect(IEvent*)
{
    // The timer has fired, so its id is forgotten before connecting; otherwise closing the window
    // would remove an id that is no longer its own.
    autoConnectTimer = NO_TIMER;
    onConnect();
}

void ConnectWindow::onRelayout(IEvent*)
{
    // A relayout that was asked for before the window went may still arrive afterwards, and must
    // then do nothing.
    if (!hasFlag(FLAG_DESTROYED))
        relayout();
}

bool ConnectWindow::formHasFocus()
{
    IWindow* focused = IWindow::getFocusWindow();
    IWindow* edits[] = {address, login, password, note};
    for (IWindow* e : edits) {
        // The test for null keeps "no focus at all" from matching an edit pointer that is itself
        // null.
        if (focused && focused == e)
            return true;
    }
    IComboBox* combos[] = {group, session, vinex};
    for (IComboBox* c : combos) {
        // In a combo box the focus can sit on an inner part such as its editor, so comparing the
        // box's own pointer would miss it.
        if (c->hasFocusInside())
            return true;
    }
    return false;
}

// Works from the present focus and selection alone and keeps no state, so it may be called at any
// time and as often as needed.
void ConnectWindow::updateDefaultButton()
{
    if (!buttons)
        return;
    // With the focus outside the form, for example in a table, neither connect button is the
    // default.
    if (!formHasFocus())
        buttons->setDefaultButton(IToolbar::AUTOMATIC_ID);
    else
        buttons->setDefaultButton(severalSelected ? BUTTON_CONNECT_ALL : BUTTON_CONNECT);
}

void ConnectWindow::updateButtonSet()
{
    if (severalSelected) {
        buttons->setButtonVisible(BUTTON_CONNECT, false);
        buttons->setButtonVisible(BUTTON_CONNECT_VINEX, false);
        buttons->setButtonVisible(BUTTON_CONNECT_ALL, true);
    } else {
        buttons->setButtonVisible(BUTTON_CONNECT, true);
        // Offered only while no agent is connected and the agent field is blank: with "" or only
        // spaces in it the button shows, with a name typed in it hides.
        buttons->setButtonVisible(BUTTON_CONNECT_VINEX, !vinexConnected && vinex->getTrimmedText().empty());
        buttons->setButtonVisible(BUTTON_DISCONNECT_VINEX, vinexConnected);
        buttons->setButtonVisible(BUTTON_CONNECT_ALL, false);
    }
    // Comes last because the default must follow the same `severalSelected` value that has just
    // chosen the visible button; otherwise Enter could point to a hidden one.
    updateDefaultButton();
}
