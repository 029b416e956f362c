#pragma once
// Predicates made of other predicates: negation, alternatives, an object
// found by id in a device table, and a slot of an object. Each owns its
// sub-predicates; one built in code without its sub-predicate is never
// true.
#include <stdint.h>

#include "foundation/block_object.h"
#include "foundation/predicate.h"
#include "foundation/vector.h"

class CType;
class Slot;

// "not": the sub-predicate's answer for the same value, inverted.
class NotPredicate : public Predicate, public BlockObject {
public:
    explicit NotPredicate(Predicate* inner) : inner(inner) {}
    ~NotPredicate() override { delete inner; }
    bool test(const void* value) override { return inner && !inner->test(value); }
    bool holdsOnlySetObjects() const override { return !inner || inner->holdsOnlySetObjects(); }

private:
    Predicate* inner;
};

// "or": true at the first sub-predicate that is; false for none.
class OrPredicate : public Predicate, public BlockObject {
public:
    ~OrPredicate() override;
    // Room for n alternatives, with the predicate's set when one is open.
    void reserve(uint32_t n) { alternatives.reserveInOpenSet(n); }
    void add(Predicate* p) { alternatives.add(p); }
    bool test(const void* value) override;
    // Its list a cut of its set and every alternative the set's only.
    bool holdsOnlySetObjects() const override;

private:
    vector<Predicate*> alternatives;
};

// "object": the u32 at the value is an object id; the object map of the
// path finds the object and the sub-predicate tests it. The map is looked
// up at every test: maps come and go with their windows and sessions, and a
// kept pointer would outlive its map.
class ObjectPredicate : public Predicate, public BlockObject {
public:
    // With ownsPath, the path (ended by 0xFFFFFFFF) is freed with the
    // predicate; the code builder's path stays the caller's.
    ObjectPredicate(const uint32_t* path, bool ownsPath, Predicate* inner);
    ~ObjectPredicate() override;
    bool test(const void* value) override;

private:
    const uint32_t* path;
    bool ownsPath;
    Predicate* inner;
};

// The slot of that name in a type, for the "slot" predicate: the
// descriptor type installs it. Answers the previous lookup.
typedef Slot* (*TypeSlotLookup)(CType* type, const char* name);
TypeSlotLookup setTypeSlotLookup(TypeSlotLookup lookup);

// "slot": the value is an object; the sub-predicate tests the address of
// the named slot's value in it. The slot is looked up in the object's type
// on first use and kept for that type. A type without that slot answers
// false, with one log line per predicate.
class SlotPredicate : public Predicate, public BlockObject {
public:
    SlotPredicate(const char* name, bool ownsName, Predicate* inner);
    ~SlotPredicate() override;
    bool test(const void* value) override;

private:
    const char* name;
    bool ownsName;
    Predicate* inner;
    CType* lookedUpIn;
    Slot* slot;
    bool reported;
};

// Code builders; the texts and paths are not copied.
Predicate* pslot(const char* slot, Predicate* inner);
Predicate* pobject(const unsigned int* path, Predicate* inner);
