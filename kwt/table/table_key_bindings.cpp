/*
 * Keeps at most one binding per key code, so the first match in the list settles a key press. add
 * rebinds in place, and dispatch hands the listener a new event.
 */
#include "kwt/table/table_key_bindings.h"

#include "foundation/event.h"
#include "kwt/table/table_key_event.h"

void TableKeyBindings::add(uint32_t key, EventListener* listener, uint32_t command)
{
    for (Binding& b : bindings) {
        if (b.key == key) {
            b.command = command;
            b.listener = listener;
            return;
        }
    }
    bindings.add(Binding{key, command, Reference<EventListener>(listener)});
}

bool TableKeyBindings::dispatch(uint32_t key, bool ctrl, bool shift)
{
    if (shift || bindings.empty())
        return false;
    // A CTRL bit already in key is dropped, so ctrl alone decides it.
    uint32_t code = (key & ~static_cast<uint32_t>(CTRL)) | (ctrl ? static_cast<uint32_t>(CTRL) : 0u);
    for (const Binding& b : bindings) {
        if (b.key != code)
            continue;
        // A key bound to a null listener counts as not taken.
        if (!b.listener)
            return false;
        // The listener may rebind keys while it runs.
        Reference<EventListener> listener(b.listener);
        Reference<IEvent> event(new TableKeyEvent(b.command, code & ~CTRL));
        listener->onEvent(event.get());
        return true;
    }
    return false;
}
