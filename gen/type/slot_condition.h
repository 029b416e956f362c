#pragma once
// When a slot is shown, editable or sent: a conjunction of terms, each a
// predicate over one slot's value in an object record (or, without a slot,
// over facts of the device). Conditions chain through "oron"; the chain's
// tests are an OR over conditions that are each an AND of their terms.
#include <stdint.h>

#include "foundation/block_object.h"
#include "foundation/vector.h"

class Predicate;
class Slot;
class SlotMaster;
struct JSNode;

class SlotCondition : public BlockObject {
public:
    // The name is copied (the code builder's text stays the caller's).
    explicit SlotCondition(const char* name);
    ~SlotCondition();

    SlotCondition& on(const char* slot, Predicate* predicate);
    SlotCondition& on(const char* owner, const char* slot, Predicate* predicate);
    SlotCondition& on(Slot* slot, Predicate* predicate);
    SlotCondition& on(Predicate* predicate);
    SlotCondition& orOn(const char* name);

    // Reads a "cond" node; null (with the error logged) when a term cannot
    // be used, so the condition is refused whole.
    static SlotCondition* read(const JSNode* node);

    // Finds the slots of the terms and the next condition of the chain.
    // False (with the error logged) when a name finds nothing: the condition
    // is then unusable and the type refuses it.
    bool resolve(SlotMaster& type);

    bool test(void* record) const;
    bool holds(void* record) const;
    bool hides(void* record) const;
    bool locks(void* record) const;
    bool isDynamic() const;
    bool canHide() const;
    // Whether every term's predicate holds nothing but its set's objects
    // (Predicate::holdsOnlySetObjects): made in a set, with its terms' list
    // and texts, the condition may then go with the set's drop unread.
    bool holdsOnlySetObjects() const;

    const char* getName() const { return name; }
    const char* getOrOn() const { return orOnName; }
    SlotCondition* getNext() const { return next; }
    uint32_t termCount() const { return terms.size(); }
    // A term's slot (null for a term on device facts or one never
    // resolved) and its predicate (null when it has none).
    Slot* termSlot(uint32_t i) const { return terms[i].slot; }
    Predicate* termPredicate(uint32_t i) const { return terms[i].predicate; }

    uint32_t index;
    bool hide;
    bool makero;
    bool hidedynamicly;

private:
    SlotCondition(const SlotCondition&) = delete;
    SlotCondition& operator=(const SlotCondition&) = delete;

    struct Term {
        const char* slotName;
        Slot* slot;
        const char* ownerName;
        Slot* owner;
        Predicate* predicate; // owned
    };
    bool passes(const Term& term, void* record) const;
    void addTerm(const char* ownerName, const char* slotName, Slot* slot, Predicate* predicate);

    // Shared texts (foundation/shared_text.h), like the slots' names.
    const char* name;
    vector<Term> terms;
    const char* orOnName;
    SlotCondition* next;
};

// The code builder: a new condition of that name.
SlotCondition& scond(const char* name);
