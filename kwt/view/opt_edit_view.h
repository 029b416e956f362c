#pragma once
// An optional value: while none is provided a placeholder shows the default
// with a button to provide one; while one is provided the inner editor shows
// with a button back to the default. Subclasses say where the record keeps
// whether a value is there.
#include "kwt/view/ifield_title.h"
#include "kwt/view/iview.h"
#include "kwt/view/value_listeners.h"
#include "views/convertor.h"

class CompactButtons;
class IComboBox;
class IDeckPane;
class IEvent;
class ITextEdit;
class StaticBox;

class OptEditView : public IView {
public:
    OptEditView(const string& title, IView* inner, const string& defaultText, void* defaultValue,
                IConvertor* convertor);
    ~OptEditView() override;

    void* getValue() override { return &provided; }
    void addValueListener(EventListener* listener) override;
    void removeValueListener(EventListener* listener) override;
    IWindow* createTitle() override;
    IWindow* createEditor(IWindow* title) override;
    void load() override;
    void store() override;
    bool isModified() override;
    void enable() override;
    void disable() override;
    bool isEnabled() override { return disableCount >= 0; }
    void show() override;
    void hide() override;
    bool isVisible() override;
    bool isValid() override { return provided ? inner->isValid() : true; }
    void reportError(string& title, string& text) override { inner->reportError(title, text); }
    // An inner view that validates (an address) is waited for, and its
    // lookup cancelled, as if it stood alone.
    bool isValidating(EventListener* listener) override { return provided && inner->isValidating(listener); }
    void cancelValidation() override { inner->cancelValidation(); }

    virtual bool hasStoredValue() = 0;
    virtual void storeProvided(bool provided) = 0;
    virtual void setProvided(bool) {}

    bool isProvided() const { return provided; }
    StaticBox* getPlaceholder() { return placeholder.get(); }
    IView* getInner() { return inner.get(); }
    // What the two buttons do.
    void provide();
    void withdraw();

protected:
    Reference<IView> inner;
    bool provided;

private:
    void setProvidedState(bool p);
    void setState(unsigned int state);
    void tell() { valueListeners.tell(); }
    void placeholderKey(IEvent* event);
    void placeholderChar(IEvent* event);
    void innerKey(IEvent* event);
    void innerChar(IEvent* event);
    void provideClicked(IEvent*) { provide(); }
    void withdrawClicked(IEvent*) { withdraw(); }
    bool innerTextEmpty();
    void attachKeys(IWindow* editor);

    string title;
    string defaultText;
    Reference<IDeckPane> deck;
    Reference<StaticBox> placeholder;
    Reference<CompactButtons> provideButton;
    Reference<CompactButtons> defaultButton;
    Reference<ITextEdit> textField;
    Reference<IComboBox> comboBox;
    ValueListeners valueListeners;
    int32_t disableCount;
    int32_t showCount;
    Reference<IFieldTitle> fieldTitle;
    Reference<IWindow> titleWindow;
    void* defaultValue;
    Reference<IConvertor> convertor;
    unsigned int row;
    Reference<EventListener> keyListener, charListener, innerKeyListener, innerCharListener;
    Reference<EventListener> provideListener, withdrawListener;
};

// The presence byte (1: a value) decides; the forms read it as type id 211.
class OptFlagEditView : public OptEditView {
public:
    OptFlagEditView(unsigned char* present, const string& title, IView* inner, const string& defaultText,
                    IConvertor* convertor)
        : OptEditView(title, inner, defaultText, present, convertor), present(present)
    {
    }
    void* cast(unsigned int id) override { return id == TYPE_ID_PRESENCE_FLAG ? present : nullptr; }
    bool hasStoredValue() override { return *present == 1; }
    void storeProvided(bool p) override { *present = p ? 1 : 0; }

private:
    unsigned char* present;
};

IView* optEditView(unsigned char* present, const string& title, IView* inner, const string& defaultText,
                   IConvertor* convertor);
