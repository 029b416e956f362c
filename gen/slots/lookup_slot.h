#pragma once
// The lookup slot ("lookup"): a text found in another object map. Each
// object of the map under "path" offers its "dst" slot's text as a key and
// its "val" slot's text as the value; a record shows the value whose key is
// its own "src" slot's text, or nothing. Always read-only; it claims no
// record space (its views and columns hand it the record itself). A lookup
// without its path or any of its three names is refused.
#include <stdint.h>

#include "gen/slots/slot.h"

struct JSNode;

class SLookup : public ATextSlot {
public:
    SLookup() : path(nullptr), src(nullptr), dst(nullptr), val(nullptr) { readOnly = true; }
    ~SLookup() override;
    void setup(const JSNode* node);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    // An object's id, shown by the object's name.
    bool holdsPlainNumber() override { return true; }
    IConvertor* createConvertor() override;
    string toString(void* record) override;
    bool holdsOnlySetObjects() const override { return valuesGoWithSet(); }

    unsigned int* path; // gen/slots/slot_path.h
    const char* src;    // shared texts (foundation/shared_text.h)
    const char* dst;
    const char* val;
};

// Formats a record by its src slot's text looked up in the map under the
// path. It watches the map from its first use while it lives, follows each
// added, changed and removed object, and tells its own listeners.
IConvertor* lookupConvertor(const unsigned int* path, const char* src, const char* dst, const char* val);
