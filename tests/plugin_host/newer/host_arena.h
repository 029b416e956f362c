// The stand-in host's bookkeeping memory. A registration records several
// small entries per slot (its kind, the lists and types that hold it, the
// field its id call bound); taken one by one from malloc they cost more
// than the registration itself. They are taken here from large chunks
// instead and all given back at once when the host forgets everything
// (quenlib_test_reset). A block given back earlier is simply left unused
// until then, so containers that outlive a reset must not use this.
#pragma once

#include <stddef.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace host_arena {

// A block of at least `bytes` bytes aligned to `align` (a power of two at
// most 16), valid until the next rewind.
void* take(size_t bytes, size_t align);
// Every block taken so far is free again; the chunks are kept for reuse.
void rewind();

template <class T> struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U> Allocator(const Allocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(take(n * sizeof(T), alignof(T))); }
    void deallocate(T*, size_t) {}
};

template <class T, class U> bool operator==(const Allocator<T>&, const Allocator<U>&) { return true; }
template <class T, class U> bool operator!=(const Allocator<T>&, const Allocator<U>&) { return false; }

using String = std::basic_string<char, std::char_traits<char>, Allocator<char>>;
template <class T> using Vector = std::vector<T, Allocator<T>>;
template <class K, class V>
using Map = std::unordered_map<K, V, std::hash<K>, std::equal_to<K>, Allocator<std::pair<const K, V>>>;

} // namespace host_arena
