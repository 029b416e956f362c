#pragma once
// Element access to a multi-value field, whatever its layout in the record
// (a vector, two parallel vectors, a bit word). The list pointer of count,
// get, clear and add points to the field in the record.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/member.h"
#include "foundation/object_set.h"

class IAccessor : public IBase {
public:
    virtual ~IAccessor() {}
    virtual unsigned int elementSize() = 0;
    // Constructs an empty element in raw storage of elementSize() bytes.
    virtual void initElement(void* element) = 0;
    virtual void destroyElement(void* element) = 0;
    virtual unsigned int count(const void* list) = 0;
    // Copies element i (below count) into an initialised element.
    virtual void get(const void* list, unsigned int i, void* element) = 0;
    virtual void clear(void* list) = 0;
    virtual void add(void* list, const void* element) = 0;
    // Marks the accessor as handed out to a holder outside the object set
    // that made it (foundation/object_set.h), with every accessor it holds,
    // so that the set's drop leaves them all to the holder. Every accessor
    // is a block object, but for those that last the program's life (of no
    // set: nothing to keep).
    virtual void keepHandedOut() { ObjectSet::keep(dynamic_cast<void*>(this)); }
    // One that lasts the program's life serves every list of its kind and
    // is counted by no holder (HeldAccessor).
    virtual bool lasts() const { return false; }
};

// Holds an accessor as Reference does, but counts none that lasts: a holder
// dropped unread with its object set then leaves no count behind on it.
class HeldAccessor {
public:
    HeldAccessor() : object(nullptr) {}
    HeldAccessor(IAccessor* p) : object(nullptr) { *this = p; }
    // Out of line: every list kind's realize sets its accessor, and an
    // inline copy in each was read from the second level at its slots.
    HeldAccessor& operator=(IAccessor* p);
    IAccessor* get() const { return object; }
    IAccessor* operator->() const { return object; }
    operator IAccessor*() const { return object; }

private:
    HeldAccessor(const HeldAccessor&) = delete;
    HeldAccessor& operator=(const HeldAccessor&) = delete;
    IAccessor* object;
    Reference<IAccessor> counted; // object, unless it lasts
};

// One scratch element on the stack (on the heap only when larger than the
// stack room), initialised and destroyed through its accessor.
class ScratchElement {
public:
    explicit ScratchElement(IAccessor* accessor);
    ~ScratchElement();
    void* get() { return element; }

private:
    ScratchElement(const ScratchElement&) = delete;
    ScratchElement& operator=(const ScratchElement&) = delete;
    IAccessor* owner;
    void* element;
    alignas(16) unsigned char room[96];
};

// vector<unsigned int>; a new element holds the default.
IAccessor* arrayAccessor(unsigned int defaultValue);
// vector<uint64_t>.
IAccessor* bigNumberArrayAccessor();
// vector<string>.
IAccessor* stringArrayAccessor();
// vector<vector<unsigned char> >.
IAccessor* rawArrayAccessor();
// Two vector<vector<unsigned char> > in a row: addresses, then masks.
IAccessor* macNetworkArrayAccessor();
// vector<nv::addr6>: 16-byte addresses.
IAccessor* ip6AddressArrayAccessor();
// vector<Ip6Address>: networks with their prefix length.
IAccessor* ip6NetworkArrayAccessor();
// Two vector<unsigned int> in a row; elements are (first, second).
IAccessor* pairArrayAccessor();
// A NumberPair bit set: elements are the numbers of the on-bits.
IAccessor* bitsAccessor();
// A NumberPair bit set: elements are (bit, excluded) for on- and off-bits.
IAccessor* tristateBitsAccessor();
// Two vector<unsigned int> in a row, included then excluded: (value, excluded).
IAccessor* tristateArrayAccessor();
// Two lists of one record as one list of (first part, second part at
// secondPosition); the list pointer points to the record.
IAccessor* tupleAccessor(const member& secondPosition, IAccessor* first, const member& firstList, IAccessor* second,
                         const member& secondList);
