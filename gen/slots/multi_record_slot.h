#pragma once
// "multi": a list of element records. The element slot ("c", often a tuple
// of several slots with their own ids) is laid out in an element record of
// its own at realize; the list is one byte vector of such records, and it
// travels as a message-array field (MultiField) with one nested message per
// element.
#include <stdint.h>

#include "foundation/vector.h"
#include "gen/slots/multi_slots.h"

class MultiField;
class RecordAccessor;

class SMulti : public AMulti {
public:
    SMulti() : opt(false), elementSize(0), records(nullptr), layout(nullptr) {}
    ~SMulti() override;
    void setup(const JSNode* node);
    bool holdsOnlySetObjects() const override;

    void release() override;
    member getMbr() override;
    void ctor(void* record) override;
    void dtor(void* record) override;
    void copy(void* to, const void* from) override;
    IConvertor* createConvertor() override;
    void constructList(void* list) override;
    void destroyList(void* list) override;
    uint32_t listSize() override;

    bool opt;
    // The size of one element record before rounding to the stride.
    uint32_t elementSize;
    // Slots the element's realize registered (tuple elements and the like).
    vector<Slot*> children; // owned

protected:
    void reserveList(SlotMaster* master) override;
    bool presenceAt(uint32_t* at) override
    {
        *at = sizeof(vector<unsigned char>);
        return true;
    }

public:
    IAccessor* handedOutAccessor() override;

private:
    MultiField* records;    // the bound field, held by the slot
    RecordAccessor* layout; // the accessor, held as accessor; null before
};
