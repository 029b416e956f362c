#pragma once
// The union slot ("union"): one of several alternative slots ("c"). A
// single union keeps which alternative holds the value in a u32 selector:
// read from its own field ("id"), each alternative then filed under its
// selector value ("mapping", else its index), or, without a field, the
// first alternative present in the message. A union that is not single
// shows the first alternative that has a value and lets each pack itself.
#include <stdint.h>

#include "api/packer/held_field.h"
#include "foundation/vector.h"
#include "gen/slots/slot.h"

struct JSNode;

class SUnion : public ATextSlot {
public:
    static const uint32_t NO_DEF = 0xFFFFFFFFu;
    SUnion();
    ~SUnion() override;
    // Once its type adopted the alternatives: its lists are its set's cuts,
    // its packers the set's and its selector's packer the set's to count.
    bool holdsOnlySetObjects() const override
    {
        return adopted && !selectorField.counts() && alternatives.goesWithItsSet() && selectors.goesWithItsSet() &&
               valuesGoWithSet();
    }
    void setup(const JSNode* node);
    // The selector's own field (u32 or bool); makes the union single.
    SUnion& id(nv::u32_id field);
    SUnion& id(nv::bool_id field);
    // Appends an alternative under the next index, or under that selector
    // value; the union owns it until realize.
    SUnion& add(ATextSlot& alternative);
    SUnion& add(ATextSlot& alternative, uint32_t selectorValue);
    bool add(Slot* alternative) override;

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum* list) override;
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
    uint32_t getFieldWidth() override;
    bool packsChild(Slot*, bool, bool) override { return !single; }
    string toString(void* record) override;
    void ctor(void* record) override;
    void copy(void* to, const void* from) override;

    // The alternative filed under a selector value; -1 when none.
    int32_t alternativeFor(uint32_t selectorValue) const;

    vector<Slot*> alternatives;
    vector<uint32_t> selectors; // one per alternative
    bool single;
    uint32_t def;
    bool resolve;
    bool strict;

private:
    void* valueIn(void* record);
    HeldField selectorField; // null without "id"
    bool adopted;
};
