#pragma once
// A record's bool in a check box the user cannot toggle.
#include "kwt/view/iview.h"
#include "kwt/view/value_listeners.h"

class CheckBox;

class BoolView : public IView {
public:
    BoolView(const string& title, void* value);

    void* getValue() override { return value; }
    void addValueListener(EventListener* listener) override { valueListeners.add(listener); }
    void removeValueListener(EventListener* listener) override { valueListeners.remove(listener); }
    IWindow* createTitle() override { return nullptr; }
    IWindow* createEditor(IWindow* title) override;
    void load() override;
    void store() override {}
    bool isModified() override { return false; }
    void enable() override {}
    void disable() override {}
    bool isEnabled() override { return true; }
    void show() override;
    void hide() override;
    bool isVisible() override;
    bool isValid() override { return true; }
    void reportError(string&, string&) override {}

    CheckBox* getCheckBox() { return checkBox.get(); }

private:
    string title;
    unsigned char* value;
    Reference<CheckBox> checkBox;
    ValueListeners valueListeners;
    int32_t showCount;
};

IView* boolView(const string& title, void* value);
