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

#include "gen/type/marked_slot_list.h"

class Slot;

// The offset of a value of that size and type alignment after `end` bytes.
// Alignments are powers of two (alignof) but for a caller's own: those
// round by a division.
inline uint32_t placeValue(uint32_t end, uint32_t size, uint32_t typeAlign)
{
    uint32_t align = size > 3 ? 4 : size > 1 ? 2 : 1;
    if (typeAlign > align)
        align = typeAlign;
    const uint32_t past = end + align - 1;
    return (align & (align - 1)) == 0 ? past & ~(align - 1) : past / align * align;
}

class RecordLayout {
public:
    explicit RecordLayout(uint32_t headerSize) : size(headerSize) {}

    // Gives the slot its offset. With `replaced` (an override), the slot
    // takes that slot's offset and the replaced slot no longer constructs or
    // destroys its value; the caller checks that the value fits there.
    static bool fitsInPlaceOf(const Slot* replaced, uint32_t valueSize, uint32_t typeAlign);
    void allocate(Slot* slot, uint32_t valueSize, bool construct, bool destroy, uint32_t typeAlign, Slot* replaced)
    {
        if (replaced)
            takePlaceOf(slot, valueSize, replaced);
        else
            placeAtEnd(slot, valueSize, typeAlign);
        noteValue(slot, construct, destroy);
    }
    // allocate with no slot replaced, out of line: a type places nearly
    // every slot so, and its caller then needs no frame of its own.
    void allocateAtEnd(Slot* slot, uint32_t valueSize, bool construct, bool destroy, uint32_t typeAlign);

    // A place at the end that no slot holds: its offset.
    uint32_t placeAtEnd(uint32_t valueSize, uint32_t typeAlign)
    {
        const uint32_t at = placeValue(size, valueSize, typeAlign);
        size = at + valueSize;
        return at;
    }

    // Room for that many more constructing or destroying slots.
    void reserve(uint32_t more) { values.reserve(more); }

    // Every slot placed: the list moved into a cut of its own size in the
    // descriptor blocks, or of the open set for a type that goes with it.
    void settle(bool inOpenSet) { values.settle(inOpenSet); }

    // A new record: zero bytes, then every constructing slot's ctor in order.
    void construct(void* record) const;
    // Every destroying slot's dtor in order.
    void destroy(void* record) const;
    bool constructs(const Slot* slot) const { return values.marked(slot, CONSTRUCTS); }
    bool destroys(const Slot* slot) const { return values.marked(slot, DESTROYS); }

    uint32_t size;

private:
    // The slot's offset and value size: after the values placed so far, or
    // the replaced slot's, which then makes and frees nothing.
    void placeAtEnd(Slot* slot, uint32_t valueSize, uint32_t typeAlign);
    void takePlaceOf(Slot* slot, uint32_t valueSize, Slot* replaced);
    void noteValue(Slot* slot, bool construct, bool destroy)
    {
        if (construct || destroy)
            values.add(slot, (construct ? CONSTRUCTS : 0) | (destroy ? DESTROYS : 0));
    }

    static constexpr uintptr_t CONSTRUCTS = MarkedSlotList::FIRST_MARK;
    static constexpr uintptr_t DESTROYS = MarkedSlotList::SECOND_MARK;
    // The slots that construct or destroy their values, in the order they
    // were placed: most do both, so one list serves both passes.
    MarkedSlotList values;
};
