#pragma once
// The layout of an object record: where each slot's value goes, and which
// slots construct and destroy their values when a record is made and freed.
//
// The record rule places a value of more than 3 bytes at a multiple of 4, of
// 2 or 3 bytes at a multiple of 2, and smaller ones anywhere; eight-byte
// values too go to a multiple of 4. Where a value's own type needs more (a
// pointer or a 64-bit number on a 64-bit build), the value goes to its
// natural boundary instead, so that every access is aligned. Both builds
// therefore lay out by the same function, from sizeof and alignof of their
// own types.
#include <stdint.h>

#include "foundation/vector.h"

class Slot;

// The offset of a value of that size and type alignment after `end` bytes.
uint32_t placeValue(uint32_t end, uint32_t size, uint32_t typeAlign);

class RecordLayout {
public:
    explicit RecordLayout(uint32_t headerSize) : size(headerSize) {}

    // Gives the slot its offset. With `replaced` (an override), the slot
    // takes that slot's offset and the replaced slot no longer constructs or
    // destroys its value; the caller checks that the value fits there.
    static bool fitsInPlaceOf(const Slot* replaced, uint32_t valueSize, uint32_t typeAlign);
    void allocate(Slot* slot, uint32_t valueSize, bool construct, bool destroy, uint32_t typeAlign, Slot* replaced);

    // Room for that many more constructing and destroying slots.
    void reserve(uint32_t more)
    {
        constructList.reserve(constructList.size() + more);
        destroyList.reserve(destroyList.size() + more);
    }

    // Every slot placed: the lists moved into cuts of their own size among
    // the set's objects (foundation/vector.h).
    void settle()
    {
        constructList.settleInDescriptorBlocks();
        destroyList.settleInDescriptorBlocks();
    }

    // A new record: zero bytes, then every constructing slot's ctor in order.
    void construct(void* record) const;
    void destroy(void* record) const;

    uint32_t size;
    vector<Slot*> constructList;
    vector<Slot*> destroyList;
};
