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

private:
    Predicate(const Predicate&) = delete;
    Predicate& operator=(const Predicate&) = delete;
};
