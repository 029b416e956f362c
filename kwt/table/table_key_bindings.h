#pragma once
// The owner's keys on the table: a key code (with CTRL for Ctrl+key) bound
// to a command id and a listener. Keys pressed with Shift are never bound.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/vector.h"

class EventListener;

class TableKeyBindings {
public:
    enum : uint32_t { CTRL = 0x80000000u };

    // A later binding of the same key replaces the earlier one.
    void add(uint32_t key, EventListener* listener, uint32_t command);
    bool empty() const { return bindings.empty(); }
    // Hands the bound listener a TableKeyEvent; answers whether a binding
    // took the key.
    bool dispatch(uint32_t key, bool ctrl, bool shift);

private:
    struct Binding {
        uint32_t key;
        uint32_t command;
        Reference<EventListener> listener;
    };
    vector<Binding> bindings;
};
