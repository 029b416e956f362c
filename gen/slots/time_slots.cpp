/*
 * Binds 32-bit counts of time in a record to descriptor keys, message fields, shown text and, for
 * intervals and ages, filters of their own. setup reads the keys and builds the field, realize
 * then reserves the value and says whether new records need ctor, and getMbr, ctor and copy work
 * at the slot's offset from then on. Keys have to be read before realize, because the defaults
 * decide there whether a constructor is asked for. A slot that asks for none starts at the zero of
 * a new record.
 */
#include "gen/slots/time_slots.h"

#include "api/packer/fields.h"
#include "foundation/jsnode.h"
#include "foundation/member_access.h"
#include "gen/slots/date_and_time_field.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/value_binding.h"
#include "views/cenum.h"
#include "views/device_clock.h"
#include "views/enum_convertors.h"
#include "views/filter_factories.h"
#include "views/slot_ref.h"
#include "views/time_convertors.h"

namespace {

IField* numberField(nv::u32_id fieldId)
{
    // The lambda borrows fieldId by reference, so it may run only while this call lasts.
    return fieldOver<uint32_t>([&](const member& m) { return fldNumber(m, fieldId); });
}

// Listed values show their names; every other value its time.
IConvertor* withValues(CEnum* values, IConvertor* plain)
{
    return values ? enumOrValueConvertor(values->getEnum(), plain) : plain;
}

} // namespace

// ---- interval ---------------------------------------------------------------

void SInterval::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        // Holds a value only after fieldIdKey returned true. An "id" it rejects falls through to
        // readTextKey like a key of another level.
        uint32_t fieldId;
        if (isKey(c, "min"))
            min = numberKey(c, 0);
        else if (isKey(c, "max"))
            max = numberKey(c, 0xFFFFFFFFu);
        else if (isKey(c, "scale"))
            scale = numberKey(c, 1);
        else if (isKey(c, "def"))
            def = numberKey(c, 0);
        else if (isKey(c, "id") && fieldIdKey(c, 'u', fieldId))
            id(nv::u32_id(fieldId));
        else
            readTextKey(c);
    }
}

SInterval& SInterval::id(nv::u32_id fieldId)
{
    field(numberField(fieldId));
    return *this;
}

// With def 0 no constructor is needed, since the zeros of a new record already are the default.
void SInterval::realize(SlotMaster* master) { reserveValue<uint32_t>(this, master, def != 0, false); }
member SInterval::getMbr() { return memberAt<uint32_t>(offset); }
// A scale of 0 counts as 1: nothing divides by it.
IConvertor* SInterval::createConvertor() { return withValues(values, intervalConvertor(min, max, scale ? scale : 1)); }

FilterFactory* SInterval::createFilterFor(IEnum*)
{
    // The member is needed only to build the factory and is destroyed here. A scale of 0 becomes 1
    // as in createConvertor, so text and filter agree on the unit.
    member m = getMbr();
    FilterFactory* f = intervalFilterFactory(m, scale ? scale : 1);
    destroy(m);
    return f;
}

void SInterval::ctor(void* record) { valueIn<uint32_t>(record, offset) = def; }
void SInterval::copy(void* to, const void* from) { copyValueAt<uint32_t>(to, from, offset); }
unsigned int SInterval::fieldKind() { return SLOT_FIELD_U32; }

// ---- age ----------------------------------------------------------------------

void SAge::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        uint32_t fieldId;
        if (isKey(c, "scale"))
            scale = numberKey(c, 1);
        else if (isKey(c, "id") && fieldIdKey(c, 'u', fieldId))
            id(nv::u32_id(fieldId));
        else
            readTextKey(c);
    }
    // "id" may stand anywhere among the keys, so its absence is known only after the walk. An age
    // without one still gets a field, built over NO_FIELD.
    if (!getField())
        id(nv::u32_id(NO_FIELD));
}

SAge& SAge::id(nv::u32_id fieldId)
{
    field(numberField(fieldId));
    return *this;
}

// The constructor is asked for unconditionally: a record left at zero would show an age of 0
// instead of no event.
void SAge::realize(SlotMaster* master) { reserveValue<uint32_t>(this, master, true, false); }
member SAge::getMbr() { return memberAt<uint32_t>(offset); }
IConvertor* SAge::createConvertor() { return withValues(values, ageConvertor(scale ? scale : 1)); }

FilterFactory* SAge::createFilterFor(IEnum*)
{
    member m = getMbr();
    // No scale is passed, unlike for the interval: here it reaches the convertor alone.
    FilterFactory* f = ageFilterFactory(m);
    destroy(m);
    return f;
}

void SAge::ctor(void* record) { valueIn<uint32_t>(record, offset) = 0xFFFFFFFFu; }
void SAge::copy(void* to, const void* from) { copyValueAt<uint32_t>(to, from, offset); }
unsigned int SAge::fieldKind() { return SLOT_FIELD_U32; }

// ---- date ---------------------------------------------------------------------

void SDate::setup(const JSNode* node)
{
    // One walk: its first "id" here (only the first counts), every other
    // key to the levels below.
    bool idRead = false;
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (idRead || !isKey(c, "id")) {
            readTextKey(c);
            continue;
        }
        uint32_t fieldId;
        if (fieldIdKey(c, 'u', fieldId))
            id(nv::u32_id(fieldId));
        // Set even when fieldIdKey refused the value. After a bad first "id" a good second one
        // does not become the field; it goes to readTextKey.
        idRead = true;
    }
}

SDate& SDate::id(nv::u32_id fieldId)
{
    field(numberField(fieldId));
    return *this;
}

// A date has no default, so no constructor is asked for and a new record holds 0.
void SDate::realize(SlotMaster* master) { reserveValue<uint32_t>(this, master, false, false); }
member SDate::getMbr() { return memberAt<uint32_t>(offset); }
IConvertor* SDate::createConvertor() { return dateConvertor(); }
void SDate::copy(void* to, const void* from) { copyValueAt<uint32_t>(to, from, offset); }
unsigned int SDate::fieldKind() { return SLOT_FIELD_U32; }

// ---- date and time ------------------------------------------------------------

void SDateAndTime::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    bool haveDate = false;
    // Both ids are collected first because "timeid" may come before "id" and one field is built
    // from the pair. Of repeated keys the last accepted one counts.
    uint32_t date = 0, time = NO_FIELD;
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        uint32_t fieldId;
        if (isKey(c, "def"))
            def = numberKey(c, 0);
        else if (isKey(c, "todaydef"))
            todaydef = nonZeroFlag(c);
        else if (isKey(c, "relative"))
            relative = nonZeroFlag(c);
        else if (isKey(c, "scale"))
            scale = numberKey(c, 1);
        else if (isKey(c, "tz"))
            tz = nonZeroFlag(c);
        else if (isKey(c, "id") && fieldIdKey(c, 'u', fieldId))
            haveDate = true, date = fieldId;
        else if (isKey(c, "timeid") && fieldIdKey(c, 'u', fieldId))
            time = fieldId;
        else
            readTextKey(c);
    }
    // A "timeid" alone builds no field. With "id" 5 and no "timeid" the call is id(5, NO_FIELD);
    // with "timeid" 6 as well it is id(5, 6).
    if (haveDate)
        id(nv::u32_id(date), nv::u32_id(time));
}

SDateAndTime& SDateAndTime::id(nv::u32_id date, nv::u32_id time)
{
    field(fieldOver<uint32_t>([&](const member& m) { return fldDateAndTime(m, date, time); }));
    return *this;
}

// Either kind of default needs the constructor; todaydef has to be tested too, since def may still
// be 0 beside it.
void SDateAndTime::realize(SlotMaster* master) { reserveValue<uint32_t>(this, master, def != 0 || todaydef, false); }
member SDateAndTime::getMbr() { return memberAt<uint32_t>(offset); }

IConvertor* SDateAndTime::createConvertor()
{
    return withValues(values, dateAndTimeConvertor(relative, scale ? scale : 1, tz));
}

void SDateAndTime::ctor(void* record)
{
    // todaydef wins over def when both are given. The device is asked as each record is
    // constructed, not at setup, so records made later get a later value.
    valueIn<uint32_t>(record, offset) = todaydef ? static_cast<uint32_t>(deviceDate()) : def;
}

void SDateAndTime::copy(void* to, const void* from) { copyValueAt<uint32_t>(to, from, offset); }
unsigned int SDateAndTime::fieldKind() { return SLOT_FIELD_U32; }

// ---- clock date and clock time ------------------------------------------------

void SClockDate::setup(const JSNode* node)
{
    // The base reads the node first; run afterwards, it could overwrite the default marks set
    // below.
    SNumber::setup(node);
    for (const JSNode* c = firstSlotKey(node); c; c = c->next) {
        if (!isKey(c, "todaydef"))
            continue;
        // The key's presence sets these marks, whatever its value, and replaces a default the base
        // has read. The value decides only todaydef: with "todaydef" 0, hasDef is true but ctor
        // stores 0.
        def = optval = 0xFFFFFFFFu;
        hasDef = true;
        todaydef = nonZeroFlag(c);
    }
}

IConvertor* SClockDate::createConvertor() { return clockDateConvertor(); }

void SClockDate::ctor(void* record)
{
    valueIn<uint32_t>(record, offset) = todaydef ? static_cast<uint32_t>(deviceDate()) : 0;
}

void SClockTime::setup(const JSNode* node)
{
    // As for the clock date, the base comes first so that "nowdef" has the last word on def,
    // optval and hasDef.
    SNumber::setup(node);
    for (const JSNode* c = firstSlotKey(node); c; c = c->next) {
        if (!isKey(c, "nowdef"))
            continue;
        // The value of "nowdef" is not looked at: even 0 switches the default on.
        def = optval = 0xFFFFFFFFu;
        hasDef = true;
    }
}

IConvertor* SClockTime::createConvertor() { return clockTimeConvertor(); }
// Reads the clock without testing def, so a numeric default in the descriptor is not what the
// record receives.
void SClockTime::ctor(void* record) { valueIn<uint32_t>(record, offset) = static_cast<uint32_t>(deviceClock()); }
