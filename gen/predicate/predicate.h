#pragma once
// A yes/no test of one value: the address of a value in an object record, or
// null for facts about the connected device. A predicate owns its
// sub-predicates and deletes them with itself.
struct JSNode;

class Predicate {
public:
    Predicate() {}
    virtual ~Predicate() {}
    virtual bool test(void const* value) = 0;
    virtual void touch() {}

private:
    Predicate(Predicate const&) = delete;
    Predicate& operator=(Predicate const&) = delete;
};

// Builds the predicate of a descriptor node; null when the node names no
// predicate that can be built.
Predicate* createPredicate(JSNode const* node);

// Until the predicate kinds are built, the reader above answers through this
// hook; without one it builds nothing.
typedef Predicate* (*PredicateReader)(JSNode const* node);
PredicateReader setPredicateReader(PredicateReader reader);
