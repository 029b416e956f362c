#pragma once
// "multituple": two lists of one record shown and edited as one list of
// pairs ("c" holds exactly the two multi-value slots, "sep" the text between
// the parts of a pair). It has no value of its own: the two lists become
// slots of the type, pack their own fields and copy themselves; the tuple
// list reaches them through the record.
#include <stdint.h>

#include "foundation/vector.h"
#include "gen/slots/multi_slots.h"

class SMultiTuple : public AMulti {
public:
    SMultiTuple() : sep(nullptr), adopted(false) {}
    ~SMultiTuple() override;
    // Once its type adopted the two lists, whose list is its set's cut; its
    // accessor, made after the load, marks it (elementAccessor).
    bool holdsOnlySetObjects() const override { return adopted && lists.goesWithItsSet() && valuesGoWithSet(); }
    // What it makes from its lists after the load marks them (partsTaken).
    bool marksTakenParts() const override { return true; }
    void setup(const JSNode* node);

    void realize(SlotMaster* master) override;
    member getMbr() override;
    IConvertor* createConvertor() override;
    FilterFactory* createFilterFor(IEnum*) override { return nullptr; }
    IAccessor* elementAccessor() override;
    // For its convertor: one over what its lists hand out for theirs, so
    // that it reads no list's element slots past their set.
    IAccessor* handedOutAccessor() override;
    IView* createElementView(void* element, bool readOnly) override;
    Slot* lookupSlot(const char*) override { return nullptr; }
    // Storage laid out like the record's two lists, at their places.
    void constructList(void* list) override;
    void destroyList(void* list) override;
    uint32_t listSize() override;

    vector<Slot*> lists; // owned until realize hands them to the type
    const char* sep;     // owned, a shared text

protected:
    void reserveList(SlotMaster*) override {}

private:
    // The two lists once both are laid out; null before.
    AMulti* part(uint32_t i);
    // Where the second part of a pair starts in an element.
    uint32_t secondPosition();
    // The accessor of pairs over the two lists' element accessors.
    IAccessor* pairsOver(IAccessor* firstElements, IAccessor* secondElements);
    IConvertor* pairConvertor();
    void partsTaken();
    bool adopted;
};
