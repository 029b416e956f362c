// The loader's busy, connecting and idle states, the connect step and the
// launch parameters it applies and collects.
#include "app/start/app_folder.h"
#include "app/loader/connect_window.h"
#include "app/loader/file_dialogs.h"
#include "app/start/launch_params.h"
#include "app/loader/path_file.h"
#include "app/loader/session_file_path.h"
#include "app/loader/text_functions.h"
#include "foundation/stream.h"
#include "kwt/timer/timer_manager.h"

// Switches the form between idle and connecting, and carries values between its fields and
// launchParams. showConnecting and showIdle both build on setFormBusy and then choose the buttons.
// start fills the fields from the parameters, opens the list, and then runs the lost step, arms
// the auto-connect timer or leaves the form waiting. onConnect goes the other way: it collects the
// fields, adds the agent's route and runs the connect step, while a failure returns through
// reportError to the idle form.
void ConnectWindow::setFormBusy(bool on)
{
    // While this is set the table pick handlers return at once, so a click cannot overwrite the
    // fields of a running connect.
    busy = on;
    ITextEdit* edits[] = {address, login, password, note};
    for (ITextEdit* e : edits)
        e->setEditable(!on);
    IWindow* controls[] = {group, session, keepPassword, autosave, openInNew, autoReconnect};
    for (IWindow* c : controls)
        c->setEnabled(!on);
    browse->setButtonEnabled(BUTTON_BROWSE, !on);
    // A held agent keeps this box disabled even when idle, yet visible in simple mode too.
    vinex->setEnabled(!on && !vinexConnected);
    deck->setVisible(!on);
    buttons->setButtonVisible(BUTTON_ADD_SET, !on);
    enableListItems();
    const bool showVinex = advanced || vinexConnected;
    if (vinex->isVisible() != showVinex) {
        vinex->setVisible(showVinex);
        relayout();
    }
}

void ConnectWindow::showConnecting()
{
    connecting = true;
    setFormBusy(true);
    status->setFieldText(1, string());
    status->setFieldColor(1, Color(0, 0, 0));
    const unsigned int hidden[] = {BUTTON_CONNECT, BUTTON_CONNECT_VINEX, BUTTON_DISCONNECT_VINEX, BUTTON_CONNECT_ALL};
    for (unsigned int id : hidden)
        buttons->setButtonVisible(id, false);
    buttons->setButtonVisible(BUTTON_CANCEL, true);
    relayout();
}

void ConnectWindow::showIdle()
{
    connecting = false;
    // Tabs 1 and 2 exclude each other: vinexConnected decides which one is shown.
    tabs->setTabVisible(1, !vinexConnected);
    tabs->setTabVisible(2, vinexConnected);
    setFormBusy(false);
    status->setFieldText(1, string());
    status->setFieldColor(1, Color(0, 0, 0));
    const unsigned int hidden[] = {BUTTON_CANCEL, BUTTON_RECONNECT, BUTTON_UPGRADE};
    for (unsigned int id : hidden)
        buttons->setButtonVisible(id, false);
    // onManagedSelection skips this call while busy, so a selection changed in the meantime takes
    // effect on the buttons here.
    updateButtonSet();
    address->requestFocus();
    openInNew->setVisible(true);
    relayout();
}

void ConnectWindow::reportError(const string& text)
{
    logStream << "ERROR: " << text << endl;
    // Must come before the status lines, because showIdle clears the same field.
    showIdle();
    status->setFieldText(1, string("ERROR: ") + text);
    status->setFieldColor(1, Color(255, 0, 0));
}

void ConnectWindow::onConnect()
{
    logStream << "ConnectWindow::onConnect" << endl;
    // A loader started from these parameters opens the same list.
    if (!addressListPath.empty()) {
        launchParams.setString(PARAM_ADDRESS_LIST, addressListPath);
        launchParams.setString(PARAM_LIST_PASSWORD, listPassword);
    }
    // Runs after the list's path and password are stored, since each new loader gets a copy of
    // launchParams. With three rows selected and one of them in the address field, two are handed
    // over and this loader connects the third.
    if (severalSelected)
        handOverSelected();
    collectParams();
    // A device behind a saved Vinex agent is reached through that agent.
    launchParams.removeField(PARAM_VINEX_ROUTE);
    const string agent = vinex->getTrimmedText();
    if (!vinexConnected && !agent.empty()) {
        // The signed 64-bit result keeps -1, "not found", apart from every 32-bit id.
        const int64_t id = findManagedAddress(agent);
        nv::message agentParams;
        // Loaders already started by handOverSelected keep running when this one stops here.
        if (id < 0 || !paramsFromEntry(static_cast<uint32_t>(id), agentParams)) {
            reportError(string("Vinex Agent not found. Add it to Managed List"));
            return;
        }
        launchParams.setMessage(PARAM_VINEX_ROUTE, agentParams);
    }
    showConnecting();
    // The setter hands back the step it replaces, so the first call reads the step and the second
    // puts it back before it runs.
    ConnectStep step = setConnectStep(nullptr);
    setConnectStep(step);
    step(this);
}

void ConnectWindow::collectParams()
{
    launchParams.setString(PARAM_LOGIN, login->getTrimmedText());
    launchParams.setString(PARAM_PASSWORD, password->getText());
    launchParams.setString(PARAM_ADDRESS, address->getTrimmedText());
    launchParams.setBool(PARAM_SECURE, true);
    const string sessionText = session->getText();
    launchParams.setString(PARAM_SESSION_PATH, sessionFilePath(sessionsFolder, sessionText, address->getTrimmedText()));
    launchParams.setString(PARAM_SESSION, sessionText);
    // A hidden check box counts as "save": the flag is set only when the box is visible and
    // cleared.
    launchParams.setBool(PARAM_NO_SESSION_SAVE, autosave->isVisible() ? !autosave->isChecked() : false);
    launchParams.setBool(PARAM_AUTO_RECONNECT, autoReconnect->isChecked());
    launchParams.setBool(PARAM_KEEP_PASSWORD, keepPassword->isChecked());
    launchParams.setString(PARAM_NOTE, note->getText());
    launchParams.setString(PARAM_GROUP, group->getText());
    const Rect bounds = getBounds();
    // A negative edge wraps: -8 is stored as 4294967288, so a reader has to cast it back to a
    // signed value.
    launchParams.setU32(PARAM_WINDOW_LEFT, static_cast<uint32_t>(bounds.left));
    launchParams.setU32(PARAM_WINDOW_TOP, static_cast<uint32_t>(bounds.top));
    launchParams.setBool(PARAM_OPEN_IN_NEW_WINDOW, openInNew->isVisible() ? openInNew->isChecked() : false);
}

// A folder named in the path file is taken as it is, with nothing created or moved. Otherwise
// "sessions" under the application folder is used, and session files lying beside it are moved in.
void ConnectWindow::setUpSessionsFolder()
{
    const string fromFile = readPathFile(sessionPathFile());
    if (!fromFile.empty()) {
        sessionsFolder = fromFile;
        return;
    }
    const string folder = appFolder();
    if (folder.empty())
        return;
    sessionsFolder = folder + "\\sessions";
    // An existing directory is no failure, so the move below is tried again at each start without
    // a path file.
    if (!CreateDirectoryA(sessionsFolder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        logStream << "couldn't make directory " << sessionsFolder << endl;
        return;
    }
    // Session files of older versions lay beside the settings.
    moveSessionFiles(folder, sessionsFolder, 0);
}

void ConnectWindow::start(const nv::message& params)
{
    // Comes first because openDefaultAddressList reads the list and its password from
    // launchParams, not from params.
    launchParams = params;
    localFiles = params.getStringArray(PARAM_LOCAL_FILES);
    if (params.hasField(PARAM_ADDRESS))
        address->setText(params.getString(PARAM_ADDRESS, string()));
    if (params.hasField(PARAM_LOGIN))
        login->setText(params.getString(PARAM_LOGIN, string()));
    if (params.hasField(PARAM_PASSWORD))
        password->setText(params.getString(PARAM_PASSWORD, string()));
    // The session name wins over the path when both are given.
    if (params.hasField(PARAM_SESSION))
        session->setText(params.getString(PARAM_SESSION, string()));
    else if (params.hasField(PARAM_SESSION_PATH))
        session->setText(params.getString(PARAM_SESSION_PATH, string()));
    if (params.hasField(PARAM_NOTE))
        note->setText(params.getString(PARAM_NOTE, string()));
    if (params.hasField(PARAM_GROUP))
        group->setText(params.getString(PARAM_GROUP, string()));
    // Only the route's address is kept; onConnect looks the agent up in the saved list again and
    // builds the route anew.
    if (params.hasField(PARAM_VINEX_ROUTE))
        vinex->setText(params.getMessage(PARAM_VINEX_ROUTE, nv::message()).getString(PARAM_ADDRESS, string()));
    if (params.hasBool(PARAM_AUTO_RECONNECT))
        autoReconnect->setChecked(params.getBool(PARAM_AUTO_RECONNECT, true));
    addressListPath = params.getString(PARAM_ADDRESS_LIST, string());
    setUpSessionsFolder();
    setSessionsFolder(sessionsFolder);
    // Subscribed before the list is opened, so that notes about the opening find their listener.
    followStore();
    openDefaultAddressList();
    if (params.getBool(PARAM_SESSION_LOST, false)) {
        // The check box decides between the countdown and "Reconnect".
        launchParams.setBool(PARAM_AUTO_RECONNECT, autoReconnect->isChecked());
        ConnectStep step = setLostStep(nullptr);
        setLostStep(step);
        step(this);
        // The step may have left the form idle, so the flag is checked again before the connecting
        // view is adjusted.
        if (connecting) {
            openInNew->setVisible(false);
            if (autoReconnect->isChecked())
                buttons->setDefaultButton(BUTTON_CANCEL);
        }
        // A lost session never reaches the auto-connect timer below.
        return;
    }
    // Without all three the form is filled and waits for the user. Loaders started by
    // handOverSelected have the no-autoconnect flag removed so that they pass the next test.
    const bool complete =
        params.hasField(PARAM_ADDRESS) && params.hasField(PARAM_LOGIN) && params.hasField(PARAM_PASSWORD);
    if (complete && !params.getBool(PARAM_NO_AUTOCONNECT, false)) {
        // Once hidden, the box is read as false by collectParams, so an automatic connect does not
        // ask for a new window.
        openInNew->setVisible(false);
        autoConnectTimer = addTimer(AUTOCONNECT_DELAY_MS, timerListener, nullptr, false);
    }
}
