#pragma once
// One radio button per value of an enumeration, for a 32-bit field; in a
// framed pane titled with the field's name, or in a row beside the title.
// A radio view is never invalid. Disabling counts like the other views and
// greys the buttons and the title.
#include "foundation/vector.h"
#include "kwt/view/aview.h"
#include "kwt/view/ifield_title.h"
#include "kwt/view/value_listeners.h"

class CheckBox;
class IEnum;
class IEvent;
class IRadioBand;

class RadioView : public AView {
public:
    RadioView(const string& title, uint32_t* value, IEnum* enumeration, bool framed);
    ~RadioView() override;

    void* getValue() override { return &current; }
    void addValueListener(EventListener* listener) override { valueListeners.add(listener); }
    void removeValueListener(EventListener* listener) override { valueListeners.remove(listener); }
    IWindow* createTitle() override;
    IWindow* createEditor(IWindow* title) override;
    void load() override;
    void store() override;
    void syncValue() override;
    bool isModified() override { return fieldTitle->isModified(row); }
    void enable() override;
    void disable() override;
    bool isEnabled() override { return disableCount >= 0; }
    void show() override;
    void hide() override;
    bool isVisible() override;

    uint32_t buttonCount() const { return buttons.size(); }
    CheckBox* button(uint32_t i) { return buttons[i].button.get(); }

private:
    void bandChanged(IEvent*);
    void enableButtons(bool on);

    struct Button {
        uint32_t value;
        Reference<CheckBox> button;
    };

    string title;
    uint32_t* value;
    Reference<IEnum> enumeration;
    bool framed;
    int32_t showCount;
    int32_t disableCount;
    uint32_t current;
    bool loading;
    Reference<IRadioBand> radioBand;
    vector<Button> buttons;
    Reference<EventListener> bandListener;
    Reference<IFieldTitle> fieldTitle;
    Reference<IWindow> titleWindow;
    Reference<IWindow> pane;
    unsigned int row;
    ValueListeners valueListeners;
};

IView* radioView(const string& title, uint32_t* value, IEnum* enumeration, bool framed);
