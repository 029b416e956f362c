#include "gen/slots/multi_tuple_slot.h"

#include <stdlib.h>
#include <string.h>

#include "foundation/jsnode.h"
#include "foundation/object_set.h"
#include "foundation/shared_text.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/slot_factory.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_master.h"
#include "views/array_convertor.h"
#include "views/composite_convertors.h"
#include "views/skin.h"

// Invariants: the tuple list's value pointer is the record (its own offset
// stays 0); its accessor is made only once both lists have their places and
// accessors, so it never reads a list that is not there; the lists are
// deleted once, by the tuple list until the type adopts them, by the type
// after.

SMultiTuple::~SMultiTuple()
{
    if (!adopted)
        for (Slot* s : lists)
            delete s;
    releaseSharedText(sep);
}

void SMultiTuple::setup(const JSNode* node)
{
    AMulti::setup(node, false);
    for (const JSNode* c = firstSlotKey(node); c; c = c->next) {
        if (isKey(c, "sep"))
            replaceSharedText(sep, c);
        else if (isKey(c, "c") && c->kind == JSNode::JS_ARRAY && lists.empty()) {
            lists.reserveInOpenSet(c->childCount());
            for (const JSNode* e = c->value.child; e; e = e->next)
                if (e->kind == JSNode::JS_OBJECT)
                    if (Slot* s = createSlot(e, nullptr))
                        lists.add(s);
        }
    }
}

void SMultiTuple::realize(SlotMaster* master)
{
    if (adopted)
        return;
    // Only lists answer the empty name with their element.
    if (lists.size() != 2 || !lists[0]->lookupSlot("") || !lists[1]->lookupSlot("")) {
        refuseDescriptor(string("tuple list <") + (name ? name : "") + "> needs exactly two lists", "gen/slots",
                         __LINE__);
        if (CType* type = master->type())
            type->refuse(this);
        return;
    }
    adopted = true;
    for (Slot* s : lists)
        master->addChild(this, s);
}

// After the load, what is made from the parts (their accessors in this
// list's, their elements' convertors) is held outside their set: they are
// visited, as their type reads only their own marks.
void SMultiTuple::partsTaken()
{
    for (uint32_t i = 0; i < 2; ++i)
        if (AMulti* p = part(i))
            p->takenByOwner();
}

member SMultiTuple::getMbr()
{
    member none;
    init(none);
    return none;
}

AMulti* SMultiTuple::part(uint32_t i)
{
    if (!adopted || i >= lists.size())
        return nullptr;
    Slot* s = lists[i];
    // A list the type refused keeps offset 0 and has no accessor.
    if (s->offset == 0 || !s->elementAccessor())
        return nullptr;
    return static_cast<AMulti*>(s);
}

uint32_t SMultiTuple::secondPosition()
{
    // Rounded so that a second part of any element type is aligned.
    const uint32_t size = part(0)->elementAccessor()->elementSize();
    const uint32_t align = alignof(max_align_t);
    return (size + align - 1) / align * align;
}

// The pairs' accessor over the two lists' element accessors, each list at
// its place in the record and the second element past the first.
IAccessor* SMultiTuple::pairsOver(IAccessor* firstElements, IAccessor* secondElements)
{
    member at, first, second;
    init(at, secondPosition(), nullptr);
    init(first, part(0)->offset, nullptr);
    init(second, part(1)->offset, nullptr);
    IAccessor* pairs = tupleAccessor(at, firstElements, first, secondElements, second);
    destroy(at);
    destroy(first);
    destroy(second);
    return pairs;
}

IAccessor* SMultiTuple::elementAccessor()
{
    if (!accessor && part(0) && part(1)) {
        // One made after the load is of no set.
        if (!ObjectSet::isOpen())
            markToVisit();
        accessor = pairsOver(part(0)->elementAccessor(), part(1)->elementAccessor());
    }
    if (accessor && !ObjectSet::isOpen())
        partsTaken();
    return accessor.get();
}

IAccessor* SMultiTuple::handedOutAccessor()
{
    if (!part(0) || !part(1))
        return nullptr;
    if (!ObjectSet::isOpen())
        markToVisit();
    // Each list marks itself as it hands its own out.
    IAccessor* pairs = pairsOver(part(0)->handedOutAccessor(), part(1)->handedOutAccessor());
    pairs->keepHandedOut();
    return pairs;
}

IConvertor* SMultiTuple::pairConvertor()
{
    IConvertor* a = part(0) ? part(0)->element->convertor() : nullptr;
    IConvertor* b = part(1) ? part(1)->element->convertor() : nullptr;
    if (!ObjectSet::isOpen() && (a || b))
        partsTaken();
    if (!a || !b)
        return nullptr;
    // Each part's element value lies at its element's place in the part's
    // element (past the first word in a list of records, else at 0).
    member first, second;
    init(first, part(0)->element->offset, nullptr);
    init(second, secondPosition() + part(1)->element->offset, nullptr);
    IConvertor* pair = doubleConvertor(first, a, second, b, string(sep ? sep : " "));
    destroy(first);
    destroy(second);
    return pair;
}

IConvertor* SMultiTuple::createConvertor()
{
    Reference<IConvertor> pair(pairConvertor());
    if (!pair)
        return nullptr;
    return arrayConvertor(handedOutAccessor(), pair.get(), false);
}

IView* SMultiTuple::createElementView(void* element, bool shownReadOnly)
{
    Reference<IConvertor> pair(pairConvertor());
    if (!pair)
        return nullptr;
    if (shownReadOnly)
        return slotConvertorView(string(), element, pair.get(), getFieldWidth(), 1, false);
    return slotTextView(string(), element, pair.get(), getFieldWidth(), 1);
}

uint32_t SMultiTuple::listSize()
{
    uint32_t size = 0;
    for (uint32_t i = 0; i < 2; ++i)
        if (AMulti* p = part(i))
            if (p->offset + p->listSize() > size)
                size = p->offset + p->listSize();
    return size;
}

void SMultiTuple::constructList(void* list)
{
    memset(list, 0, listSize());
    for (uint32_t i = 0; i < 2; ++i)
        if (AMulti* p = part(i))
            p->constructList(static_cast<unsigned char*>(list) + p->offset);
}

void SMultiTuple::destroyList(void* list)
{
    for (uint32_t i = 0; i < 2; ++i)
        if (AMulti* p = part(i))
            p->destroyList(static_cast<unsigned char*>(list) + p->offset);
}
