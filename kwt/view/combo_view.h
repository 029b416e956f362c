#pragma once
// The editable combo view: a field typed as text through its convertor or
// picked from an enumeration's names. The value is only ever reached through
// the convertor, so it may be of any type the convertor reads and writes (a
// number, a text); the form that keeps a value of its own (comboValueView)
// keeps a 32-bit one. Strict, a stored value that no name matches shows the
// first name, blue (Unlisted).
#include "kwt/view/field_switches.h"
#include "kwt/view/ifield_title.h"
#include "kwt/view/iview.h"
#include "kwt/view/value_listeners.h"
#include "kwt/widget/icombo_box.h"
#include "views/convertor.h"

class IEnum;
class IEvent;

class ComboView : public IView {
public:
    ComboView(const string& title, void* value, IConvertor* convertor, IEnum* enumeration, bool sorted,
              unsigned int width, bool strict, bool ownValue);
    ~ComboView() override;

    void* getValue() override { return ownValue ? &current : nullptr; }
    void addValueListener(EventListener* listener) override { valueListeners.add(listener); }
    void removeValueListener(EventListener* listener) override { valueListeners.remove(listener); }
    IWindow* createTitle() override;
    IWindow* createEditor(IWindow* title) override;
    void load() override;
    void store() override;
    bool isModified() override { return fieldTitle->isModified(row); }
    void enable() override;
    void disable() override;
    bool isEnabled() override { return switches.isEnabled(); }
    void show() override { switches.show(fieldTitle.get(), comboBox.get()); }
    void hide() override { switches.hide(fieldTitle.get(), comboBox.get()); }
    bool isVisible() override { return comboBox && comboBox->isVisible(); }
    bool isValid() override { return !fieldTitle->isInvalid(row); }
    void reportError(string& title, string& text) override;

    IComboBox* getComboBox() { return comboBox.get(); }

private:
    void attach(bool on);
    void changed(IEvent*);
    void enumerationChanged(IEvent*);
    void comboDestroyed(IEvent*);
    void tellOwnValue();

    string title;
    void* value;
    Reference<IConvertor> convertor;
    Reference<IEnum> enumeration;
    bool sorted;
    unsigned int width;
    Reference<IFieldTitle> fieldTitle;
    unsigned int row;
    Reference<IComboBox> comboBox;
    Reference<EventListener> changeListener;
    Reference<IListener> notifier;
    Reference<EventListener> notifierListener;
    Reference<EventListener> destroyListener;
    ValueListeners valueListeners;
    FieldSwitches switches;
    uint32_t current;
    bool strict;
    bool ownValue;
};

IView* comboView(const string& title, void* value, IConvertor* convertor, IEnum* enumeration, bool sorted,
                 unsigned int width, bool strict);
IView* comboValueView(const string& title, uint32_t* value, IConvertor* convertor, IEnum* enumeration, bool sorted,
                      unsigned int width, bool strict);
