/*
 * Keeps the books for objects cut from a set's own blocks, so that a whole set can be dropped at
 * once while objects marked as kept stay. open makes a set the target of cutObject and links it
 * into the list of live sets; close ends only the cutting. drop and release both close the set,
 * tell the watchers and uncount it through end, and differ in what then happens to the blocks.
 * Shared static state holds the open set, the live list and the kept total, without any locking.
 */
#include "foundation/object_set.h"

#include <stdint.h>
#include <string.h>

#include "foundation/block_object.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZV_POISON_OBJECTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_POISON_OBJECTS 1
#endif
#endif
#if defined(ZV_POISON_OBJECTS)
#include <sanitizer/asan_interface.h>
// The sanitizer's allocator answers whether a block is its own (GCC ships
// no header for it).
extern "C" int __sanitizer_get_ownership(const volatile void* p);
#endif

namespace {

#if defined(ZV_POISON_OBJECTS)
// Before each object of a set: its size, so that its bytes are poisoned when
// it goes and unpoisoned when kept across the drop.
const size_t sizeHead = 16;
#endif

} // namespace

ObjectSet::ObjectSet() : BlockCutter(16, true), live(0), keptLive(0), liveTexts(0), counted(false), nextLive(nullptr) {}

ObjectSet::~ObjectSet() { drop(); }

bool ObjectSet::open()
{
    if (openSet)
        return false;
    openSet = this;
    // A set closed and opened again is still in the list; linking it twice would make the list run
    // in a circle.
    if (!counted) {
        counted = true;
        ++liveSets;
        nextLive = firstLive;
        firstLive = this;
    }
    return true;
}

void ObjectSet::close()
{
    if (openSet == this)
        openSet = nullptr;
}

size_t ObjectSet::drop()
{
    tellWatchers();
    // Must come before end, which sets both counts to zero. With 10 live objects of which 3 are
    // kept, 7 are reported.
    BlockObject::dropped(live - keptLive);
    end();
    return dropSet();
}

void ObjectSet::tellWatchers()
{
    // Closed first, so that objects a watcher makes are not cut from the set that is about to go.
    close();
    // Before anything is uncounted: a watcher may still keep or delete
    // objects of the set.
    for (DropWatcher w : watchers)
        if (w)
            w(*this);
}

void ObjectSet::end()
{
    if (counted) {
        counted = false;
        --liveSets;
        // Walks the links rather than the sets, so removing the first set needs no special case.
        for (ObjectSet** at = &firstLive; *at; at = &(*at)->nextLive)
            if (*at == this) {
                *at = nextLive;
                break;
            }
        nextLive = nullptr;
    }
    // The kept objects live on but no longer belong to a live set, so releaseObject will not lower
    // this total for them later.
    keptInLiveSets -= keptLive;
    live = 0;
    keptLive = 0;
    liveTexts = 0;
}

ObjectSet* ObjectSet::ofObject(const void* object)
{
#if defined(ZV_POISON_OBJECTS)
    // A block of the sanitizer's own allocator has no size head in front, so stepping back from it
    // would be wrong.
    if (__sanitizer_get_ownership(object))
        return nullptr;
    object = static_cast<const unsigned char*>(object) - sizeHead;
#endif
    return static_cast<ObjectSet*>(liveSetOf(object));
}

void* ObjectSet::cutObject(size_t size, size_t alignment)
{
#if defined(ZV_POISON_OBJECTS)
    // A set must be open here. The head is 16 bytes, so the object behind it keeps the 16-byte
    // alignment of the cut.
    unsigned char* head = static_cast<unsigned char*>(openSet->cut(sizeHead + size, 16));
    (void)alignment;
    if (!head)
        return nullptr;
    memcpy(head, &size, sizeof size);
    void* object = head + sizeHead;
#else
    void* object = openSet->cut(size, objectAlignment(alignment));
    if (!object)
        return nullptr;
#endif
    ++openSet->live;
    return object;
}

bool ObjectSet::holds(const void* cut) const { return static_cast<const BlockCutter*>(this) == liveSetOf(cut); }

bool ObjectSet::holdsObject(const void* object) const { return ofObject(object) == this; }

bool ObjectSet::watchDrops(DropWatcher watcher)
{
    // Takes the first slot that is free or already holds this watcher, so registering twice does
    // not call it twice.
    for (DropWatcher& w : watchers)
        if (!w || w == watcher) {
            w = watcher;
            return true;
        }
    return false;
}

bool ObjectSet::keep(const void* object)
{
    ObjectSet* set = object ? ofObject(object) : nullptr;
    if (!set)
        return false;
#if defined(ZV_POISON_OBJECTS)
    unsigned char* head = static_cast<unsigned char*>(const_cast<void*>(object)) - sizeHead;
    size_t size;
    memcpy(&size, head, sizeof size);
    if (!BlockCutter::keep(head, sizeHead + size))
        return false;
#else
    if (!BlockCutter::keep(const_cast<void*>(object), 0))
        return false;
#endif
    ++set->keptLive;
    ++keptInLiveSets;
    return true;
}

// The order matters: keep reads the header of the object's block, which is there only if the walk
// has found the object in a set.
bool ObjectSet::keepIfOfLiveSet(const void* object) { return liveSetHolding(object) && keep(object); }

const ObjectSet* ObjectSet::liveSetHolding(const void* object)
{
    for (const ObjectSet* s = firstLive; s && object; s = s->nextLive)
        if (s->cutInSet(object))
            return s;
    return nullptr;
}

size_t ObjectSet::release()
{
    tellWatchers();
    end();
    return releaseSet();
}

bool ObjectSet::isKept(const void* object)
{
#if defined(ZV_POISON_OBJECTS)
    if (!object || __sanitizer_get_ownership(object))
        return false;
    return BlockCutter::isKept(static_cast<const unsigned char*>(object) - sizeHead);
#else
    return BlockCutter::isKept(object);
#endif
}

bool ObjectSet::releaseObject(void* object)
{
#if defined(ZV_POISON_OBJECTS)
    if (__sanitizer_get_ownership(object))
        return false;
    unsigned char* cut = static_cast<unsigned char*>(object) - sizeHead;
    size_t size;
    // Read before the cut is released below, while the head still belongs to this object.
    memcpy(&size, cut, sizeof size);
    ASAN_POISON_MEMORY_REGION(object, size);
#else
    void* cut = object;
#endif
    bool wasKept;
    // Null when the set has already ended; its counts were cleared then, so none may be lowered
    // now.
    if (ObjectSet* set = static_cast<ObjectSet*>(releaseOfSet(cut, wasKept))) {
        --set->live;
        if (wasKept) {
            --set->keptLive;
            --keptInLiveSets;
        }
    }
    return true;
}
