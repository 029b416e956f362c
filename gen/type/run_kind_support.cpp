/*
 * Fills in a run kind's missing name or path and puts a button for its type into a table window.
 * The window form of addOpenEntry only finds the buttons and hands them to the other form, whose
 * listener opens the type's window.
 */
#include "gen/type/run_kind_support.h"

#include "foundation/event.h"
#include "gen/slots/slot_buttons.h"
#include "gen/type/ctype.h"
#include "gen/type/run_window_maker.h"
#include "gen/type/table_window_fill.h"

namespace {

class OpenTypeEntry : public EventListener {
public:
    explicit OpenTypeEntry(CType* t) : type(t) {}
    void onEvent(IEvent*) override { openTypeWindow(type); }

private:
    CType* type; // its service owns it for the session
};

} // namespace

void defaultName(CType* type)
{
    if (!type->getName() && !type->getNameSlot() && type->getTitle())
        type->name(type->getTitle(), static_cast<Slot*>(nullptr), type->getPrefix());
}

const uint32_t* containerPath(const CType* type)
{
    // Static, so the pointer stays valid after the return; the lone end mark makes the path empty.
    static const uint32_t none[1] = {PATH_END};
    return type->getPath() ? type->getPath() : none;
}

void addOpenEntry(CType* type, IWindow* window)
{
    ITableWindowFill* fill = window ? tableWindowFill(window) : nullptr;
    Reference<ISlotButtons> buttons(fill ? fill->slotButtons() : nullptr);
    addOpenEntry(type, buttons.get());
}

void addOpenEntry(CType* type, ISlotButtons* buttons)
{
    if (!buttons)
        return;
    // The title is preferred to the name; with neither, the button gets an empty text, as a string
    // cannot be built from null.
    const char* title = type->getTitle() ? type->getTitle() : type->getName();
    Reference<EventListener> entry(new OpenTypeEntry(type));
    buttons->addButton(SLOT_BUTTON_AUTOMATIC_ID, string(title ? title : ""), SLOT_BUTTON_NO_ICON, entry.get());
}
