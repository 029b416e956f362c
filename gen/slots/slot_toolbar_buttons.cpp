// The slots' buttons on a toolbar window: a button per slot command, its
// listener set by id, the icon taken from the program's icon sheet.
#include "gen/slots/slot_buttons.h"
#include "kwt/gdi/icon_sheet.h"
#include "kwt/menu/toolbar.h"

namespace {

// Adapts a toolbar window to the slots' button interface. It holds a reference to the toolbar and
// translates the slots' automatic id into the toolbar's own.
class ToolbarButtons : public ISlotButtons {
public:
    explicit ToolbarButtons(IToolbar* t) : toolbar(t) {}
    void* cast(unsigned int id) override
    {
        // Window and toolbar requests go to the wrapped toolbar, so the adapter can stand in for
        // its window.
        if (id == TYPE_ID_WINDOW || id == IToolbar::TYPE_ID)
            return toolbar->cast(id);
        return ISlotButtons::cast(id);
    }
    uint32_t addSeparator(uint32_t id) override
    {
        return toolbar->addSeparator(id == SLOT_BUTTON_AUTOMATIC_ID ? IToolbar::AUTOMATIC_ID : id);
    }
    uint32_t addButton(uint32_t id, const string& text, int32_t icon, EventListener* listener) override
    {
        uint32_t given = id == SLOT_BUTTON_AUTOMATIC_ID ? IToolbar::AUTOMATIC_ID : id;
        // Any negative icon number means a button without a picture; 0 is already a real icon.
        IIcon* picture = icon >= 0 ? getIcon(static_cast<unsigned int>(icon)) : nullptr;
        uint32_t made = toolbar->addButton(given, text, picture, string());
        // Uses the id the toolbar answered, because an automatic id is known only after the button
        // is added.
        toolbar->setListener(made, listener);
        return made;
    }
    void setButtonEnabled(uint32_t id, bool enabled) override { toolbar->setButtonEnabled(id, enabled); }
    void setButtonVisible(uint32_t id, bool visible) override { toolbar->setButtonVisible(id, visible); }

private:
    Reference<IToolbar> toolbar;
};

} // namespace

ISlotButtons* slotButtonsOf(IBase* holder)
{
    if (!holder)
        return nullptr;
    // Asked first because an adapter also answers as a toolbar and would otherwise be wrapped
    // again.
    if (void* own = holder->cast(ISlotButtons::TYPE_ID))
        return static_cast<ISlotButtons*>(own);
    IToolbar* toolbar = static_cast<IToolbar*>(holder->cast(IToolbar::TYPE_ID));
    return toolbar ? new ToolbarButtons(toolbar) : nullptr;
}

ISlotButtons* slotNewToolbar()
{
    // Keeps the new toolbar alive until the adapter holds its own reference.
    Reference<IToolbar> toolbar(createToolbar(false));
    toolbar->setInsets(Insets(0, 0, 0, 0));
    return new ToolbarButtons(toolbar.get());
}
