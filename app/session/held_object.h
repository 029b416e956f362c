#pragma once
// A device object kept by its container (an object holder), seen by name:
// the values the session's trackers count on and the texts its title shows.
// Values are the object's slots, found by name in the object's type; a slot
// the type lacks reads as absent, never as an error.
#include <stdint.h>

#include "app/session/device_trackers.h"
#include "foundation/base.h"
#include "foundation/event.h"
#include "foundation/string.h"
#include "views/slot_ref.h"

class IObject;

class HeldObject : public ITrackedObject {
public:
    enum { MAX_VALUES = 8 };

    // names: the slot of each value, at most MAX_VALUES, kept (static
    // texts). updates hears the container's changes of the object while
    // listening. Both object and listener are counted.
    HeldObject(IObject* object, const char* const* names, uint32_t count, EventListener* updates);
    ~HeldObject() override;

    // A number slot of 32 or 64 bits.
    bool has(uint32_t value) override;
    uint64_t get(uint32_t value) override;
    // Sets the number and tells the container that the object changed, so
    // that views of it follow the count.
    void set(uint32_t value, uint64_t number) override;
    void listen(bool on) override;
    void refresh() override;

    // A text slot's value; empty when there is no such text.
    string text(uint32_t value);
    IObject* object() const { return held; }
    bool isListening() const { return listening; }

private:
    HeldObject(const HeldObject&) = delete;
    HeldObject& operator=(const HeldObject&) = delete;
    void* field(uint32_t value, unsigned int* kind);

    Reference<IObject> held;
    Reference<EventListener> updates;
    ASlotRef refs[MAX_VALUES];
    uint32_t count;
    bool listening;
};
