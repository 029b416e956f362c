// The loader's list file commands: "New...", "Open...", "Save As...",
// "Import...", "Export..." and "Export Without Passwords...", each a file
// dialog and then a command to the address book store.
#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/message_event.h"
#include "app/addressbook/address_book_entry.h"
#include "app/addressbook/address_book_store.h"
#include "app/loader/connect_window.h"
#include "app/loader/file_dialogs.h"
#include "app/loader/path_file.h"
#include "app/start/app_folder.h"
#include "foundation/stream.h"

namespace {

const uint32_t STORE_PATH[] = {0, AddressBookStore::SERVICE_ID, IHandler::NO_HANDLER};

// A dialog filter is pairs of description and pattern, each ended by a zero, with one more zero
// closing the list. The literal's own terminator is that last zero, so the written \0 at the end
// must stay.
const char LIST_FILTER[] = "Zorvel Addresses\0*.CDB\0";
const char EXPORT_FILTER[] = "Zorvel Loader Addresses\0*.ZRX\0";

// The dialog's name with the extension added when the name has none (no
// "." after the last folder separator).
string withExtension(const string& name, const char* extension)
{
    // Counting k from the length down to 1 and reading at k - 1 keeps the unsigned counter from
    // wrapping, also for an empty name. In "C:\my.lists\office" the separator is met before any
    // dot, so ".cdb" is added; "C:\lists\office.txt" comes back unchanged, as an extension already
    // there is not replaced.
    for (uint32_t k = name.length(); k > 0; --k) {
        const char c = name[k - 1];
        if (c == '.')
            return name;
        if (c == '\\' || c == '/')
            break;
    }
    return name + extension;
}

} // namespace

// Returns true only with a non-empty name in chosen. When the dialog yields nothing, chosen is
// left as the caller passed it.
bool ConnectWindow::askListFile(bool save, const char* title, const char* filter, const char* extension,
                                const char* defaultName, DWORD flags, string& chosen)
{
    char name[MAX_PATH] = {0};
    // The dialog takes its initial name from this buffer and writes the result back into it.
    // lstrcpynA cuts a long default to fit and still terminates it.
    if (defaultName)
        lstrcpynA(name, defaultName, MAX_PATH);
    char folder[MAX_PATH];
    OPENFILENAMEA record;
    initFileDialog(record, name, getHandle(), title, filter, extension, flags, folder);
    if (!runFileDialog(record, save)) {
        logStream << (save ? "GetSaveFileName failed" : "GetOpenFileName failed") << endl;
        return false;
    }
    // Makes sure that the string built next ends within the buffer.
    name[MAX_PATH - 1] = '\0';
    chosen = string(name);
    return !chosen.empty();
}

// A failure to write the path file is only logged: the list is still opened for this run, but the
// file may not name it.
void ConnectWindow::setAddressList(const string& path, const string& password)
{
    if (!writePathFile(pathFile(), path))
        logStream << "ERROR: could not write " << pathFile() << endl;
    openAddressList(path, password);
}

// Both export items end here and differ only in the flag sent to the store. The empty savedAs
// means that the exported file is not opened as a list afterwards.
void ConnectWindow::exportAddresses(bool withPasswords)
{
    string chosen;
    if (!askListFile(true, "Export Addresses To", EXPORT_FILTER, "ZRX", "addresses",
                     OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, chosen))
        return;
    nv::message m;
    m.setString(BOOK_PATH, withExtension(chosen, ".zrx"));
    m.setBool(BOOK_WITH_PASSWORDS, withPasswords);
    sendListCommand(AddressBookStore::CMD_EXPORT, m, string());
}

// A dialog that gives no name ends the command before anything is written or sent, so the open
// list stays as it is.
void ConnectWindow::onListFileCommand(unsigned int id)
{
    string chosen;
    switch (id) {
    case CMD_NEW: {
        closePrompt();
        if (!askListFile(true, "New Addresses List", LIST_FILTER, "CDB", "Addresses",
                         OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, chosen))
            return;
        const string path = withExtension(chosen, ".cdb");
        // The user agreed to replace it: the new list starts empty.
        FILE* f = fopen(path.c_str(), "wb");
        // The test of f comes first because fclose must not be given null. The result of closing
        // counts as well, since a file can fail as late as that. On failure setAddressList() is
        // not reached, so the path file and the open list stay unchanged.
        if (!f || fclose(f) != 0) {
            logStream << "ERROR: could not create " << path << endl;
            showListError(string("could not create ") + path);
            return;
        }
        setAddressList(path, string());
        break;
    }
    case CMD_OPEN:
        closePrompt();
        if (!askListFile(false, "Open Addresses List", LIST_FILTER, "CDB", nullptr,
                         OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, chosen))
            return;
        setAddressList(withExtension(chosen, ".cdb"), string());
        break;
    case CMD_SAVE_AS: {
        if (!askListFile(true, "Save Addresses As", LIST_FILTER, "CDB", "Addresses",
                         OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, chosen))
            return;
        nv::message m;
        m.setString(BOOK_PATH, chosen);
        m.setString(BOOK_PASSWORD, listPassword);
        // The copy becomes the open list only once it was written.
        sendListCommand(AddressBookStore::CMD_WRITE, m, chosen);
        break;
    }
    case CMD_IMPORT: {
        if (!askListFile(false, "Import Addresses From", EXPORT_FILTER, "ZRX", nullptr,
                         OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, chosen))
            return;
        nv::message m;
        m.setString(BOOK_PATH, chosen);
        sendListCommand(AddressBookStore::CMD_IMPORT, m, string());
        break;
    }
    case CMD_EXPORT: exportAddresses(true); break;
    case CMD_EXPORT_NO_PASSWORDS: exportAddresses(false); break;
    default: break;
    }
}

void ConnectWindow::sendListCommand(uint32_t command, nv::message& m, const string& savedAs)
{
    // Every command adds an entry, even an empty one, because replies are matched to entries by
    // position alone. After an export and then "Save As..." the queue holds an empty string and
    // the copy's path: the first reply takes the empty one and opens nothing, the second opens the
    // copy. The entry is added before the request goes out, so it is there whenever the reply
    // comes.
    listCommandsDue.add(savedAs);
    getGlobalHandler()->requestCommand(command, STORE_PATH, m, listCommandListener, 0);
}

void ConnectWindow::onListCommandDone(IEvent* event)
{
    // A reply with no command waiting for it is ignored; reading the first entry below needs one
    // to exist.
    if (listCommandsDue.empty())
        return;
    const string savedAs = listCommandsDue[0];
    // Removed before the reply is judged, so that a failed command uses up its entry too and later
    // replies still meet their own.
    listCommandsDue.erase(listCommandsDue.begin());
    const nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
    string why;
    // An error ends the handling here, so a "Save As..." that failed leaves the earlier list open.
    // The store may report an error without a text, hence the general one.
    if (isError(reply, nullptr, &why)) {
        if (why.empty())
            why = "the address list command failed";
        logStream << "ERROR: " << why << endl;
        showListError(why);
        return;
    }
    // The copy is opened as any list is: an encrypted one asks for its
    // password again.
    if (!savedAs.empty())
        setAddressList(savedAs, string());
}

// Only shows the text; the callers here write their own line to the log.
void ConnectWindow::showListError(const string& text) { managedStatus->setFieldText(3, string("ERROR: ") + text); }
