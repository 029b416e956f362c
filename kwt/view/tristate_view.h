/*
 * Declares a view that owns a check box and may wrap another view. Validity, error reports and
 * validation go straight to the inner view, since a check box alone cannot be invalid. Without an
 * inner view these calls answer valid, not validating, or do nothing.
 */
#pragma once
// A "Not" check box in front of an optional inner view, for values that can
// be negated. The record's bool is true for "not".
#include "kwt/view/ifield_title.h"
#include "kwt/view/iview.h"
#include "kwt/view/value_listeners.h"

class CheckBox;
class IEvent;

class TristateView : public IView {
public:
    TristateView(void* value, IView* inner, const string& title);
    ~TristateView() override;

    void* getValue() override { return &liveValue; }
    void addValueListener(EventListener* listener) override { valueListeners.add(listener); }
    void removeValueListener(EventListener* listener) override { valueListeners.remove(listener); }
    // A box on its own has no title, so createEditor must cope with a null one.
    IWindow* createTitle() override { return inner ? inner->createTitle() : nullptr; }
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
    bool isValid() override { return inner ? inner->isValid() : true; }
    void reportError(string& title, string& text) override
    {
        if (inner)
            inner->reportError(title, text);
    }
    // An address inside is waited for like one on its own.
    bool isValidating(EventListener* listener) override { return inner && inner->isValidating(listener); }
    void cancelValidation() override
    {
        if (inner)
            inner->cancelValidation();
    }

    CheckBox* getCheckBox() { return checkBox.get(); }

private:
    void clicked(IEvent*);
    void tell();
    void setState(unsigned int state);

    // Points into the record and is not owned; the record must outlive the view. One byte, stored
    // as 0 or 1.
    unsigned char* value;
    Reference<CheckBox> checkBox;
    Reference<IFieldTitle> fieldTitle;
    unsigned int row;
    Reference<IView> inner;
    string title;
    Reference<EventListener> clickListener;
    ValueListeners valueListeners;
    // Enabled from 0 upwards, disabled below.
    int32_t disableCount;
    // Shown from 1 upwards, hidden below.
    int32_t showCount;
    // What getValue points to: it follows the box for the listeners, while the record's byte waits
    // for store.
    bool liveValue;
    Reference<IWindow> titleWindow;
};

IView* tristateView(const string& title, void* value);
IView* tristateView(void* value, IView* inner);
