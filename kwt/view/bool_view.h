/*
 * Displays a record's byte: createEditor makes the box, load copies the byte into it and tells the
 * value listeners, and store remains the inherited one that does nothing.
 */
#pragma once
// A record's bool in a check box the user cannot toggle.
#include "kwt/view/aview.h"
#include "kwt/view/value_listeners.h"

class CheckBox;

class BoolView : public AView {
public:
    BoolView(const string& title, void* value);

    void* getValue() override { return value; }
    void addValueListener(EventListener* listener) override { valueListeners.add(listener); }
    void removeValueListener(EventListener* listener) override { valueListeners.remove(listener); }
    IWindow* createEditor(IWindow* title) override;
    void load() override;
    void show() override;
    void hide() override;
    bool isVisible() override;

    CheckBox* getCheckBox() { return checkBox.get(); }

private:
    string title;
    // Points into the record, which must stay alive as long as load may be called.
    unsigned char* value;
    Reference<CheckBox> checkBox;
    ValueListeners valueListeners;
    int32_t showCount;
};

IView* boolView(const string& title, void* value);
