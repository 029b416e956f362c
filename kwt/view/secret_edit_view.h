#pragma once
// A text view of a secret that follows the Hide Passwords switch: masked
// with "*" while secrets are hidden, plain otherwise, switched at once in
// every open field.
#include "kwt/view/text_edit_view.h"

class SecretEditView : public TextEditView {
public:
    SecretEditView(const string& title, void* value, IConvertor* convertor, bool readOnly, IValue* hideSwitch);
    ~SecretEditView() override;

    ITextEdit* createTextField(bool multiLine) override;

private:
    bool secretsHidden();
    void switched(IEvent*);
    void fieldDestroyed(IEvent*);
    void stopListening();

    Reference<IValue> hideSwitch;
    Reference<EventListener> switchListener;
    Reference<EventListener> destroyListener;
    bool readOnly;
    bool listening;
};

IView* secretEditView(const string& title, void* value, IConvertor* convertor, bool readOnly, IValue* hideSwitch);
