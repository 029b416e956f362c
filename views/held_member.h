#pragma once
// A member kept by value: its type reference is taken on copy and dropped on
// destruction, as members must be.
#include "foundation/member.h"

class HeldMember {
public:
    HeldMember() { init(m); }
    explicit HeldMember(const member& other) { init(m, other); }
    HeldMember(const HeldMember& other) { init(m, other.m); }
    HeldMember& operator=(const HeldMember& other)
    {
        assign(m, other.m);
        return *this;
    }
    ~HeldMember() { destroy(m); }

    uint32_t offset() const { return m.offset; }
    const member& get() const { return m; }
    // The value this member addresses inside a record or composite value.
    template <class T> T* at(void* base) const
    {
        return static_cast<T*>(static_cast<void*>(static_cast<unsigned char*>(base) + m.offset));
    }
    template <class T> const T* at(const void* base) const
    {
        return static_cast<const T*>(static_cast<const void*>(static_cast<const unsigned char*>(base) + m.offset));
    }

private:
    member m;
};
