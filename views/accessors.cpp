/*
 * Gives lists of different layouts one element-by-element interface, so that a caller can count,
 * copy out, clear and append without knowing the element type. A caller sizes and initialises an
 * element first, usually through ScratchElement, then lets get assign into it or hands it to add,
 * and destroys it last. The list pointer is cast to the layout the accessor was made for,
 * unchecked, so accessor and field must be paired correctly. Accessors keep no per-list state,
 * which lets most kinds be served by one shared object; tuples, and number lists past the shared
 * defaults, get counted objects of their own.
 */
#include "views/accessor.h"

#include "foundation/block_object.h"
#include "foundation/ip6_address.h"
#include "foundation/message.h"
#include "foundation/member_type.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "views/held_member.h"

#include <new>
#include <stdlib.h>

HeldAccessor& HeldAccessor::operator=(IAccessor* p)
{
    // A lasting accessor leaves counted null, so destroying this holder never touches it; one that
    // does not last is counted here and stays alive as long as the holder does.
    counted = p && !p->lasts() ? p : nullptr;
    object = p;
    return *this;
}

ScratchElement::ScratchElement(IAccessor* accessor) : owner(accessor), element(room)
{
    // The size is asked at run time, since a tuple's depends on its parts. Up to 96 bytes stay in
    // room; a 100-byte element goes to the heap.
    unsigned int size = accessor->elementSize();
    if (size > sizeof room)
        element = ::operator new(size);
    accessor->initElement(element);
}

ScratchElement::~ScratchElement()
{
    // The element is destroyed before its storage is released. Comparing with room tells heap from
    // stack, so element must not be changed after construction.
    owner->destroyElement(element);
    if (element != room)
        ::operator delete(element);
}

namespace {

// A vector of T with T elements.
template <class T> class VectorAccessor : public IAccessor, public BlockObject {
public:
    typedef vector<T> List;
    unsigned int elementSize() override { return sizeof(T); }
    // T() value-initialises, so plain numbers start at zero and not at whatever the raw storage
    // held.
    void initElement(void* element) override { new (element) T(); }
    void destroyElement(void* element) override { static_cast<T*>(element)->~T(); }
    unsigned int count(const void* list) override { return static_cast<const List*>(list)->size(); }
    // Assigns over an existing T, so the element must have been through initElement; a string or
    // vector assigned into raw storage would treat garbage as its old contents. No bounds check is
    // made here: i must be below count.
    void get(const void* list, unsigned int i, void* element) override
    {
        *static_cast<T*>(element) = (*static_cast<const List*>(list))[i];
    }
    void clear(void* list) override { static_cast<List*>(list)->clear(); }
    void add(void* list, const void* element) override
    {
        static_cast<List*>(list)->add(*static_cast<const T*>(element));
    }
};

class NumberArrayAccessor : public VectorAccessor<uint32_t> {
public:
    explicit NumberArrayAccessor(uint32_t def) : defaultValue(def) {}
    // Replaces the zero start of the base class: with a default of 7, an element reads 7 until get
    // or the caller overwrites it.
    void initElement(void* element) override { *static_cast<uint32_t*>(element) = defaultValue; }

private:
    uint32_t defaultValue;
};

// Two vectors of T in a row; an element is one T from each. A second vector
// shorter than the first gives T() for the missing entries.
template <class T> class PairedVectorAccessor : public IAccessor, public BlockObject {
public:
    typedef vector<T> List;
    // Both halves lie side by side, as in T[2]: a pair of uint32_t takes 8 bytes, the second at
    // byte 4.
    unsigned int elementSize() override { return 2 * sizeof(T); }
    void initElement(void* element) override
    {
        new (element) T();
        new (static_cast<T*>(element) + 1) T();
    }
    void destroyElement(void* element) override
    {
        static_cast<T*>(element)[0].~T();
        static_cast<T*>(element)[1].~T();
    }
    // The first vector alone sets the length; extra entries in a longer second one are not
    // reached.
    unsigned int count(const void* list) override { return static_cast<const List*>(list)[0].size(); }
    void get(const void* list, unsigned int i, void* element) override
    {
        // The field is read as an array of two vectors, so they must be adjacent in the record and
        // in this order.
        const List* lists = static_cast<const List*>(list);
        T* e = static_cast<T*>(element);
        e[0] = lists[0][i];
        e[1] = i < lists[1].size() ? lists[1][i] : T();
    }
    void clear(void* list) override
    {
        static_cast<List*>(list)[0].clear();
        static_cast<List*>(list)[1].clear();
    }
    void add(void* list, const void* element) override
    {
        const T* e = static_cast<const T*>(element);
        static_cast<List*>(list)[0].add(e[0]);
        static_cast<List*>(list)[1].add(e[1]);
    }
};

// The i-th one bit of a word, counted from bit 0; 32 when there is none.
uint32_t nthOneBit(uint32_t word, uint32_t i)
{
    // For word 0x16 (bits 1, 2 and 4) and i = 1, bit 1 lowers i to 0 and bit 2 is returned.
    for (uint32_t bit = 0; bit < 32; ++bit) {
        if (word & (1u << bit)) {
            if (i == 0)
                return bit;
            --i;
        }
    }
    return 32;
}

uint32_t oneBits(uint32_t word)
{
    uint32_t n = 0;
    // word & (word - 1) drops the lowest one bit, so the loop runs once per one bit: 12 becomes 8,
    // then 0, giving 2.
    for (; word; word &= word - 1)
        ++n;
    return n;
}

// Element layout shared by both tristate accessors; a caller of either reads and fills elements in
// this form.
struct FlaggedValue {
    uint32_t value;
    uint8_t excluded;
};

// Elements come out in rising bit order whatever order they were added in, and adding a number
// twice leaves one element. Only the first word is listed; the second matters to add alone.
class BitsAccessor : public IAccessor, public BlockObject {
public:
    unsigned int elementSize() override { return sizeof(uint32_t); }
    void initElement(void*) override {}
    void destroyElement(void*) override {}
    unsigned int count(const void* list) override { return oneBits(static_cast<const NumberPair*>(list)->first); }
    void get(const void* list, unsigned int i, void* element) override
    {
        *static_cast<uint32_t*>(element) = nthOneBit(static_cast<const NumberPair*>(list)->first, i);
    }
    void clear(void* list) override { static_cast<NumberPair*>(list)->first = 0; }
    void add(void* list, const void* element) override
    {
        // The remainder keeps the shift below 32, beyond which it is undefined; 35 therefore lands
        // on bit 3. Dropping the bit from the second word keeps a number from being both on and
        // off.
        uint32_t bit = 1u << (*static_cast<const uint32_t*>(element) % 32);
        static_cast<NumberPair*>(list)->first |= bit;
        static_cast<NumberPair*>(list)->second &= ~bit;
    }
};

class TristateBitsAccessor : public IAccessor, public BlockObject {
public:
    unsigned int elementSize() override { return sizeof(FlaggedValue); }
    void initElement(void*) override {}
    void destroyElement(void*) override {}
    unsigned int count(const void* list) override
    {
        const NumberPair* p = static_cast<const NumberPair*>(list);
        // The union counts a bit set in both words once, matching the numbering get uses.
        return oneBits(p->first | p->second);
    }
    void get(const void* list, unsigned int i, void* element) override
    {
        const NumberPair* p = static_cast<const NumberPair*>(list);
        FlaggedValue* e = static_cast<FlaggedValue*>(element);
        e->value = nthOneBit(p->first | p->second, i);
        // A bit set in both words counts as included. With first = 5 and second = 2 the union is
        // 7, and i = 1 gives bit 1, excluded. The test for 32 guards the shift when nthOneBit
        // finds nothing.
        e->excluded = e->value < 32 && !(p->first & (1u << e->value));
    }
    void clear(void* list) override
    {
        static_cast<NumberPair*>(list)->first = 0;
        static_cast<NumberPair*>(list)->second = 0;
    }
    void add(void* list, const void* element) override
    {
        const FlaggedValue* e = static_cast<const FlaggedValue*>(element);
        uint32_t bit = 1u << (e->value % 32);
        if (e->excluded)
            static_cast<NumberPair*>(list)->second |= bit;
        else
            static_cast<NumberPair*>(list)->first |= bit;
    }
};

// Lists all included values before the excluded ones, so a mixed sequence of adds comes back
// regrouped, though each group keeps its own order.
class TristateArrayAccessor : public IAccessor, public BlockObject {
public:
    typedef vector<uint32_t> List;
    unsigned int elementSize() override { return sizeof(FlaggedValue); }
    void initElement(void*) override {}
    void destroyElement(void*) override {}
    unsigned int count(const void* list) override
    {
        const List* l = static_cast<const List*>(list);
        return l[0].size() + l[1].size();
    }
    void get(const void* list, unsigned int i, void* element) override
    {
        const List* l = static_cast<const List*>(list);
        FlaggedValue* e = static_cast<FlaggedValue*>(element);
        // Indexes past the first vector continue in the second: with included {5, 7} and excluded
        // {9}, i = 2 reads entry 2 - 2 = 0 there and gives 9, excluded.
        e->excluded = i >= l[0].size();
        e->value = e->excluded ? l[1][i - l[0].size()] : l[0][i];
    }
    void clear(void* list) override
    {
        static_cast<List*>(list)[0].clear();
        static_cast<List*>(list)[1].clear();
    }
    void add(void* list, const void* element) override
    {
        const FlaggedValue* e = static_cast<const FlaggedValue*>(element);
        static_cast<List*>(list)[e->excluded ? 1 : 0].add(e->value);
    }
};

// Joins two lists by index. The first part sits at the start of the element and the second at
// secondPosition, which must leave room for the first part and suit the second's alignment.
class TupleAccessor : public IAccessor, public BlockObject {
public:
    TupleAccessor(const member& position, IAccessor* a, const member& aList, IAccessor* b, const member& bList)
        : secondPosition(position), first(a), firstList(aList), second(b), secondList(bList)
    {
    }
    // The second part ends the element, so its offset plus its size is the whole: offset 8 and
    // size 4 give 12.
    unsigned int elementSize() override { return secondPosition.offset() + second->elementSize(); }
    void keepHandedOut() override
    {
        // The parts must be kept too, as this object still calls them after the set is dropped; a
        // lasting part ignores the call.
        IAccessor::keepHandedOut();
        first->keepHandedOut();
        second->keepHandedOut();
    }
    void initElement(void* element) override
    {
        first->initElement(element);
        second->initElement(secondPart(element));
    }
    void destroyElement(void* element) override
    {
        first->destroyElement(element);
        second->destroyElement(secondPart(element));
    }
    unsigned int count(const void* record) override
    {
        unsigned int a = first->count(firstList.at<void>(record));
        unsigned int b = second->count(secondList.at<void>(record));
        // Stops at the shorter list, so get has an entry in both for each index below count.
        return a < b ? a : b;
    }
    void get(const void* record, unsigned int i, void* element) override
    {
        first->get(firstList.at<void>(record), i, element);
        second->get(secondList.at<void>(record), i, secondPart(element));
    }
    void clear(void* record) override
    {
        first->clear(firstList.at<void>(record));
        second->clear(secondList.at<void>(record));
    }
    void add(void* record, const void* element) override
    {
        first->add(firstList.at<void>(record), element);
        second->add(secondList.at<void>(record), secondPosition.at<void>(element));
    }

private:
    void* secondPart(void* element) { return secondPosition.at<void>(element); }
    HeldMember secondPosition;
    HeldAccessor first;
    HeldMember firstList;
    HeldAccessor second;
    HeldMember secondList;
};

// An accessor that holds nothing (or only its element's default) serves
// every list of its kind, so a descriptor set makes none per list: one
// lasts the program's life, in static storage and of no object set. A
// holder past a set's drop (a window's convertor) holds what never goes,
// so there is nothing to keep when it is handed out. Holders count it not
// (HeldAccessor); its own count of one, the program's, keeps any Reference
// from deleting it.
template <class A> class Lasting final : public A {
public:
    template <class... Args> explicit Lasting(const Args&... args) : A(args...) { this->addRef(); }
    void keepHandedOut() override {}
    bool lasts() const override { return true; }
};

template <class A> IAccessor* lasting()
{
    // Raw storage has no destructor to run at exit, so the accessor stays usable while other
    // statics are being destroyed. The static is per A, so each kind has its own.
    alignas(Lasting<A>) static unsigned char room[sizeof(Lasting<A>)];
    // The global ::new is named so that an operator new declared by a base class is not picked for
    // this placement.
    static IAccessor* const made = ::new (room) Lasting<A>();
    return made;
}

} // namespace

// Descriptors give a few element defaults (0 mostly): the first few each
// get a lasting accessor, any other default one of its own.
IAccessor* arrayAccessor(unsigned int defaultValue)
{
    typedef Lasting<NumberArrayAccessor> Shared;
    const unsigned int ROOMS = 8;
    alignas(Shared) static unsigned char room[ROOMS][sizeof(Shared)];
    static unsigned int defaults[ROOMS];
    static IAccessor* made[ROOMS];
    static unsigned int filled = 0;
    // Asking for 0, 5 and 0 again fills rooms 0 and 1 and returns room 0 the third time.
    for (unsigned int i = 0; i < filled; ++i)
        if (defaults[i] == defaultValue)
            return made[i];
    // With all eight rooms taken, each call for a further default makes a new object, even for a
    // default asked for before; it does not last, so HeldAccessor counts it.
    if (filled == ROOMS)
        return new NumberArrayAccessor(defaultValue);
    defaults[filled] = defaultValue;
    made[filled] = ::new (room[filled]) Shared(defaultValue);
    // The increment comes after the index is used, so filled covers only rooms whose default and
    // accessor are both set.
    return made[filled++];
}

IAccessor* bigNumberArrayAccessor() { return lasting<VectorAccessor<uint64_t>>(); }

IAccessor* stringArrayAccessor() { return lasting<VectorAccessor<string>>(); }

IAccessor* rawArrayAccessor() { return lasting<VectorAccessor<vector<unsigned char>>>(); }

IAccessor* macNetworkArrayAccessor() { return lasting<PairedVectorAccessor<vector<unsigned char>>>(); }

IAccessor* ip6AddressArrayAccessor() { return lasting<VectorAccessor<nv::addr6>>(); }

IAccessor* ip6NetworkArrayAccessor() { return lasting<VectorAccessor<Ip6Address>>(); }

IAccessor* pairArrayAccessor() { return lasting<PairedVectorAccessor<uint32_t>>(); }

IAccessor* bitsAccessor() { return lasting<BitsAccessor>(); }

IAccessor* tristateBitsAccessor() { return lasting<TristateBitsAccessor>(); }

IAccessor* tristateArrayAccessor() { return lasting<TristateArrayAccessor>(); }

IAccessor* tupleAccessor(const member& secondPosition, IAccessor* first, const member& firstList, IAccessor* second,
                         const member& secondList)
{
    // Made anew per call, since positions and parts differ from list to list; it is counted by its
    // holders.
    return new TupleAccessor(secondPosition, first, firstList, second, secondList);
}
