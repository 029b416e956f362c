/*
 * Both slot types build their packer in setup from two ids, and only when both are given.
 * SMultiBits keeps one fixed pair of words in the record itself, so it does its own copying,
 * sizing and placing; SMultiTristateArray holds growing lists and leaves that to AMultiOf.
 */
#include "gen/slots/multi_bits_slots.h"

#include <string.h>

#include "foundation/jsnode.h"
#include "foundation/member_access.h"
#include "gen/slots/descriptor_keys.h"
#include "views/accessor.h"

void SMultiBits::setup(const JSNode* node)
{
    ListKeys kind("id", 'u', "maskid", 'u');
    AMulti::setup(node, true, &kind);
    const FieldIdPair& ids = kind.ids;
    if (ids.complete())
        field(fieldOver<NumberPair>([&](const member& m) {
            return fldNumberPair(m, nv::u32_id(ids.first), nv::u32_id(ids.second), nv::bool_id(optid));
        }));
}

member SMultiBits::getMbr() { return memberAt<NumberPair>(offset); }

void SMultiBits::copy(void* to, const void* from) { copyValueAt<NumberPair>(to, from, offset); }

void SMultiBits::constructList(void* list) { memset(list, 0, sizeof(NumberPair)); }

uint32_t SMultiBits::listSize() { return sizeof(NumberPair); }

void SMultiBits::reserveList(SlotMaster* master)
{
    // The flag changes only how the words are shown and edited: packer and record layout are the
    // same for both.
    accessor = tristate ? tristateBitsAccessor() : bitsAccessor();
    // The pair owns no heap block, so both flags are false where SMulti passes true for its byte
    // vector.
    placeList(master, sizeof(NumberPair), alignof(uint32_t), false, false);
}

void SMultiTristateArray::setup(const JSNode* node)
{
    ListKeys kind("id", 'U', "oid", 'U');
    AMulti::setup(node, true, &kind);
    const FieldIdPair& ids = kind.ids;
    if (ids.complete())
        field(fieldOver<RangeList>([&](const member& m) {
            return fldRangeList(m, nv::u32_array_id(ids.first), nv::u32_array_id(ids.second));
        }));
}

void SMultiTristateArray::reserveList(SlotMaster* master)
{
    accessor = tristateArrayAccessor();
    AMultiOf::reserveList(master);
}

Slot* makeMultiTristateSlot(const JSNode* node)
{
    SMultiBits* s = new SMultiBits(true);
    s->setup(node);
    return s;
}
