/*
 * Builds larger tests out of inner predicates. OrPredicate passes its value on unchanged, while
 * ObjectPredicate turns an id into an object pointer and SlotPredicate turns an object into the
 * address of one of its slots. Inner predicates are deleted with their owner; a name or path is
 * freed just when the owner flag is set. A lookup that fails on the way answers false.
 */
#include "gen/predicate/composite_predicates.h"

#include <stdlib.h>
#include <string.h>

#include "api/container/container_registry.h"
#include "api/container/object_map.h"
#include "api/object/object.h"
#include "foundation/hook.h"
#include "foundation/stream.h"
#include "gen/slots/slot.h"

namespace {
TypeSlotLookup installedLookup = nullptr;
}

OrPredicate::~OrPredicate()
{
    for (uint32_t i = 0; i < alternatives.size(); ++i)
        delete alternatives[i];
}

bool OrPredicate::holdsOnlySetObjects() const
{
    if (!alternatives.goesWithItsSet())
        return false;
    for (uint32_t i = 0; i < alternatives.size(); ++i)
        if (!alternatives[i]->holdsOnlySetObjects())
            return false;
    return true;
}

bool OrPredicate::test(const void* value)
{
    for (uint32_t i = 0; i < alternatives.size(); ++i)
        if (alternatives[i]->test(value))
            return true;
    return false;
}

ObjectPredicate::ObjectPredicate(const uint32_t* p, bool owns, Predicate* i) : path(p), ownsPath(owns), inner(i) {}

ObjectPredicate::~ObjectPredicate()
{
    if (ownsPath)
        free(const_cast<uint32_t*>(path));
    delete inner;
}

bool ObjectPredicate::test(const void* value)
{
    if (!value)
        return false;
    uint32_t id;
    // Copied bytewise, so the value need not be aligned for a u32.
    memcpy(&id, value, sizeof id);
    ObjectMap* map = getObjectMap(path);
    IObject* object = map ? map->findObject(id) : nullptr;
    return object && inner && inner->test(object);
}

TypeSlotLookup setTypeSlotLookup(TypeSlotLookup lookup) { return exchangeHook(installedLookup, lookup); }

SlotPredicate::SlotPredicate(const char* n, bool owns, Predicate* i)
    : name(n ? n : ""), ownsName(owns && n), inner(i), lookedUpIn(nullptr), slot(nullptr), reported(false)
{
}

SlotPredicate::~SlotPredicate()
{
    if (ownsName)
        free(const_cast<char*>(name));
    delete inner;
}

bool SlotPredicate::test(const void* value)
{
    if (!value || !inner)
        return false;
    IObject* object = static_cast<IObject*>(const_cast<void*>(value));
    CType* type = object->getCType();
    // A found slot is reused until an object of another type comes. A failed lookup is repeated at
    // each test, so a lookup function installed later still takes effect.
    if (!slot || type != lookedUpIn) {
        lookedUpIn = type;
        slot = type && installedLookup ? installedLookup(type, name) : nullptr;
    }
    if (!slot) {
        if (!reported) {
            reported = true;
            logStream << "SlotRef " << name << ": slot not found" << endl;
        }
        return false;
    }
    // The offset counts bytes from the IObject pointer, hence the cast before the addition.
    return inner->test(reinterpret_cast<unsigned char*>(object) + slot->offset);
}

Predicate* pslot(const char* slot, Predicate* inner) { return new SlotPredicate(slot, false, inner); }

Predicate* pobject(const unsigned int* path, Predicate* inner) { return new ObjectPredicate(path, false, inner); }
