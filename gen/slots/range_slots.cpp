/*
 * Implements the slots whose value is a pair of numbers or a list held inside the record. For
 * each, setup reads the descriptor node and binds the packer field, then realize reserves the
 * place in the record. After that the member, ctor, copy and dtor all work at the slot's offset
 * and must agree on one value type. Convertors and filter factories are made from the settings
 * that setup read, so those have to be final by then.
 */
#include "gen/slots/range_slots.h"

#include <new>

#include "api/packer/fields.h"
#include "foundation/jsnode.h"
#include "foundation/member_access.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/record_value.h"
#include "gen/slots/value_binding.h"
#include "views/accessor.h"
#include "views/cenum.h"
#include "views/filter_factories.h"
#include "views/range_convertors.h"
#include "views/routing_convertors.h"
#include "views/slot_ref.h"

namespace {

typedef vector<uint32_t> Numbers;

// The well-known communities of RFC 1997.
const MapEntry COMMUNITIES[] = {
    {0xFFFFFF01u, "no export"},
    {0xFFFFFF02u, "no advertise"},
    {0xFFFFFF03u, "local as"},
    {0, nullptr},
};

IField* pairField(nv::u32_id low, nv::u32_id high)
{
    return fieldOver<NumberPair>([&](const member& m) { return fldNumberPair(m, low, high); });
}

} // namespace

// ---- number range and community ---------------------------------------------

void SNumberRange::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    FieldIdPair ids("id", 'u', "highid", 'u');
    // Keys may come in any order. One that neither a branch nor the id pair takes goes on to the
    // text slot's reader, so a new key needs its branch before that last step.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (isKey(c, "radix"))
            radix = numberKey(c, 10);
        else if (isKey(c, "min"))
            min = numberKey(c, 0);
        else if (isKey(c, "max"))
            max = numberKey(c, 0xFFFFFFFFu);
        else if (isKey(c, "unit"))
            unit = numberKey(c, 0);
        else if (isKey(c, "deflow"))
            deflow = numberKey(c, 1);
        else if (isKey(c, "defhigh"))
            defhigh = numberKey(c, 0);
        else if (!ids.read(c))
            readTextKey(c);
    }
    // Bound only after the walk, since the two ids may come in either order and one field packer
    // needs both.
    if (ids.complete())
        id(nv::u32_id(ids.first), nv::u32_id(ids.second));
}

SNumberRange& SNumberRange::id(nv::u32_id low, nv::u32_id high)
{
    field(pairField(low, high));
    return *this;
}

void SNumberRange::realize(SlotMaster* master)
{
    // The first flag asks for ctor: the defaults 1 and 0 set it, while 0 and 0 leave it off, as a
    // zeroed record already holds that pair. The second is false because a pair of plain numbers
    // needs no dtor.
    reserveValue<NumberPair>(this, master, deflow != 0 || defhigh != 0, false);
}

member SNumberRange::getMbr() { return memberAt<NumberPair>(offset); }
// The unit counts only as on or off here: 1 and 8 give the same convertor.
IConvertor* SNumberRange::createConvertor() { return numberRangeConvertor(radix, min, max, unit != 0); }

FilterFactory* SNumberRange::createFilterFor(IEnum*)
{
    member m = getMbr();
    FilterFactory* f = rangeFilterFactory(m);
    // The member is needed only while the factory is being made; each filter method here destroys
    // its own members before it returns.
    destroy(m);
    return f;
}

void SNumberRange::ctor(void* record)
{
    NumberPair& pair = valueIn<NumberPair>(record, offset);
    pair.first = deflow;
    pair.second = defhigh;
}

void SNumberRange::copy(void* to, const void* from) { copyValueAt<NumberPair>(to, from, offset); }

void SCommunity::setup(const JSNode* node)
{
    // The base goes first, as it may read a value list from the node. That list is released before
    // the communities take its place; in the other order the node could override them.
    SNumberRange::setup(node);
    releaseEnum(values);
    values = cenum(COMMUNITIES);
}

// Only the names are passed on: radix, min, max and unit are still read by the base setup but have
// no effect on this text.
IConvertor* SCommunity::createConvertor() { return communityConvertor(values->getEnum()); }

// ---- integer range --------------------------------------------------------------

void SIntegerRange::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    FieldIdPair ids("id", 'u', "idhigh", 'u');
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        // The casts carry the unsigned defaults over to the signed bounds: 0x80000000 becomes
        // -2147483648 and 0x7FFFFFFF stays 2147483647, so a key without a number leaves that side
        // unbounded.
        if (isKey(c, "low"))
            low = static_cast<int32_t>(numberKey(c, 0x80000000u));
        else if (isKey(c, "high"))
            high = static_cast<int32_t>(numberKey(c, 0x7FFFFFFFu));
        else if (isKey(c, "deflow"))
            deflow = numberKey(c, 1);
        else if (isKey(c, "defhigh"))
            defhigh = numberKey(c, 0);
        else if (!ids.read(c))
            readTextKey(c);
    }
    if (ids.complete())
        id(nv::u32_id(ids.first), nv::u32_id(ids.second));
}

SIntegerRange& SIntegerRange::id(nv::u32_id lowField, nv::u32_id highField)
{
    field(pairField(lowField, highField));
    return *this;
}

void SIntegerRange::realize(SlotMaster* master)
{
    reserveValue<NumberPair>(this, master, deflow != 0 || defhigh != 0, false);
}

member SIntegerRange::getMbr() { return memberAt<NumberPair>(offset); }
IConvertor* SIntegerRange::createConvertor() { return integerRangeConvertor(low, high); }

FilterFactory* SIntegerRange::createFilterFor(IEnum*)
{
    member m = getMbr();
    // The member has the same NumberPair type as the unsigned range's, so the signed reading has
    // to come from the choice of factory, as it does from the convertor for the text.
    FilterFactory* f = integerRangeFilterFactory(m);
    destroy(m);
    return f;
}

void SIntegerRange::ctor(void* record)
{
    NumberPair& pair = valueIn<NumberPair>(record, offset);
    // The defaults are unsigned while the bounds are signed: a default of 0xFFFFFFFF stands for -1
    // here.
    pair.first = deflow;
    pair.second = defhigh;
}

void SIntegerRange::copy(void* to, const void* from) { copyValueAt<NumberPair>(to, from, offset); }

// ---- number list ----------------------------------------------------------------

void SNumberList::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        // Holds a value only where fieldIdKey returned true, so it is used in that branch alone.
        uint32_t fieldId;
        if (isKey(c, "radix"))
            radix = numberKey(c, 10);
        else if (isKey(c, "min"))
            min = numberKey(c, 0);
        else if (isKey(c, "max"))
            max = numberKey(c, 0xFFFFFFFFu);
        else if (isKey(c, "def") && c->kind == JSNode::JS_ARRAY) {
            // Only number elements count: the list is as long as the node.
            def.clear();
            // The child count is an upper bound, as elements of other kinds are skipped: [1, "a",
            // 3] reserves three places and fills two. The clear before it makes a repeated key
            // replace the list instead of adding to it.
            def.reserveInOpenSet(c->childCount());
            for (const JSNode* e = c->value.child; e; e = e->next)
                if (e->kind == JSNode::JS_NUMBER)
                    def.add(static_cast<uint32_t>(e->value.number));
        } else if (isKey(c, "id") && fieldIdKey(c, 'U', fieldId))
            id(nv::u32_array_id(fieldId));
        else
            readTextKey(c);
    }
}

SNumberList& SNumberList::id(nv::u32_array_id fieldId)
{
    field(fieldOver<Numbers>([&](const member& m) { return fldArray(m, fieldId); }));
    return *this;
}

// Both flags are true even when the default list is empty, because a list object must be
// constructed in the record and destroyed with it.
void SNumberList::realize(SlotMaster* master) { reserveValue<Numbers>(this, master, true, true); }
member SNumberList::getMbr() { return memberAt<Numbers>(offset); }
IConvertor* SNumberList::createConvertor() { return numberListConvertor(radix, min, max); }

FilterFactory* SNumberList::createFilterFor(IEnum* list)
{
    member m = getMbr();
    // Offset 0 is relative to one element of the list, not to the record; the list's own place is
    // in the other member.
    member element = memberAt<uint32_t>(0);
    FilterFactory* f = arrayFilterFactory(m, arrayAccessor(0), numberFilterFactory(element, radix, list));
    destroy(element);
    destroy(m);
    return f;
}

void SNumberList::ctor(void* record)
{
    // The place in the record is raw memory, so the list is constructed there before anything is
    // added. Each record gets its own copy of the defaults, and changing one leaves the others
    // alone.
    Numbers* list = new (&valueIn<Numbers>(record, offset)) Numbers();
    for (uint32_t i = 0; i < def.size(); ++i)
        list->add(def[i]);
}

// Ends what the placement new in ctor began; the memory itself belongs to the record.
void SNumberList::dtor(void* record) { valueIn<Numbers>(record, offset).~Numbers(); }
unsigned int SNumberList::fieldKind() { return SLOT_FIELD_U32_LIST; }
void SNumberList::copy(void* to, const void* from) { copyValueAt<Numbers>(to, from, offset); }

// ---- number range list ----------------------------------------------------------

void SNumberRangeList::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        uint32_t fieldId;
        if (isKey(c, "radix"))
            radix = numberKey(c, 10);
        else if (isKey(c, "min"))
            min = numberKey(c, 0);
        else if (isKey(c, "max"))
            max = numberKey(c, 0xFFFFFFFFu);
        else if (isKey(c, "deflow"))
            deflow = numberKey(c, 0);
        else if (isKey(c, "defhigh"))
            defhigh = numberKey(c, 0);
        else if (isKey(c, "id") && fieldIdKey(c, 'U', fieldId))
            id(nv::u32_array_id(fieldId));
        else
            readTextKey(c);
    }
}

SNumberRangeList& SNumberRangeList::id(nv::u32_array_id fieldId)
{
    field(fieldOver<RangeList>([&](const member& m) { return fldRangeList(m, fieldId); }));
    return *this;
}

void SNumberRangeList::realize(SlotMaster* master) { reserveValue<RangeList>(this, master, true, true); }
member SNumberRangeList::getMbr() { return memberAt<RangeList>(offset); }

IConvertor* SNumberRangeList::createConvertor()
{
    // The default bounds go to the convertor and not into new records, whose list starts empty.
    // The value list is optional, and without one the convertor gets null.
    return numberRangeListConvertor(radix, min, max, deflow, defhigh, values ? values->getEnum() : nullptr);
}

FilterFactory* SNumberRangeList::createFilterFor(IEnum*)
{
    member m = getMbr();
    member element = memberAt<NumberPair>(0);
    // The list is filtered pair by pair, so the accessor has to yield whole ranges and the element
    // member describes a pair.
    FilterFactory* f = arrayFilterFactory(m, pairArrayAccessor(), rangeFilterFactory(element));
    destroy(element);
    destroy(m);
    return f;
}

void SNumberRangeList::ctor(void* record) { new (&valueIn<RangeList>(record, offset)) RangeList(); }
void SNumberRangeList::dtor(void* record) { valueIn<RangeList>(record, offset).~RangeList(); }
void SNumberRangeList::copy(void* to, const void* from) { copyValueAt<RangeList>(to, from, offset); }
