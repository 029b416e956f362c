// The loader's side of the saved addresses: which list is open, the
// sessions folder the session names come from, and "Add/Set", all as
// commands to the address book store (local handler 0, 1).
#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/message_event.h"
#include "app/addressbook/address_book_entry.h"
#include "app/addressbook/address_book_store.h"
#include "app/loader/connect_window.h"
#include "app/loader/path_file.h"
#include "app/start/app_folder.h"
#include "app/start/launch_params.h"
#include "app/start/program_title.h"
#include "foundation/stream.h"

namespace {

const uint32_t STORE_PATH[] = {0, AddressBookStore::SERVICE_ID, IHandler::NO_HANDLER};

void sendToStore(uint32_t command, nv::message& m, EventListener* replies)
{
    if (replies)
        getGlobalHandler()->requestCommand(command, STORE_PATH, m, replies, 0);
    else
        getGlobalHandler()->sendCommand(command, STORE_PATH, m);
}

// The list's name as the title shows it: no folder, no extension.
string listName(const string& path)
{
    uint32_t start = 0, end = path.length();
    for (uint32_t k = 0; k < path.length(); ++k) {
        if (path[k] == '\\' || path[k] == '/')
            start = k + 1;
    }
    for (uint32_t k = path.length(); k > start; --k) {
        if (path[k - 1] == '.') {
            end = k - 1;
            break;
        }
    }
    return string(path.data() + start, end - start);
}

bool fileIsMissing(const string& path)
{
    return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND;
}

} // namespace

void ConnectWindow::openDefaultAddressList()
{
    const string password = launchParams.getString(PARAM_LIST_PASSWORD, string());
    if (launchParams.hasField(PARAM_ADDRESS_LIST)) {
        openAddressList(launchParams.getString(PARAM_ADDRESS_LIST, string()), password);
        return;
    }
    string path = readPathFile(pathFile());
    const string folder = appFolder();
    if (path.empty()) {
        if (folder.empty())
            return;
        path = folder + "\\Addresses.cdb";
    }
    const bool missing = fileIsMissing(path);
    openAddressList(path, password);
    if (missing && !folder.empty()) {
        // A first start takes over the older program's list.
        nv::message m;
        m.setString(BOOK_PATH, folder + "\\zorvel.cfg");
        sendToStore(AddressBookStore::CMD_IMPORT, m, nullptr);
    }
}

void ConnectWindow::openAddressList(const string& path, const string& password)
{
    setText(programTitle() + " (" + listName(path) + ")");
    addressListPath = path;
    listPassword = password;
    nv::message m;
    m.setString(BOOK_PATH, path);
    m.setString(BOOK_PASSWORD, password);
    ++listRepliesDue;
    sendToStore(AddressBookStore::CMD_OPEN, m, listOpenedListener);
}

void ConnectWindow::onListOpened(IEvent* event)
{
    --listRepliesDue;
    const nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
    // "Save As...", "Import..." and the exports stay disabled while it is
    // locked.
    listLocked = reply.getBool(BOOK_LOCKED, false);
    enableListItems();
    managedStatus->setFieldColor(2, Color(0, 0, 0));
    managedStatus->setFieldText(2, listLocked || !listPassword.empty() ? string("Encrypted") : string());
    if (listLocked) {
        showPrompt();
    } else if (managedCard() == 2) {
        managedBar->setButtonEnabled(BUTTON_MASTER_PASSWORD, true);
        showTable();
    }
}

void ConnectWindow::setSessionsFolder(const string& folder)
{
    sessionsFolder = folder;
    nv::message m;
    m.setString(BOOK_PATH, folder);
    sendToStore(AddressBookStore::CMD_SESSIONS, m, nullptr);
}

void ConnectWindow::tellStoreAgent(const string& agentAddress)
{
    nv::message m;
    m.setString(BOOK_AGENT, agentAddress);
    sendToStore(AddressBookStore::CMD_AGENT, m, nullptr);
}

void ConnectWindow::onAddSet()
{
    nv::message entry;
    entry.setString(ENTRY_ADDRESS, address->getTrimmedText());
    entry.setString(ENTRY_USER, login->getTrimmedText());
    entry.setString(ENTRY_NOTE, note->getText());
    entry.setString(ENTRY_GROUP, group->getText());
    entry.setString(ENTRY_AGENT, vinex->getText());
    entry.setString(ENTRY_SESSION, session->getText());
    entry.setBool(ENTRY_KEEP_PASSWORD, keepPassword->isChecked());
    entry.setBool(ENTRY_NO_SESSION_SAVE, autosave->isVisible() ? !autosave->isChecked() : false);
    if (keepPassword->isChecked())
        entry.setString(ENTRY_PASSWORD, password->getText());
    sendToStore(CMD_ADDOBJ, entry, nullptr);
    tabs->select(0);
}

void ConnectWindow::followStore()
{
    nv::message m;
    getGlobalHandler()->subscribe(storeNoteListener, STORE_PATH, m);
}

void ConnectWindow::onStoreNote(IEvent* event)
{
    const nv::message note = static_cast<IMessageEvent*>(event)->getMessage();
    // The list was locked again (a list opened behind the loader's back).
    if (note.getBool(BOOK_LOCKED, false) && managedCard() != 2) {
        listLocked = true;
        enableListItems();
        showPrompt();
    }
    // A note that carries an entry is about that entry; one without any is
    // about the list as a whole: read its error texts again.
    if (note.hasArray(STD_OBJS | nv::FIELD_MESSAGE_ARRAY) || storeErrorsDue)
        return;
    storeErrorsDue = true;
    nv::message m;
    getGlobalHandler()->requestCommand(CMD_GETALL, STORE_PATH, m, storeErrorsListener, 0);
}

void ConnectWindow::onStoreErrors(IEvent* event)
{
    storeErrorsDue = false;
    const nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
    const vector<string> texts = reply.getStringArray(BOOK_ERRORS);
    managedStatus->setFieldText(3, texts.empty() ? string() : string("ERROR: ") + texts[0]);
}
