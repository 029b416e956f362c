#pragma once
// The toolbar buttons that command, context-menu and toggle slots put into
// a form's or a table window's toolbar. The slots see the toolbar only
// through ISlotButtons, so their choices (which button, which id, enabled or
// shown) are tested where no toolbar window exists.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/event.h"
#include "foundation/string.h"
#include "foundation/type_ids.h"
#include "kwt/view/aview.h"

// A button id the toolbar chooses (distinct from every other button's).
static const uint32_t SLOT_BUTTON_AUTOMATIC_ID = 0xFFFFFFFFu;
// No icon on the button.
static const int32_t SLOT_BUTTON_NO_ICON = -1;

class ISlotButtons : public virtual IBase {
public:
    enum { TYPE_ID = TYPE_ID_SLOT_BUTTONS };
    // Adds a button that tells the listener when pressed; answers its id
    // (the given one, or a new one for SLOT_BUTTON_AUTOMATIC_ID).
    virtual uint32_t addButton(uint32_t id, const string& text, int32_t icon, EventListener* listener) = 0;
    // A separator line after the buttons so far; answers its id (chosen
    // as for buttons).
    virtual uint32_t addSeparator(uint32_t id) = 0;
    virtual void setButtonEnabled(uint32_t id, bool enabled) = 0;
    virtual void setButtonVisible(uint32_t id, bool visible) = 0;
    void* cast(unsigned int id) override { return id == TYPE_ID ? static_cast<ISlotButtons*>(this) : nullptr; }
};

// The buttons of what a form pane or table window holds as its toolbar: the
// holder itself when it answers ISlotButtons, else its toolbar (class id
// 3) where toolbars are built; null when it has none. Count 0.
ISlotButtons* slotButtonsOf(IBase* holder);
// A new toolbar of a form, without margins, as its buttons (one reference);
// its window answers class id 1 (where windows are built).
ISlotButtons* slotNewToolbar();

// One toolbar button as a view of the form: conditions and groups disable
// and hide it like any field. Enabling and showing nest: the button is
// enabled while the enable count is not negative and shown while the
// visibility count is positive.
class ToolbarButtonView : public AView {
public:
    ToolbarButtonView(ISlotButtons* buttons, uint32_t id);
    IWindow* createEditor(IWindow*) override { return nullptr; }
    void load() override {}
    void enable() override;
    void disable() override;
    bool isEnabled() override { return enableCount >= 0; }
    void show() override;
    void hide() override;
    bool isVisible() override { return visibleCount > 0; }
    uint32_t buttonId() const { return id; }

private:
    Reference<ISlotButtons> buttons;
    uint32_t id;
    int enableCount;
    int visibleCount;
};
