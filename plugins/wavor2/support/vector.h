#pragma once
// The plug-in vector: three pointers (begin, end, capacity end) over a block
// of malloc'd memory; an empty vector has three null pointers. The layout
// crosses into the host by reference. Elements are relocated with memcpy
// (every element type the library keeps — numbers, addresses, texts, byte
// vectors, pointers and counted references — is a set of plain pointers or
// bytes). Growth: vectors of other elements take the largest of twice the
// used bytes, the need and 8 elements; byte vectors double (at least the
// need, 16 below 17 bytes).
#include <new>
#include <stdint.h>
#include <string.h>

#include "plugins/wavor2/support/plugin_memory.h"

WAVOR2_BEGIN

// The block size that reserve_raw asks for; past 0xFFFFFFFF it aborts.
uint64_t reserveRawBytes(uint32_t usedBytes, uint32_t neededBytes, uint32_t elementSize);

// Byte vectors grow by doubling; every other element type by 8 elements.
template <class T> struct GrowsAsBytes {
    static const bool value = false;
};
template <> struct GrowsAsBytes<unsigned char> {
    static const bool value = true;
};

class vector_base {
public:
    vector_base() : first(nullptr), last(nullptr), capacityEnd(nullptr) {}

    uint32_t byteSize() const { return static_cast<uint32_t>(static_cast<char*>(last) - static_cast<char*>(first)); }
    uint32_t byteCapacity() const
    {
        return static_cast<uint32_t>(static_cast<char*>(capacityEnd) - static_cast<char*>(first));
    }

protected:
    // Room for at least neededBytes: the largest of twice the used bytes,
    // the need and 8 elements.
    void reserve_raw(uint32_t neededBytes, uint32_t elementSize);
    // Byte vectors: twice the length, at least the need, 16 below 17.
    void alloc_int(uint32_t neededBytes);
    void moveTo(uint32_t newCapacityBytes);

    void* first;
    void* last;
    void* capacityEnd;
};

template <class T> class vector : public vector_base {
public:
    vector() {}
    explicit vector(uint32_t count) { resize(count, T()); }
    vector(uint32_t count, const T& fill) { resize(count, fill); }
    vector(const T* from, const T* to) { insert(end(), from, to); }
    vector(const vector& other) { insert(end(), other.begin(), other.end()); }
    ~vector()
    {
        destroyRange(begin(), end());
        pluginFree(first);
    }

    vector& operator=(const vector& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }

    uint32_t size() const { return static_cast<uint32_t>(end() - begin()); }
    uint32_t capacity() const { return static_cast<uint32_t>(static_cast<T*>(capacityEnd) - begin()); }
    bool empty() const { return first == last; }
    T* begin() { return static_cast<T*>(first); }
    T* end() { return static_cast<T*>(last); }
    const T* begin() const { return static_cast<const T*>(first); }
    const T* end() const { return static_cast<const T*>(last); }
    T* data() { return begin(); }
    const T* data() const { return begin(); }
    T& operator[](uint32_t i) { return begin()[i]; }
    const T& operator[](uint32_t i) const { return begin()[i]; }
    T& back() { return end()[-1]; }

    void reserve(uint32_t count)
    {
        if (count > 0xFFFFFFFFu / sizeof(T))
            pluginAbort();
        grow(count * static_cast<uint32_t>(sizeof(T)));
    }

    void push_back(const T& value)
    {
        if (last != capacityEnd) {
            new (end()) T(value);
        } else {
            T copy(value); // value may live in this vector's block
            reserve(size() + 1);
            new (end()) T(copy);
        }
        last = end() + 1;
    }

    // Inserts copies of [from, to) before at; returns the first inserted.
    T* insert(T* at, const T* from, const T* to)
    {
        uint32_t index = static_cast<uint32_t>(at - begin());
        uint32_t n = static_cast<uint32_t>(to - from);
        if (n == 0)
            return begin() + index;
        if (from < end() && to > begin()) {
            vector copy(from, to); // a range inside this vector moves
            return insert(begin() + index, copy.begin(), copy.end());
        }
        openGap(index, n);
        for (uint32_t i = 0; i < n; ++i)
            new (begin() + index + i) T(from[i]);
        return begin() + index;
    }

    T* insert(T* at, uint32_t count, const T& value)
    {
        uint32_t index = static_cast<uint32_t>(at - begin());
        if (count == 0)
            return begin() + index;
        T copy(value);
        openGap(index, count);
        for (uint32_t i = 0; i < count; ++i)
            new (begin() + index + i) T(copy);
        return begin() + index;
    }

    T* erase(T* from, T* to)
    {
        destroyRange(from, to);
        uint32_t tail = static_cast<uint32_t>(end() - to);
        if (tail)
            memmove(static_cast<void*>(from), static_cast<const void*>(to), tail * sizeof(T));
        last = from + tail;
        return from;
    }
    T* erase(T* at) { return erase(at, at + 1); }

    void assign(const T* from, const T* to)
    {
        if (from < end() && to > begin()) {
            vector copy(from, to);
            assign(copy.begin(), copy.end());
            return;
        }
        erase(begin(), end());
        insert(end(), from, to);
    }

    void resize(uint32_t count, const T& fill = T())
    {
        if (count < size())
            erase(begin() + count, end());
        else
            insert(end(), count - size(), fill);
    }

    void clear() { erase(begin(), end()); }

private:
    void grow(uint32_t neededBytes)
    {
        if (GrowsAsBytes<T>::value)
            alloc_int(neededBytes);
        else
            reserve_raw(neededBytes, sizeof(T));
    }

    // Makes room for n elements at index, moving the tail up.
    void openGap(uint32_t index, uint32_t n)
    {
        uint32_t count = size();
        if (n > 0xFFFFFFFFu / sizeof(T) - count)
            pluginAbort();
        if (count + n > capacity())
            reserve(count + n);
        uint32_t tail = count - index;
        if (tail)
            memmove(static_cast<void*>(begin() + index + n), static_cast<const void*>(begin() + index),
                    tail * sizeof(T));
        last = end() + n;
    }

    static void destroyRange(T* from, T* to)
    {
        for (T* p = from; p != to; ++p)
            p->~T();
    }
};

typedef vector<unsigned char> byte_vector;

WAVOR2_END
