#pragma once
#include <stdint.h>

// A boolean bound to one field id, which can be switched off as a whole: an
// inactive field ignores what is set for it.
struct BoolField {
    BoolField(uint32_t id, bool enabled) : id(id), active(enabled && id != 0xFFFFFFFF), value(0) {}

    // Stores value when the field is active and id is its own; answers whether
    // id is its own, active or not.
    bool set(uint32_t fieldId, bool newValue)
    {
        if (fieldId != id)
            return false;
        if (active)
            value = newValue;
        return true;
    }

    uint32_t id;
    uint8_t active;
    uint8_t value;
};
