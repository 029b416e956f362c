#pragma once
// A yes/no test of one value: the address of a value in an object record, or
// null for facts about the connected device. A predicate owns its
// sub-predicates and deletes them with itself. Descriptor predicates, column
// filters and filtered maps all test through it, so it sits below them all.

class Predicate {
public:
    Predicate() {}
    virtual ~Predicate() {}
    virtual bool test(const void* value) = 0;
    virtual void touch() {}
    // Whether it holds nothing but objects of the object set it was made in
    // (no heap block, no count on anything outside): a condition made with
    // it in a set may then go with the set's drop unread.
    virtual bool holdsOnlySetObjects() const { return false; }

private:
    Predicate(const Predicate&) = delete;
    Predicate& operator=(const Predicate&) = delete;
};
