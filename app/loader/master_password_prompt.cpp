// "Master Password" over the managed table of a locked list.
#include "app/loader/master_password_prompt.h"
#include "app/loader/password_result.h"
#include "kwt/menu/toolbar_event.h"
#include "kwt/widget/header.h"
#include "net/crypto/wipe.h"

// Builds one masked edit and a bar with a single "OK"; there is no cancel button, so every result
// given from here carries the OK code.
MasterPasswordPrompt::MasterPasswordPrompt(EventListener* resultListener) : listener(resultListener)
{
    focusListener = createListener(this, &MasterPasswordPrompt::onFocus);
    buttonListener = createListener(this, &MasterPasswordPrompt::onButton);
    root = createFieldPane(false);
    password = createTextEdit(false, true, false);
    password->setColumns(15);
    password->setPasswordChar('*');
    caption = createLabel(string("Password:"), false);
    bar = createToolbar(false);
    bar->addButton(BUTTON_OK, string("OK"), nullptr, string());
    bar->setListener(BUTTON_OK, buttonListener);
    root->insertFullRowAfter(createHeader(string("Master Password")), nullptr);
    root->insertRowAfter(caption, password, nullptr, nullptr);
    root->insertFullRowAfter(bar, nullptr);
    // One listener serves focus and blur, since onFocus asks where the focus is now.
    password->addFocusListener(focusListener);
    password->addBlurListener(focusListener);
}

MasterPasswordPrompt::~MasterPasswordPrompt()
{
    // Undoes the constructor's registrations, as the widgets may be held elsewhere after the
    // prompt is gone.
    password->removeFocusListener(focusListener);
    password->removeBlurListener(focusListener);
    bar->removeAllListeners();
}

void* MasterPasswordPrompt::cast(unsigned int id)
{
    // Converted to IWindow before it becomes void*, so that the caller can cast it back to IWindow
    // safely in type.
    return id == ROOT_PANE ? static_cast<IWindow*>(root.get()) : IBase::cast(id);
}

void MasterPasswordPrompt::begin()
{
    password->setText(string());
    caption->setForeground(Color(0, 0, 0));
    password->requestFocus();
}

// The label stays red while the next password is typed; only begin() turns it black again.
void MasterPasswordPrompt::refused() { caption->setForeground(Color(255, 0, 0)); }

bool MasterPasswordPrompt::editHasFocus()
{
    IWindow* focused = IWindow::getFocusWindow();
    // False too when no window has the focus.
    return focused && focused == password.get();
}

void MasterPasswordPrompt::onFocus(IEvent*)
{
    // Enter presses "OK" only while the edit has the focus; after a blur the toolbar picks its
    // default itself.
    bar->setDefaultButton(editHasFocus() ? (unsigned int)BUTTON_OK : (unsigned int)IToolbar::AUTOMATIC_ID);
}

void MasterPasswordPrompt::ok()
{
    // Read before the edit is emptied below. An empty text is passed on like any other; judging it
    // is left to the listener, which answers a wrong one through refused().
    string text = password->getText();
    // A refused password is typed again, not edited.
    password->setText(string());
    // The result is built while the text is still whole, and the local is wiped before the
    // listener runs.
    Reference<PasswordResult> result(new PasswordResult(PasswordResult::OK, text));
    wipe(text);
    // Holds the listener through the call in case its handler releases the prompt; nothing of the
    // prompt is used afterwards.
    Reference<EventListener> keep(listener);
    keep->onEvent(result);
}

// The bar has one button, so the id needs no check.
void MasterPasswordPrompt::onButton(IEvent*) { ok(); }
