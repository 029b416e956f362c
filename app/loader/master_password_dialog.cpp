// "Set Master Password" over the managed table.
#include "app/loader/master_password_dialog.h"
#include "app/loader/password_result.h"
#include "kwt/menu/toolbar_event.h"
#include "kwt/widget/header.h"
#include "net/crypto/wipe.h"

namespace {

const Color BLACK(0, 0, 0);
const Color RED(255, 0, 0);

// Makes one edit of the pair; both come from here so that they mask and size alike.
ITextEdit* passwordField()
{
    ITextEdit* edit = createTextEdit(false, true, false);
    edit->setColumns(15);
    edit->setPasswordChar('*');
    return edit;
}

} // namespace

MasterPasswordDialog::MasterPasswordDialog(EventListener* resultListener) : listener(resultListener)
{
    // The three listeners call back into this object, so each one registered below is removed
    // again in the destructor.
    changeListener = createListener(this, &MasterPasswordDialog::onChange);
    focusListener = createListener(this, &MasterPasswordDialog::onFocus);
    buttonListener = createListener(this, &MasterPasswordDialog::onButton);
    root = createFieldPane(false);
    password = passwordField();
    confirm = passwordField();
    confirmCaption = createLabel(string("Confirm:"), false);
    bar = createToolbar(false);
    bar->addButton(BUTTON_OK, string("OK"), nullptr, string());
    bar->addButton(BUTTON_CANCEL, string("Cancel"), nullptr, string());
    // Both buttons share one listener, and onButton tells them apart by id.
    bar->setListener(BUTTON_OK, buttonListener);
    bar->setListener(BUTTON_CANCEL, buttonListener);
    root->insertFullRowAfter(createHeader(string("Set Master Password")), nullptr);
    root->insertRowAfter(createLabel(string("Password:"), false), password, nullptr, nullptr);
    root->insertRowAfter(confirmCaption, confirm, nullptr, nullptr);
    root->insertFullRowAfter(bar, nullptr);
    ITextEdit* edits[] = {password, confirm};
    for (ITextEdit* e : edits) {
        e->addChangeListener(changeListener);
        e->addFocusListener(focusListener);
        // Gaining and losing focus go to the same handler, which looks up the current focus and
        // ignores the event.
        e->addBlurListener(focusListener);
    }
}

MasterPasswordDialog::~MasterPasswordDialog()
{
    // The edits and the bar are reference counted and may outlive the dialog, so they must not
    // keep listeners that point to it.
    ITextEdit* edits[] = {password, confirm};
    for (ITextEdit* e : edits) {
        e->removeChangeListener(changeListener);
        e->removeFocusListener(focusListener);
        e->removeBlurListener(focusListener);
    }
    bar->removeAllListeners();
}

void* MasterPasswordDialog::cast(unsigned int id)
{
    // The cast to IWindow comes before the pointer turns into void*, because the caller can only
    // cast it back to the type it was made from.
    return id == ROOT_PANE ? static_cast<IWindow*>(root.get()) : IBase::cast(id);
}

void MasterPasswordDialog::begin()
{
    password->setText(string());
    confirm->setText(string());
    // Two empty edits match, so the label starts black.
    confirmCaption->setForeground(BLACK);
    password->requestFocus();
}

void MasterPasswordDialog::onChange(IEvent*)
{
    // Plain copies of both passwords, made only to compare them and wiped before returning.
    string first = password->getText(), second = confirm->getText();
    confirmCaption->setForeground(first == second ? BLACK : RED);
    wipe(first);
    wipe(second);
}

bool MasterPasswordDialog::editHasFocus()
{
    IWindow* focused = IWindow::getFocusWindow();
    // No focused window at all counts as no focus here.
    return focused && (focused == password.get() || focused == confirm.get());
}

void MasterPasswordDialog::onFocus(IEvent*)
{
    // Enter means "OK" only while one of the edits has the focus; otherwise the toolbar chooses
    // its default button itself.
    bar->setDefaultButton(editHasFocus() ? (unsigned int)BUTTON_OK : (unsigned int)IToolbar::AUTOMATIC_ID);
}

// Compares the edits afresh and does not rely on the label's colour. Two empty edits are equal, so
// an empty text is given too. On a mismatch both edits keep their text and the listener hears
// nothing.
void MasterPasswordDialog::ok()
{
    string first = password->getText(), second = confirm->getText();
    const bool same = first == second;
    wipe(second);
    if (!same) {
        wipe(first);
        confirm->requestFocus();
        return;
    }
    // The first copy has to last until give has built the result from it, so it is wiped only
    // afterwards.
    give(PasswordResult::OK, first);
    wipe(first);
}

// The listener is told of a cancel as well, with a code of its own and no text.
void MasterPasswordDialog::cancel() { give(PasswordResult::CANCEL, string()); }

// Shared end of "OK" and "Cancel". The text comes from the caller and not from the edits, which
// are emptied before the listener runs.
void MasterPasswordDialog::give(unsigned int code, const string& text)
{
    // The edits keep no copy once the result is handed on.
    password->setText(string());
    confirm->setText(string());
    confirmCaption->setForeground(BLACK);
    Reference<PasswordResult> result(new PasswordResult(code, text));
    // A reference of its own keeps the listener alive through the call, even if handling the
    // result releases this dialog. No member is touched after that call.
    Reference<EventListener> keep(listener);
    keep->onEvent(result);
}

void MasterPasswordDialog::onButton(IEvent* event)
{
    // Every id other than "OK" is taken as a cancel.
    if (static_cast<ToolbarEvent*>(event)->getButtonId() == BUTTON_OK)
        ok();
    else
        cancel();
}
