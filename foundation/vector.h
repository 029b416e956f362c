#pragma once
// Contiguous arrays that store only two pointers; the capacity is the size
// recorded with their heap block (foundation/sized_block.h). Elements are moved by plain byte copies when the block
// moves, so an element kind must not point into itself (strings, references, vectors and lists all qualify).
#include "foundation/base.h"
#include "foundation/sized_block.h"

#include <new>
#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <type_traits>

class vector_base {
public:
    vector_base() : first(nullptr), last(nullptr) {}
    ~vector_base();

    void swap(vector_base& other)
    {
        unsigned char* b = first;
        unsigned char* e = last;
        first = other.first;
        last = other.last;
        other.first = b;
        other.last = e;
    }

    // An empty vector without a block grows from now on in the descriptor
    // blocks (sizedBlockInDescriptorBlocks), for the lists of a descriptor
    // set's objects; elsewhere, and under the address sanitizer, a no-op.
    void growInDescriptorBlocks()
    {
        if (!first)
            first = last = static_cast<unsigned char*>(sizedBlockInDescriptorBlocks());
    }

    // Moves the elements into one exact cut of the descriptor blocks, for a
    // list of a descriptor set's object once it is built (it grew on the
    // heap, whose blocks the next object's lists then take again); an empty
    // list grows there from now on. Under the address sanitizer a no-op.
    void settleInDescriptorBlocks()
    {
        // Most lists a build settles never had a block: nothing to move.
        if (first)
            settleBlockInDescriptorBlocks();
        else
            growInDescriptorBlocks();
    }

    // The same two for a list of an object of the open object set
    // (foundation/object_set.h), owned by an object that goes with its set
    // and is never kept past it (slots, conditions, predicates): the list is
    // cut from the set's blocks and asks the heap nothing. With no set open
    // settleInDescriptorBlocks and reserve as usual. reserveInOpenSet_raw
    // gives an empty list without a block exactly the bytes asked for.
    void settleInOpenSet();
    void reserveInOpenSet_raw(uint32_t bytes);
    // Empty, or a cut of a live set: the list needs no free of its own
    // when its owner is left to the set's drop (sizedBlockGoesWithItsSet).
    bool goesWithItsSet() const { return sizedBlockGoesWithItsSet(first); }
    // For the list of an object handed out past its set after all: a cut
    // of a set moves into a heap block of its own (its elements copied), as
    // the set's drop would take the cut from under it; any other block
    // stays.
    void leaveItsSet();
    // One of the two settles, for a list whose owner goes with the open set
    // or not (a list that never had a block grows in the descriptor blocks
    // either way). Out of line: a type settles eight lists, and inline
    // copies of both roads cost a set's build more instruction misses than
    // the calls.
    void settleWithOwner(bool ownerOfOpenSet);

    // Makes the block hold at least the given bytes; never shrinks.
    void reserve_raw(uint32_t bytes, uint32_t elementSize);
    // Like reserve_raw, for a list that settleInDescriptorBlocks will settle:
    // without a block yet, it borrows one that an earlier settle gave back
    // (sizedBlockForSettling) instead of asking the heap.
    void reserveForSettling_raw(uint32_t bytes);
    // Opens a gap of count elements before position; answers the gap.
    unsigned char* insert_raw(unsigned char* position, uint32_t count, uint32_t elementSize);
    unsigned char* erase_raw(unsigned char* from, unsigned char* to);

    uint32_t byteSize() const { return static_cast<uint32_t>(last - first); }
    uint32_t byteCapacity() const { return static_cast<uint32_t>(sizedBlockSize(first)); }

protected:
    unsigned char* first;
    unsigned char* last;

private:
    void settleBlockInDescriptorBlocks();

    vector_base(const vector_base&) = delete;
    vector_base& operator=(const vector_base&) = delete;
};

template <class T> class vector : public vector_base {
public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;

    vector() {}
    explicit vector(uint32_t n)
    {
        T* p = gap(begin(), n);
        for (uint32_t i = 0; i < n; ++i)
            new (p + i) T();
    }
    vector(uint32_t n, const T& fill) { insert(begin(), n, fill); }
    vector(const T* from, const T* to) { insert(begin(), from, to); }
    vector(const vector& other) { insert(begin(), other.begin(), other.end()); }
    vector(vector&& other) { swap(other); }
    ~vector() { destroy(begin(), end()); }

    vector& operator=(const vector& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    vector& operator=(vector&& other)
    {
        if (this != &other) {
            vector gone;
            gone.swap(other);
            swap(gone);
        }
        return *this;
    }

    iterator begin() { return reinterpret_cast<T*>(first); }
    iterator end() { return reinterpret_cast<T*>(last); }
    const_iterator begin() const { return reinterpret_cast<const T*>(first); }
    const_iterator end() const { return reinterpret_cast<const T*>(last); }
    T* data() { return begin(); }
    const T* data() const { return begin(); }

    uint32_t size() const { return byteSize() / sizeof(T); }
    uint32_t capacity() const { return byteCapacity() / sizeof(T); }
    bool empty() const { return first == last; }

    T& operator[](uint32_t i) { return begin()[i]; }
    const T& operator[](uint32_t i) const { return begin()[i]; }
    T& front() { return *begin(); }
    const T& front() const { return *begin(); }
    T& back() { return end()[-1]; }
    const T& back() const { return end()[-1]; }

    void reserve(uint32_t n)
    {
        if (n > capacity())
            reserve_raw(bytesFor(n), sizeof(T));
    }

    // Room for n elements in a list that will be settled (vector_base).
    void reserveForSettling(uint32_t n) { reserveForSettling_raw(bytesFor(n)); }
    // An add to a list that will be settled: one that stays empty borrows
    // no block, the first add borrows one (reserveForSettling).
    void addSettling(const T& value)
    {
        if (!capacity())
            reserveForSettling(4);
        add(value);
    }
    // Room for n elements in a list of an object of the open set, cut from
    // it at that size when the list has no block yet (vector_base).
    void reserveInOpenSet(uint32_t n)
    {
        if (n > capacity())
            reserveInOpenSet_raw(bytesFor(n));
    }

    // Doubles the capacity when full (at least one element). Only the full
    // case, out of line, looks at where the value lives: an append that a
    // loop inlines is a bound check and a store. The full case answers the
    // new end, so that a loop's end need not be read back from memory.
    void add(const T& value)
    {
        if (roomForOne()) {
            new (end()) T(value);
            last += sizeof(T);
        } else if constexpr (byCopy)
            last = addGrowingCopy(value);
        else
            last = addGrowing(value);
    }
    void add(T&& value)
    {
        if (roomForOne()) {
            new (end()) T(static_cast<T&&>(value));
            last += sizeof(T);
        } else
            last = addGrowing(static_cast<T&&>(value));
    }
    void push_back(const T& value) { add(value); }
    void push_back(T&& value) { add(static_cast<T&&>(value)); }
    void pop_back() { erase(end() - 1); }

    iterator insert(iterator position, const T& value) { return insert(position, 1, value); }
    iterator insert(iterator position, uint32_t n, const T& value)
    {
        if (n == 0)
            return position;
        ptrdiff_t inside = aliasOffset(&value);
        uint32_t at = static_cast<uint32_t>(reinterpret_cast<unsigned char*>(position) - first);
        T* p = gap(position, n);
        const T* source = &value;
        if (inside >= 0)
            source =
                reinterpret_cast<const T*>(first + inside + (static_cast<uint32_t>(inside) >= at ? n * sizeof(T) : 0));
        for (uint32_t i = 0; i < n; ++i)
            new (p + i) T(*source);
        return p;
    }
    // The source range must not lie inside this vector.
    iterator insert(iterator position, const T* from, const T* to)
    {
        uint32_t n = static_cast<uint32_t>(to - from);
        if (n == 0)
            return position;
        T* p = gap(position, n);
        for (uint32_t i = 0; i < n; ++i)
            new (p + i) T(from[i]);
        return p;
    }

    iterator erase(iterator position) { return erase(position, position + 1); }
    iterator erase(iterator from, iterator to)
    {
        destroy(from, to);
        return reinterpret_cast<T*>(
            erase_raw(reinterpret_cast<unsigned char*>(from), reinterpret_cast<unsigned char*>(to)));
    }
    void clear() { erase(begin(), end()); }

    void assign(const T* from, const T* to)
    {
        clear();
        insert(begin(), from, to);
    }

    void resize(uint32_t n, const T& fill = T())
    {
        if (n < size())
            erase(begin() + n, end());
        else if (n > size())
            insert(end(), n - size(), fill);
    }

    // Opens n elements at the end without writing them, for a writer that
    // stores every one of them before anything reads them; answers the
    // first. Only for plain elements, which need no constructor to exist.
    T* extend(uint32_t n)
    {
        static_assert(std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value,
                      "extend leaves elements unconstructed");
        T* at = end();
        if (static_cast<uint64_t>(byteSize()) + static_cast<uint64_t>(n) * sizeof(T) <= byteCapacity()) {
            last += n * sizeof(T);
            return at;
        }
        return gap(at, n);
    }

    bool operator==(const vector& other) const
    {
        if (size() != other.size())
            return false;
        for (uint32_t i = 0; i < size(); ++i)
            if (!(begin()[i] == other.begin()[i]))
                return false;
        return true;
    }
    bool operator!=(const vector& other) const { return !(*this == other); }

private:
    // Small plain values reach the full case as a copy, so that the caller's
    // variable need not live in memory for the fast path's sake.
    static constexpr bool byCopy = std::is_trivially_copyable<T>::value && sizeof(T) <= 2 * sizeof(void*);
    ZV_NOINLINE unsigned char* addGrowingCopy(T value)
    {
        grow();
        new (end()) T(value);
        return last + sizeof(T);
    }
    // The value may live inside this vector: its offset survives the move.
    ZV_NOINLINE unsigned char* addGrowing(const T& value)
    {
        const T* source = &value;
        ptrdiff_t inside = aliasOffset(source);
        grow();
        if (inside >= 0)
            source = reinterpret_cast<const T*>(first + inside);
        new (end()) T(*source);
        return last + sizeof(T);
    }
    ZV_NOINLINE unsigned char* addGrowing(T&& value)
    {
        T* source = &value;
        ptrdiff_t inside = aliasOffset(source);
        grow();
        if (inside >= 0)
            source = reinterpret_cast<T*>(first + inside);
        new (end()) T(static_cast<T&&>(*source));
        return last + sizeof(T);
    }
    void grow()
    {
        uint32_t n = size();
        reserve_raw(bytesFor(n == 0 ? 1 : 2 * static_cast<uint64_t>(n)), sizeof(T));
    }
    // Ends compared, so that the hot path divides nothing (a block need not
    // hold a whole number of elements) and a loop of adds reads the block's
    // end once per growth. As numbers: the end plus one element may lie past
    // the block. An empty vector has no block, and so no room.
    bool roomForOne() const
    {
        return first && reinterpret_cast<uintptr_t>(last) + sizeof(T) <=
                            reinterpret_cast<uintptr_t>(first) + sizedBlockSize(first);
    }
    // A byte count past 32 bits cannot be met: it is out of memory.
    static uint32_t bytesFor(uint64_t n)
    {
        uint64_t bytes = n * sizeof(T);
        return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
    }
    T* gap(T* position, uint32_t n)
    {
        return reinterpret_cast<T*>(insert_raw(reinterpret_cast<unsigned char*>(position), n, sizeof(T)));
    }
    static void destroy(T* from, T* to)
    {
        if (!std::is_trivially_destructible<T>::value)
            for (T* p = from; p != to; ++p)
                p->~T();
    }
    // Byte offset of a value that lives inside this vector's block, else -1.
    ptrdiff_t aliasOffset(const T* value) const
    {
        const unsigned char* v = reinterpret_cast<const unsigned char*>(value);
        if (first && v >= first && v < last)
            return v - first;
        return -1;
    }
};

// The byte vector: the same two pointers, with its own allocation entries.
template <> class vector<unsigned char> : public vector_base {
public:
    typedef unsigned char value_type;
    typedef unsigned char* iterator;
    typedef const unsigned char* const_iterator;

    vector() {}
    explicit vector(uint32_t n) : vector(n, 0) {}
    vector(uint32_t n, unsigned char value)
    {
        alloc_int(n);
        if (n)
            memset(first, value, n);
        last = first + n;
    }
    vector(const unsigned char* from, const unsigned char* to)
    {
        uint32_t n = static_cast<uint32_t>(to - from);
        alloc_int(n);
        if (n)
            memcpy(first, from, n);
        last = first + n;
    }
    vector(const void* bytes, uint32_t n)
        : vector(static_cast<const unsigned char*>(bytes), static_cast<const unsigned char*>(bytes) + n)
    {
    }
    // Without this, (pointer, 0) would pick the range form and end at null.
    vector(const unsigned char* bytes, int n) : vector(static_cast<const void*>(bytes), static_cast<uint32_t>(n)) {}
    vector(const vector& other) : vector(other.begin(), other.end()) {}
    // The part of other from pos, at most n bytes; pos must not exceed its size.
    vector(const vector& other, uint32_t pos, uint32_t n)
    {
        uint32_t rest = other.size() - pos;
        if (n > rest)
            n = rest;
        alloc_int(n);
        if (n)
            memcpy(first, other.first + pos, n);
        last = first + n;
    }
    vector(vector&& other) { swap(other); }

    vector& operator=(const vector& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    vector& operator=(vector&& other)
    {
        if (this != &other) {
            vector gone;
            gone.swap(other);
            swap(gone);
        }
        return *this;
    }

    // Fresh block for a vector that owns none: n = 0 leaves it without one.
    void alloc_int(uint32_t n);
    // Like reserve_raw, through the byte vector's own entry.
    void reserve_int(uint32_t n);
    // Reserves, then zeroes every byte of the block beyond the old block.
    void reserveZeroed(uint32_t n);

    iterator begin() { return first; }
    iterator end() { return last; }
    const_iterator begin() const { return first; }
    const_iterator end() const { return last; }
    unsigned char* data() { return first; }
    const unsigned char* data() const { return first; }

    uint32_t size() const { return byteSize(); }
    uint32_t capacity() const { return byteCapacity(); }
    bool empty() const { return first == last; }

    unsigned char& operator[](uint32_t i) { return first[i]; }
    const unsigned char& operator[](uint32_t i) const { return first[i]; }
    unsigned char& front() { return *first; }
    unsigned char& back() { return last[-1]; }
    unsigned char front() const { return *first; }
    unsigned char back() const { return last[-1]; }

    void reserve(uint32_t n) { reserve_int(n); }

    void add(unsigned char value)
    {
        uint32_t n = size();
        if (n == capacity())
            reserve_int(n == 0 ? 1 : (n > 0x7FFFFFFFu ? 0xFFFFFFFFu : 2 * n));
        *last++ = value;
    }
    void push_back(unsigned char value) { add(value); }
    void pop_back() { --last; }

    // The source range may lie inside this vector.
    iterator insert(iterator position, const unsigned char* from, const unsigned char* to);
    iterator insert(iterator position, const void* bytes, uint32_t n)
    {
        return insert(position, static_cast<const unsigned char*>(bytes), static_cast<const unsigned char*>(bytes) + n);
    }
    iterator insert(iterator position, const unsigned char* bytes, int n)
    {
        return insert(position, static_cast<const void*>(bytes), static_cast<uint32_t>(n));
    }
    iterator insert(iterator position, uint32_t n, unsigned char value);
    iterator insert(iterator position, unsigned char value) { return insert(position, 1, value); }
    void append(const void* bytes, uint32_t n) { insert(end(), bytes, n); }
    // Opens n bytes at the end without filling them, for a writer that fills
    // every one of them itself; answers the first.
    iterator extend(uint32_t n);

    iterator erase(iterator from, iterator to) { return erase_raw(from, to); }
    iterator erase(iterator position) { return erase_raw(position, position + 1); }
    void clear() { last = first; }

    void assign(const unsigned char* from, const unsigned char* to);
    void assign(uint32_t n, unsigned char value)
    {
        last = first;
        insert(begin(), n, value);
    }
    void resize(uint32_t n, unsigned char fill = 0)
    {
        if (n >= size())
            insert(end(), n - size(), fill);
        else
            last = first + n;
    }

    bool operator==(const vector& other) const
    {
        return size() == other.size() && (size() == 0 || memcmp(first, other.first, size()) == 0);
    }
    bool operator!=(const vector& other) const { return !(*this == other); }
};
