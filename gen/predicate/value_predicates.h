#pragma once
// Predicates over one value in an object record; the value is the address
// of that value, and a null address is never true. Numbers are kept as the
// descriptor wrote them (64 bits), so a number beyond 32 bits equals no
// 32-bit value instead of its low bits.
#include <stdint.h>

#include "foundation/block_object.h"
#include "foundation/predicate.h"
#include "foundation/string.h"
#include "foundation/vector.h"

// "bool": the byte at the value equals the flag (0 or 1).
class BoolPredicate : public Predicate, public BlockObject {
public:
    explicit BoolPredicate(bool flag) : flag(flag) {}
    bool test(const void* value) override;
    bool holdsOnlySetObjects() const override { return true; }

private:
    bool flag;
};

// "number": the u32 at the value is one of the numbers.
class NumberPredicate : public Predicate, public BlockObject {
public:
    explicit NumberPredicate(const vector<uint64_t>& numbers) : numbers(numbers), listOfSet(false) {}
    // listOfSet: the list was cut in the open set (vector::reserveInOpenSet),
    // as the reader's is; a list of the heap would outlive the set's drop.
    NumberPredicate(vector<uint64_t>&& numbers, bool listOfSet)
        : numbers(static_cast<vector<uint64_t>&&>(numbers)), listOfSet(listOfSet)
    {
    }
    bool test(const void* value) override;
    bool holdsOnlySetObjects() const override { return listOfSet; }

private:
    vector<uint64_t> numbers;
    bool listOfSet;
};

// "numarrayany": the value is a vector<unsigned int> that holds the number.
class NumberArrayAnyPredicate : public Predicate, public BlockObject {
public:
    explicit NumberArrayAnyPredicate(uint64_t number) : number(number) {}
    bool test(const void* value) override;
    bool holdsOnlySetObjects() const override { return true; }

private:
    uint64_t number;
};

// "bitmap": (the u32 at the value AND mask) equals the value.
class BitmapPredicate : public Predicate, public BlockObject {
public:
    BitmapPredicate(uint64_t mask, uint64_t bits) : mask(mask), bits(bits) {}
    bool test(const void* value) override;
    bool holdsOnlySetObjects() const override { return true; }

private:
    uint64_t mask;
    uint64_t bits;
};

// "string": the value is a string whose bytes equal the text.
class StringPredicate : public Predicate, public BlockObject {
public:
    explicit StringPredicate(string text) : text(static_cast<string&&>(text)) {}
    bool test(const void* value) override;

private:
    string text;
};
