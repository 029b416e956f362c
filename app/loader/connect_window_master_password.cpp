// The loader's master password: "Set Master Password" over the managed
// table, and the prompt that unlocks a list opened without its password.
// The password lives only in memory; the store gets it with each command
// that needs it, and the log never sees it.
#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/message_event.h"
#include "app/addressbook/address_book_entry.h"
#include "app/addressbook/address_book_store.h"
#include "app/loader/connect_window.h"
#include "app/loader/master_password_dialog.h"
#include "app/loader/master_password_prompt.h"
#include "app/loader/password_result.h"
#include "foundation/stream.h"
#include "net/crypto/wipe.h"

namespace {

const uint32_t STORE_PATH[] = {0, AddressBookStore::SERVICE_ID, IHandler::NO_HANDLER};
const Color BLACK(0, 0, 0);
const Color RED(255, 0, 0);

void setListPassword(string& kept, const string& text)
{
    wipe(kept);
    kept = text;
}

} // namespace

void ConnectWindow::showTable()
{
    managedDeck->show(0);
    tables[0]->requestFocus();
    relayout();
}

void ConnectWindow::showMasterPasswordDialog()
{
    managedDeck->show(1);
    relayout();
    passwordDialog->begin();
}

void ConnectWindow::onMasterPasswordSet(IEvent* event)
{
    PasswordResult* result = static_cast<PasswordResult*>(event);
    showTable();
    if (result->getCode() != PasswordResult::OK)
        return;
    setListPassword(listPassword, result->getText());
    nv::message m;
    m.setString(BOOK_PASSWORD, listPassword);
    getGlobalHandler()->sendCommand(AddressBookStore::CMD_SET_PASSWORD, STORE_PATH, m);
    managedStatus->setFieldColor(2, BLACK);
    managedStatus->setFieldText(2, listPassword.empty() ? string() : string("Encrypted"));
    // A list under a master password keeps the entries' passwords.
    if (!listPassword.empty())
        keepPassword->setChecked(true);
}

void ConnectWindow::showPrompt()
{
    // "Set Master Password" would only stand for the prompt's own command
    // while the list is locked.
    managedBar->setButtonEnabled(BUTTON_MASTER_PASSWORD, false);
    managedDeck->show(2);
    relayout();
    passwordPrompt->begin();
}

void ConnectWindow::closePrompt()
{
    if (managedCard() != 2)
        return;
    listLocked = false;
    enableListItems();
    managedBar->setButtonEnabled(BUTTON_MASTER_PASSWORD, true);
    showTable();
}

void ConnectWindow::onPromptResult(IEvent* event)
{
    PasswordResult* result = static_cast<PasswordResult*>(event);
    setListPassword(listPassword, result->getText());
    nv::message m;
    m.setString(BOOK_PASSWORD, listPassword);
    ++unlockRepliesDue;
    getGlobalHandler()->requestCommand(AddressBookStore::CMD_SET_PASSWORD, STORE_PATH, m, unlockListener, 0);
}

void ConnectWindow::onUnlocked(IEvent* event)
{
    if (unlockRepliesDue > 0)
        --unlockRepliesDue;
    const nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
    if (isError(reply, nullptr, nullptr)) {
        logStream << "master password refused" << endl;
        setListPassword(listPassword, string());
        passwordPrompt->refused();
        managedStatus->setFieldColor(2, RED);
        managedStatus->setFieldText(2, string("Bad password"));
        return;
    }
    listLocked = false;
    enableListItems();
    managedBar->setButtonEnabled(BUTTON_MASTER_PASSWORD, true);
    showTable();
    managedStatus->setFieldColor(2, BLACK);
    managedStatus->setFieldText(2, string("Encrypted"));
}
