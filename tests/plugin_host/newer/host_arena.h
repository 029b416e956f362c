// The stand-in host's bookkeeping memory. A registration records several
// small entries per slot (its kind, the lists and types that hold it, the
// field its id call bound); taken one by one from malloc they cost more
// than the registration itself. They are taken here from large chunks
// instead and all given back at once when the host forgets everything
// (quenlib_test_reset). A block given back earlier is simply left unused
// until then, so containers that outlive a reset must not use this.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

// Names are copied sixteen bytes at a time where SSE2 is there, except
// under the address sanitizer: there strlen and memcpy copy them, whose
// reads it checks (a name freed before the host copied it is caught).
#if defined(__SSE2__) && !defined(__SANITIZE_ADDRESS__)
#if !defined(__has_feature)
#define ZV_ARENA_WIDE_COPY 1
#elif !__has_feature(address_sanitizer)
#define ZV_ARENA_WIDE_COPY 1
#endif
#endif
#if defined(ZV_ARENA_WIDE_COPY)
#include <emmintrin.h>
#endif

#include <functional>
#include <type_traits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace host_arena {

// The room left in the chunk blocks come from: taking from it is a few
// instructions in line (a registration takes thousands of small blocks),
// anything else is the call below. The limit is always aligned to 16 (a
// chunk's end, or an empty room before the first chunk), so rounding the
// cursor up to an alignment never passes it.
extern char* cursor;
extern char* limit;
void* takeFromNewChunk(size_t bytes, size_t align);

// A block of at least `bytes` bytes aligned to `align` (a power of two at
// most 16), valid until the next rewind.
inline void* take(size_t bytes, size_t align)
{
    // Chunks are aligned to 16, so an address aligned to `align` is too.
    const uintptr_t at = (reinterpret_cast<uintptr_t>(cursor) + align - 1) & ~static_cast<uintptr_t>(align - 1);
    if (bytes <= reinterpret_cast<uintptr_t>(limit) - at) {
        cursor = reinterpret_cast<char*>(at + bytes);
        return reinterpret_cast<char*>(at);
    }
    return takeFromNewChunk(bytes, align);
}
// Every block taken so far is free again; the chunks are kept for reuse.
void rewind();
// A copy of `text` ("" for null), valid until the next rewind: the host's
// records keep many short names, and a string object per name cost more
// than the registration that passed them.
inline const char* copyText(const char* text)
{
    if (!text)
        return "";
#if defined(ZV_ARENA_WIDE_COPY)
    // Sixteen bytes at a time while they lie in the text's page and in the
    // chunk's room: most names end in the first sixteen, so one load, one
    // store and one test replace strlen's and memcpy's calls, whose length
    // classes mispredicted name after name. Bytes read past the terminator
    // stay in the text's page (strlen reads them too); bytes stored past it
    // stay in the room and are not taken.
    char* to = cursor;
    for (const char* from = text; (reinterpret_cast<uintptr_t>(from) & 4095) <= 4096 - 16 &&
                                  reinterpret_cast<uintptr_t>(limit) - reinterpret_cast<uintptr_t>(to) >= 16;
         from += 16, to += 16) {
        const __m128i piece = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), piece);
        const unsigned int ends =
            static_cast<unsigned int>(_mm_movemask_epi8(_mm_cmpeq_epi8(piece, _mm_setzero_si128())));
        if (ends) {
            char* made = cursor;
            cursor = to + __builtin_ctz(ends) + 1;
            return made;
        }
    }
#endif
    const size_t bytes = strlen(text) + 1;
    return static_cast<const char*>(memcpy(take(bytes, 1), text, bytes));
}

template <class T> struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U> Allocator(const Allocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(take(n * sizeof(T), alignof(T))); }
    void deallocate(T*, size_t) {}
};

template <class T, class U> bool operator==(const Allocator<T>&, const Allocator<U>&) { return true; }
template <class T, class U> bool operator!=(const Allocator<T>&, const Allocator<U>&) { return false; }

template <class T> using Vector = std::vector<T, Allocator<T>>;

// A growing array of plain elements in the arena, for the lists a
// registration appends to thousands of times (the references the host
// holds, the slots of each list, an enumeration's names): std::vector's
// append was kept out of line and saved six registers on every call, room
// or not. Appending here is in line; only growth is a call. A copy is a
// copy of the elements.
template <class T> class List {
    static_assert(std::is_trivially_copyable<T>::value, "plain elements only: they are moved as bytes");

public:
    List() = default;
    List(const List& other) { *this = other; }
    List& operator=(const List& other)
    {
        if (this != &other) {
            first = last = room = nullptr;
            if (!other.empty()) {
                regrow(other.size());
                memcpy(first, other.first, other.size() * sizeof(T));
                last = first + other.size();
            }
        }
        return *this;
    }
    T* begin() const { return first; }
    T* end() const { return last; }
    size_t size() const { return static_cast<size_t>(last - first); }
    bool empty() const { return first == last; }
    T& operator[](size_t at) const { return first[at]; }
    void reserve(size_t wanted)
    {
        if (wanted > static_cast<size_t>(room - first))
            regrow(wanted);
    }
    void push_back(T value)
    {
        if (last == room)
            regrow(size() * 2 + 8);
        *last++ = value;
    }
    void clear() { last = first; }

private:
    T* first = nullptr;
    T* last = nullptr;
    T* room = nullptr;

    __attribute__((noinline)) void regrow(size_t wanted)
    {
        T* made = static_cast<T*>(take(wanted * sizeof(T), alignof(T)));
        const size_t n = size();
        if (n)
            memcpy(made, first, n * sizeof(T));
        first = made;
        last = made + n;
        room = made + wanted;
    }
};
template <class K, class V>
using Map = std::unordered_map<K, V, std::hash<K>, std::equal_to<K>, Allocator<std::pair<const K, V>>>;

} // namespace host_arena

namespace host_arena {

// A map from pointers to small values with open addressing: the slot
// bookkeeping looks a key up several times per slot, and a node-based map
// costs a bucket and a node (two cache misses) per look-up. A cell counts
// only when it carries the map's current generation, so clearing plain
// values is one step and the table keeps its room for the next
// registration.
template <class K, class V> class PointerMap {
public:
    void reserve(size_t wanted)
    {
        if (wanted * 2 > cells.size())
            grow(wanted * 2);
    }
    // The value of `key`, or nullptr when it has none.
    V* find(K* key)
    {
        if (cells.empty())
            return nullptr;
        for (size_t at = slotOf(key);; at = (at + 1) & (cells.size() - 1)) {
            Cell& c = cells[at];
            if (c.generation != generation)
                return nullptr;
            if (c.key == key)
                return &c.value;
        }
    }
    // Adds `key` with `value` unless it is present; true when added.
    bool emplace(K* key, const V& value)
    {
        bool added = false;
        V& v = cellOf(key, added);
        if (added)
            v = value;
        return added;
    }
    V& operator[](K* key)
    {
        bool added = false;
        return cellOf(key, added);
    }
    size_t size() const { return count; }
    // Values that own memory (it may be the arena's, about to be rewound)
    // are let go now; plain ones simply stop counting.
    void clear()
    {
        if (!std::is_trivially_destructible<V>::value)
            for (Cell& c : cells)
                if (c.generation == generation)
                    c.value = V();
        count = 0;
        if (++generation == 0) { // the stamps wrapped: start the table afresh
            cells.assign(cells.size(), Cell());
            generation = 1;
        }
    }

private:
    struct Cell {
        K* key = nullptr;
        V value = V();
        unsigned int generation = 0;
    };
    std::vector<Cell> cells; // a power of two long, at most half in use
    size_t count = 0;
    unsigned int generation = 1;

    unsigned int shift = 0; // the product's bits above it pick the cell
    // Multiplicative hashing: the top bits of the product depend on every
    // bit of the pointer, while its low bits follow only the pointer's low
    // bits (slots made one after another would crowd together).
    size_t slotOf(K* key) const
    {
        size_t h = reinterpret_cast<size_t>(key) >> 3;
        h *= static_cast<size_t>(0x9E3779B97F4A7C15ull);
        return h >> shift;
    }
    V& cellOf(K* key, bool& added)
    {
        if ((count + 1) * 2 > cells.size())
            grow(cells.size() * 2);
        size_t at = slotOf(key);
        while (cells[at].generation == generation && cells[at].key != key)
            at = (at + 1) & (cells.size() - 1);
        Cell& c = cells[at];
        if (c.generation != generation) {
            c.key = key;
            c.value = V();
            c.generation = generation;
            ++count;
            added = true;
        }
        return c.value;
    }
    void grow(size_t atLeast)
    {
        size_t size = 64;
        unsigned int bits = 6;
        while (size < atLeast)
            size *= 2, ++bits;
        shift = static_cast<unsigned int>(sizeof(size_t) * 8) - bits;
        std::vector<Cell> old;
        old.swap(cells);
        cells.assign(size, Cell());
        unsigned int live = generation;
        generation = 1;
        count = 0;
        bool added = false;
        for (const Cell& c : old)
            if (c.generation == live)
                cellOf(c.key, added) = c.value;
    }
};

} // namespace host_arena
