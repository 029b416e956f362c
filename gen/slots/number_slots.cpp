/*
 * Turns a descriptor node into a slot that keeps one 32-bit or 64-bit number at its offset in a
 * record. setup reads the keys and binds the packer field; realize then allocates the space and
 * registers that field, so it has to come after setup. For 32-bit numbers realize also settles the
 * start value, which ctor writes into new records and createConvertor passes on. The kind leaves
 * the storage alone and mainly picks the convertor.
 */
#include "gen/slots/number_slots.h"

#include <string.h>

#include "api/packer/fields.h"
#include "foundation/jsnode.h"
#include "foundation/member_access.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/record_value.h"
#include "gen/type/slot_master.h"
#include "views/enum_convertors.h"
#include "views/filter_factories.h"
#include "views/number_convertors.h"
#include "views/rate_convertors.h"
#include "views/routing_convertors.h"
#include "views/slot_ref.h"
#include "views/time_convertors.h"

namespace {

// Binds a field over the value itself (offset 0: packers get the value's
// address).
template <class T, class Id> IField* bound(IField* (*make)(const member&, Id), Id field)
{
    // The member is needed only while make runs; it is destroyed before the field is returned.
    member m = memberAt<T>(0);
    IField* f = make(m, field);
    destroy(m);
    return f;
}

} // namespace

SNumber::SNumber(Kind k)
    : kind(k), hasDef(false), optvalGiven(false), def(0xFFFFFFFFu), optval(0xFFFFFFFFu), radix(10), min(0),
      max(0xFFFFFFFFu)
{
    // The bounds are kept as unsigned bit patterns: 0x80000000 is -2147483648 once createConvertor
    // casts it to int. With hasDef set here, realize keeps 0 as the start value instead of taking
    // the minimum.
    if (k == INTEGER) {
        hasDef = true;
        def = 0;
        optval = 0;
        min = 0x80000000u;
        max = 0x7FFFFFFFu;
    } else if (k != NUMBER && k != AS_NUMBER) {
        def = 0;
    }
}

void SNumber::setup(const JSNode* node)
{
    uint32_t scale = 1;
    const JSNode* idKey = nullptr;
    // One walk: the number's keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        // The two keys may come in either order. "def" 7 alone makes both 7; with "optval" 5
        // before or after it, optval stays 5, because optvalGiven stops "def" from overwriting it.
        if (isKey(c, "def")) {
            def = numberKey(c, 0xFFFFFFFFu);
            if (!optvalGiven)
                optval = def;
            hasDef = true;
        } else if (isKey(c, "optval")) {
            optval = numberKey(c, 0xFFFFFFFFu);
            optvalGiven = true;
        } else if (isKey(c, "radix")) {
            radix = numberKey(c, 10);
        } else if (isKey(c, "min")) {
            min = numberKey(c, 0);
        } else if (isKey(c, "max")) {
            max = numberKey(c, 0xFFFFFFFFu);
        } else if (isKey(c, "scale")) {
            scale = numberKey(c, 1);
        } else if (isKey(c, "id")) {
            idKey = c;
        } else {
            readTextKey(c);
        }
    }
    // Bound only after the walk, since "scale" may follow "id" in the node. A 'u' id takes the
    // scale, a 'b' id ignores it, and with neither no field is bound here.
    uint32_t fieldId;
    if (idKey && fieldIdKey(idKey, 'u', fieldId))
        id(nv::u32_id(fieldId), scale);
    else if (idKey && fieldIdKey(idKey, 'b', fieldId))
        id(nv::bool_id(fieldId));
}

SNumber& SNumber::id(nv::u32_id fieldId, unsigned int scale)
{
    member m = memberAt<uint32_t>(0);
    // A scale of 0 means no scaling (the packer never divides by it).
    field(scale == 1 ? fldNumber(m, fieldId) : fldNumber(m, fieldId, scale));
    destroy(m);
    return *this;
}

SNumber& SNumber::id(nv::bool_id fieldId)
{
    // A bool field is also bound over a 32-bit value, so the slot's storage stays 4 bytes
    // whichever id it has.
    member m = memberAt<uint32_t>(0);
    field(fldNumber(m, fieldId));
    destroy(m);
    return *this;
}

void SNumber::realize(SlotMaster* master)
{
    // Leaves before the minimum can become the default: this kind starts at 0 even when a "def"
    // key was read, hence the false where the others pass def != 0.
    if (kind == AS_NUMBER) {
        master->allocate(this, 4, false, false, alignof(uint32_t));
        master->addField(this, readOnly, optional);
        return;
    }
    // Without a "def" key the minimum is the start value: "min" 1 alone makes new records hold 1.
    // It must be settled before allocate, which is told whether the start value differs from 0.
    if (!hasDef) {
        def = min;
        optval = min;
        hasDef = true;
    }
    master->allocate(this, 4, def != 0, false, alignof(uint32_t));
    master->addField(this, readOnly, optional);
}

member SNumber::getMbr() { return memberAt<uint32_t>(offset); }

unsigned int SNumber::fieldKind() { return SLOT_FIELD_U32; }

IConvertor* SNumber::createConvertor()
{
    IConvertor* plain = nullptr;
    // Only NUMBER and INTEGER go on past the switch. The other kinds return at once and their
    // convertors get no radix, default or key-given bounds, so a "min" on them only affects the
    // start value set in realize.
    switch (kind) {
    case NUMBER: plain = numberConvertor(radix, min, max, optval, def); break;
    case INTEGER:
        plain = integerConvertor(static_cast<int>(min), static_cast<int>(max), static_cast<int>(optval),
                                 static_cast<int>(def));
        break;
    case AS_NUMBER: return asNumberConvertor();
    case TIMEZONE: return timezoneConvertor();
    case DECIMAL: return decimalConvertor();
    case BYTES: return bytesConvertor();
    case KBYTES: return kbytesConvertor();
    case UNIT: return unitConvertor(0, 0xFFFFFFFFu);
    case BITRATE: return bitrateConvertor();
    }
    // Named values wrap the plain convertor, and only for NUMBER; an INTEGER with values is still
    // shown by its plain one.
    if (kind == NUMBER && values)
        return namedNumberConvertor(values->getEnum(), plain);
    return plain;
}

FilterFactory* SNumber::createFilterFor(IEnum* list)
{
    // Bound at the slot's offset in the record, unlike the packer fields, which are bound at 0. An
    // INTEGER gets its own filter and ignores both radix and list.
    member m = getMbr();
    FilterFactory* f = kind == INTEGER ? integerFilterFactory(m) : numberFilterFactory(m, radix, list);
    destroy(m);
    return f;
}

void SNumber::ctor(void* record)
{
    // After realize, hasDef can be false only for an AS_NUMBER without a "def" key; nothing is
    // written for it here.
    if (hasDef)
        valueIn<uint32_t>(record, offset) = kind == AS_NUMBER ? 0 : def;
}

void SNumber::copy(void* to, const void* from)
{
    valueIn<uint32_t>(to, offset) = valueIn<uint32_t>(const_cast<void*>(from), offset);
}

SBigNumber::SBigNumber(Kind k) : kind(k), def(0), min(0), max(~0ull) {}

// There is no hasDef here: without a "def" key the start value is 0 whatever "min" says, unlike in
// SNumber.
void SBigNumber::setup(const JSNode* node)
{
    // One walk: the number's keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        uint32_t fieldId;
        if (isKey(c, "def")) {
            def = c->asValue(0);
        } else if (isKey(c, "min")) {
            min = c->asValue(0);
        } else if (isKey(c, "max")) {
            max = c->asValue(~0ull);
        } else if (isKey(c, "id")) {
            // The field can be bound during the walk, as no later key changes it. The case of the
            // letter decides: 'q' is a single 64-bit field, 'Q' a number held in an array field.
            if (fieldIdKey(c, 'q', fieldId))
                id(nv::u64_id(fieldId));
            else if (fieldIdKey(c, 'Q', fieldId))
                id(nv::u64_array_id(fieldId));
        } else {
            readTextKey(c);
        }
    }
}

SBigNumber& SBigNumber::id(nv::u64_id fieldId)
{
    field(bound<uint64_t>(fldBigNumber, fieldId));
    return *this;
}

SBigNumber& SBigNumber::id(nv::u64_array_id fieldId)
{
    field(bound<uint64_t>(fldBigNumberInArray, fieldId));
    return *this;
}

void SBigNumber::realize(SlotMaster* master)
{
    master->allocate(this, 8, def != 0, false, alignof(uint64_t));
    master->addField(this, readOnly, optional);
}

member SBigNumber::getMbr() { return memberAt<uint64_t>(offset); }

unsigned int SBigNumber::fieldKind() { return SLOT_FIELD_U64; }

IConvertor* SBigNumber::createConvertor()
{
    switch (kind) {
    case NUMBER:
        // The casts keep all 64 bits, so the bounds and the default reach the convertor as signed
        // values.
        return bigNumberConvertor(static_cast<long long>(min), static_cast<long long>(max),
                                  static_cast<long long>(def));
    case DECIMAL: return bigDecimalConvertor();
    case BYTES: return bigBytesConvertor();
    case UNIT: return bigUnitConvertor(0, static_cast<long long>(~0ull));
    case BITRATE: return bigBitrateConvertor();
    }
    return nullptr;
}

IView* SBigNumber::createView(Skin* skin, void* record, bool formReadOnly)
{
    // The other kinds keep the form's own read-only flag.
    return ATextSlot::createView(skin, record, formReadOnly || kind == BYTES || kind == BITRATE);
}

// The list of named values is ignored, so a 64-bit filter works on the number alone.
FilterFactory* SBigNumber::createFilterFor(IEnum*)
{
    member m = getMbr();
    FilterFactory* f = bigNumberFilterFactory(m);
    destroy(m);
    return f;
}

void SBigNumber::ctor(void* record) { valueIn<uint64_t>(record, offset) = def; }

void SBigNumber::copy(void* to, const void* from)
{
    valueIn<uint64_t>(to, offset) = valueIn<uint64_t>(const_cast<void*>(from), offset);
}

// The slot comes back set up but not realized, and the caller takes the pointer from new.
Slot* makeNumberSlot(const JSNode* node, SNumber::Kind kind)
{
    SNumber* s = new SNumber(kind);
    s->setup(node);
    return s;
}

Slot* makeBigNumberSlot(const JSNode* node, SBigNumber::Kind kind)
{
    SBigNumber* s = new SBigNumber(kind);
    s->setup(node);
    return s;
}
