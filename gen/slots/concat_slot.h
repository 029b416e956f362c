#pragma once
// The joined text ("concat"): two parts, each the value of a slot named in
// the same type or of a slot embedded in the node, joined by a separator
// when both have text. Types use it for composed texts such as an object's
// display name; it has no value and no field of its own.
#include "gen/slots/slot.h"

struct JSNode;

class SConcat : public Slot {
public:
    SConcat() : separator(nullptr) {}
    ~SConcat() override;
    void setup(const JSNode* node);
    void realize(SlotMaster* master) override;
    string toString(void* record) override;
    // Its parts of its own go with it while they would go alone; showing
    // one caches its convertor, and marks the joined text to be visited.
    bool holdsOnlySetObjects() const override;

    struct Part {
        Part() : name(nullptr), embedded(nullptr), slot(nullptr) {}
        const char* name; // shared text; null for an embedded slot
        Slot* embedded;   // owned
        Slot* slot;       // the slot whose text is shown; null when unresolved
    };
    Part first, second;
    const char* separator; // shared text; null for none
};

Slot* makeConcatSlot(const JSNode* node);
