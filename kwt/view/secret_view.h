/*
 * Declares a form field that joins a secret's text editor with its own masking switch. Most calls
 * go straight to the inner view, while showing and hiding also act on the pane that holds editor
 * and box. Through IPersistent the form can save and restore the box.
 */
#pragma once
// A secret text with a "Hide" check box beside it; the box's state is kept
// with the form's settings under the field's title.
#include "kwt/persist/persistent.h"
#include "kwt/view/iview.h"
#include "views/convertor.h"

class CheckBox;
class IFlowPane;

class SecretView : public IView, public IPersistent {
public:
    SecretView(const string& title, void* value, IConvertor* convertor);

    void* cast(unsigned int id) override;
    IWindow* createTitle() override;
    IWindow* createEditor(IWindow* title) override;
    void load() override { inner->load(); }
    void store() override { inner->store(); }
    bool isModified() override { return inner->isModified(); }
    void enable() override { inner->enable(); }
    void disable() override { inner->disable(); }
    bool isEnabled() override { return inner->isEnabled(); }
    void show() override;
    void hide() override;
    bool isVisible() override;
    bool isValid() override { return inner->isValid(); }
    void reportError(string& title, string& text) override { inner->reportError(title, text); }

    void restoreState(IMessage* message) override;
    void saveState(IMessage* message, unsigned int level) override;

    // Null until createTitle or createEditor has run.
    CheckBox* getHideBox() { return hideBox.get(); }

private:
    string title;
    void* value;
    Reference<IConvertor> convertor;
    // Made by createTitle, or by createEditor if that comes first; the forwarding methods use it
    // unchecked, so call one of the two before them.
    Reference<IView> inner;
    Reference<IFlowPane> pane;
    Reference<CheckBox> hideBox;
    // Starts at 1, shown; 0 or less means hidden.
    int32_t showCount;
};

IView* secretView(const string& title, void* value, IConvertor* convertor);
