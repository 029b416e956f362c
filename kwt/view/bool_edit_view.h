#pragma once
// A record's bool in an editable check box. It has no field title: the
// box's own text colour shows the state (blue once toggled, grey while
// disabled).
#include "kwt/view/aview.h"
#include "kwt/view/value_listeners.h"

class CheckBox;
class IEvent;

class BoolEditView : public AView {
public:
    BoolEditView(const string& title, void* value);
    ~BoolEditView() override;

    // The box's state as last told to the value listeners.
    void* getValue() override { return &liveValue; }
    void addValueListener(EventListener* listener) override { valueListeners.add(listener); }
    void removeValueListener(EventListener* listener) override { valueListeners.remove(listener); }
    IWindow* createEditor(IWindow* title) override;
    void load() override;
    void store() override;
    bool isModified() override { return modified; }
    void enable() override;
    void disable() override;
    bool isEnabled() override { return disableCount >= 0; }
    void show() override;
    void hide() override;
    bool isVisible() override;

    CheckBox* getCheckBox() { return checkBox.get(); }

private:
    void clicked(IEvent*);
    void tell();

    string title;
    unsigned char* value;
    Reference<CheckBox> checkBox;
    Reference<EventListener> clickListener;
    ValueListeners valueListeners;
    int32_t disableCount;
    int32_t showCount;
    bool modified;
    bool liveValue;
};

IView* boolEditView(const string& title, void* value);
