#pragma once
// The drop-down enumeration view: one value of an enumeration for a 32-bit
// field, chosen in a combo box that cannot be typed into. A stored value
// the list does not name is kept (keepUnlisted) or replaced by the first
// entry, shown blue until stored.
#include "kwt/view/field_switches.h"
#include "kwt/view/ifield_title.h"
#include "kwt/view/iview.h"
#include "kwt/view/value_listeners.h"
#include "kwt/widget/icombo_box.h"
#include "views/convertor.h"

class IEnum;
class IEvent;

class EnumView : public IView {
public:
    EnumView(const string& title, uint32_t* value, IEnum* enumeration, bool sorted, bool keepUnlisted);
    ~EnumView() override;

    void* getValue() override { return &current; }
    void addValueListener(EventListener* listener) override { valueListeners.add(listener); }
    void removeValueListener(EventListener* listener) override { valueListeners.remove(listener); }
    IWindow* createTitle() override;
    IWindow* createEditor(IWindow* title) override;
    void load() override;
    void store() override;
    // An unlisted value replaced by the first entry is reloaded even though
    // the row shows it changed.
    void update() override;
    void syncValue() override;
    bool isModified() override { return fieldTitle->isModified(row); }
    void enable() override { switches.enable(fieldTitle.get(), comboBox.get()); }
    void disable() override { switches.disable(fieldTitle.get(), comboBox.get()); }
    bool isEnabled() override { return switches.isEnabled(); }
    void show() override { switches.show(fieldTitle.get(), comboBox.get()); }
    void hide() override { switches.hide(fieldTitle.get(), comboBox.get()); }
    bool isVisible() override { return comboBox && comboBox->isVisible(); }
    bool isValid() override { return !fieldTitle->isInvalid(row); }
    void reportError(string& title, string& text) override;

    IComboBox* getComboBox() { return comboBox.get(); }

private:
    void selectStored();
    void attach(bool on);
    void selected(IEvent*);
    void enumerationChanged(IEvent*);
    void retry(IEvent*);
    IConvertor* names();

    string title;
    uint32_t* value;
    Reference<IEnum> enumeration;
    bool sorted;
    bool keepUnlisted;
    Reference<IFieldTitle> fieldTitle;
    unsigned int row;
    Reference<IComboBox> comboBox;
    Reference<EventListener> selectionListener;
    ValueListeners valueListeners;
    bool mismatch;
    FieldSwitches switches;
    Reference<IListener> notifier;
    Reference<EventListener> notifierListener;
    Reference<EventListener> retryListener;
    unsigned int retryTimer;
    uint32_t current;
    bool loaded;
    Reference<IConvertor> nameConvertor;
};

IView* enumView(const string& title, uint32_t* value, IEnum* enumeration, bool sorted, bool keepUnlisted);
