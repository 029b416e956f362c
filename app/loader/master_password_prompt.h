#pragma once
// "Master Password": asks for the password of a locked list, over the
// managed table. Its "Password:" label turns red when the password was
// refused.
#include "foundation/event.h"
#include "kwt/menu/toolbar.h"
#include "kwt/panes/field_pane.h"
#include "kwt/widget/label.h"
#include "kwt/widget/text_edit.h"

class MasterPasswordPrompt : public IBase {
public:
    enum { ROOT_PANE = 1, BUTTON_OK = 0 };
    // The listener receives a PasswordResult.
    explicit MasterPasswordPrompt(EventListener* listener);
    ~MasterPasswordPrompt() override;
    void* cast(unsigned int id) override;

    // Empties the edit, turns the label black and focuses the edit.
    void begin();
    void ok();
    // The password was refused: the label turns red.
    void refused();
    bool editHasFocus();

    ITextEdit* passwordEdit() { return password; }
    Label* passwordLabel() { return caption; }
    IToolbar* buttonBar() { return bar; }

private:
    void onFocus(IEvent* event);
    void onButton(IEvent* event);

    Reference<IFieldPane> root;
    Reference<ITextEdit> password;
    Reference<Label> caption;
    Reference<IToolbar> bar;
    Reference<EventListener> listener, focusListener, buttonListener;
};
