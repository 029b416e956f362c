#pragma once
// "Set Master Password": a password and its confirmation over the managed
// table. Its "Confirm:" label is red while the two differ; "OK" gives the
// text only when they match, else it moves the focus to "Confirm:".
#include "foundation/event.h"
#include "kwt/menu/toolbar.h"
#include "kwt/panes/field_pane.h"
#include "kwt/widget/label.h"
#include "kwt/widget/text_edit.h"

class MasterPasswordDialog : public IBase {
public:
    enum { ROOT_PANE = 1, BUTTON_OK = 0, BUTTON_CANCEL = 1 };
    // The listener receives a PasswordResult.
    explicit MasterPasswordDialog(EventListener* listener);
    ~MasterPasswordDialog() override;
    // ROOT_PANE: the pane to place (an IWindow).
    void* cast(unsigned int id) override;

    // Empties both edits and focuses the first.
    void begin();
    // "OK" and "Cancel", as their buttons and Enter give them.
    void ok();
    void cancel();
    // Whether an edit has the focus ("OK" is then the default button).
    bool editHasFocus();

    ITextEdit* passwordEdit() { return password; }
    ITextEdit* confirmEdit() { return confirm; }
    Label* confirmLabel() { return confirmCaption; }
    IToolbar* buttonBar() { return bar; }

private:
    void onChange(IEvent* event);
    void onFocus(IEvent* event);
    void onButton(IEvent* event);
    void give(unsigned int code, const string& text);

    Reference<IFieldPane> root;
    Reference<ITextEdit> password, confirm;
    Reference<Label> confirmCaption;
    Reference<IToolbar> bar;
    Reference<EventListener> listener, changeListener, focusListener, buttonListener;
};
