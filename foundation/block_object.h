#pragma once
// A base for the small objects a descriptor set makes by the thousand
// (slots, field packers, types and their packers, conditions, predicates,
// accessors, value lists): their storage is cut from counted blocks
// (foundation/counted_blocks.h) instead of one heap block each, so a set's
// objects lie together and the heap sees one allocation per 16 KiB. An
// object may outlive the set it was made for: its block stays while any
// object in it lives. Objects are made and deleted on one thread.
//
// While an object set is open (foundation/object_set.h) the objects are its
// own, cut from its blocks, and go with the set unless kept.
//
// Under the address sanitizer every object is its own heap block, so that
// a use after delete is still caught (a set's objects are poisoned by hand).
#include <stddef.h>

class BlockObject {
public:
    static void* operator new(size_t size);
    static void operator delete(void* object);

    // Objects made and not yet deleted or dropped with their set, for tests
    // that check a set is gone.
    static size_t live();

private:
    friend class ObjectSet;
    // A set dropped count objects without deleting them.
    static void dropped(size_t count);
};
