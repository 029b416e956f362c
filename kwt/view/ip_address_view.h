#pragma once
// An IPv4 address field in the IP address edit. A host name typed instead
// is resolved when the field is left, as the view's asynchronous
// validation; the first address of the answer is what the view stores.
#include "kwt/view/ifield_title.h"
#include "kwt/view/iview.h"
#include "views/convertor.h"

class IEvent;
class ITextEdit;

class IpAddressView : public IView {
public:
    IpAddressView(const string& title, void* value, IConvertor* convertor, unsigned int width);
    ~IpAddressView() override;

    IWindow* createTitle() override;
    IWindow* createEditor(IWindow* title) override;
    void load() override;
    void store() override;
    bool isModified() override { return fieldTitle && fieldTitle->isModified(row); }
    void enable() override;
    void disable() override;
    bool isEnabled() override { return disableCount >= 0; }
    void show() override;
    void hide() override;
    bool isVisible() override;
    bool isValid() override;
    void reportError(string& title, string& text) override;
    bool isValidating(EventListener* listener) override;
    void cancelValidation() override { cancelLookup(); }

    ITextEdit* getEditor() { return editor.get(); }
    bool isLookingUp() const { return lookup != nullptr; }

private:
    void changed(IEvent*);
    void blurred(IEvent*);
    void answered(IEvent* event);
    void cancelLookup();
    void setState(unsigned int state);
    string text();

    string title;
    void* value;
    Reference<IConvertor> convertor;
    unsigned int width;
    Reference<IFieldTitle> fieldTitle;
    unsigned int row;
    Reference<ITextEdit> editor;
    Reference<EventListener> blurListener;
    Reference<EventListener> changeListener;
    Reference<EventListener> replyListener;
    int32_t disableCount;
    int32_t showCount;
    Reference<IWindow> replyWindow;
    Reference<IWindow> titleWindow;
    void* lookup; // the pending lookup's handle, null when none
    Reference<EventListener> validationListener;
    string lookedUpName;
    unsigned long resolvedAddress;
};

IView* ipAddressView(const string& title, void* value, IConvertor* convertor);
