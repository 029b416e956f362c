#pragma once
// A slot's value inside an object's record: the reference at its offset,
// and the packer member that describes it.
#include <stdint.h>

#include "foundation/member_access.h"

template <class T> T& valueIn(void* record, uint32_t offset)
{
    return *reinterpret_cast<T*>(static_cast<unsigned char*>(record) + offset);
}

template <class T> member memberAt(uint32_t offset)
{
    member m;
    init(m, offset, memberTypeOf<T>());
    return m;
}
