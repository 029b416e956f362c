#include "plugins/wavor4/slot_rows.h"

PLUGIN_BEGIN

namespace {

const unsigned int NO_SECOND_FIELD = 0xFFFFFFFFu;
const unsigned int SET_LAYOUT = 4;
const unsigned int TENTHS = 10;

template <class N> N& number(N& slot, const SlotRow& row)
{
    if (!(row.flags & UNBOUND))
        slot.id(nv::u32_id(row.field));
    if (row.flags & BOUNDED) {
        slot.minimum = row.minimum;
        slot.maximum = row.maximum;
    }
    if (row.flags & DEFAULTED) {
        slot.defaultValue = row.value;
        slot.defaultNumber = row.value;
        slot.hasDefault = true;
    }
    return slot;
}

SEnum& choice(const SlotRow& row, CEnum& names)
{
    SEnum& slot = senum(row.caption);
    if (!(row.flags & UNBOUND))
        slot.id(nv::u32_id(row.field));
    slot.enumeration = &names;
    slot.enumFlags |= row.enumFlags;
    if (row.flags & DEFAULTED)
        slot.defaultValue = row.value;
    return slot;
}

SSet& set(const SlotRow& row, bool withSecondField)
{
    SSet& slot = sset(row.caption);
    if (withSecondField)
        slot.id(nv::u32_id(row.field), NO_SECOND_FIELD);
    else
        slot.id(nv::u32_id(row.field));
    return slot;
}

Slot* made(const SlotRow& row)
{
    switch (row.made) {
    case Made::Held: return nullptr;
    case Made::Separator: return &sseparator(nullptr);
    case Made::Tab: return &stab(row.caption);
    case Made::Number: return &number(snumber(row.caption), row);
    case Made::Integer: return &number(sinteger(row.caption), row);
    case Made::Bitrate: return &number(sbitrate(row.caption), row);
    case Made::Bytes: return &number(sbytes(row.caption), row);
    case Made::Unit: return &number(sunit(row.caption), row);
    case Made::Tenths: {
        SFixedPoint& slot = number(sfixedPoint(row.caption), row);
        slot.divisor = TENTHS;
        return &slot;
    }
    case Made::Interval: {
        SInterval& slot = number(sinterval(row.caption), row);
        slot.intervalSetting = row.value;
        return &slot;
    }
    case Made::Flag: {
        SBool& slot = sbool(row.caption);
        if (!(row.flags & UNBOUND))
            slot.id(nv::bool_id(row.field));
        return &slot;
    }
    case Made::Text: {
        SString& slot = sstring(row.caption);
        if (!(row.flags & UNBOUND))
            slot.id(nv::string_id(row.field));
        return &slot;
    }
    case Made::Mac: {
        SMACAddress& slot = smacAddress(row.caption);
        if (!(row.flags & UNBOUND))
            slot.id(nv::raw_id(row.field));
        return &slot;
    }
    case Made::Choice: {
        // The names first, as a choice made by a call takes them.
        CEnum& names = cenum(row.names);
        return &choice(row, names);
    }
    case Made::ChoiceOf: return &choice(row, **row.kept);
    case Made::Set: {
        SSet& slot = set(row, false);
        slot.enumeration = &cenum(row.names);
        return &slot;
    }
    case Made::LaidOutSet: {
        SSet& slot = set(row, true);
        slot.enumeration = &cenum(row.names);
        slot.layout = SET_LAYOUT;
        return &slot;
    }
    case Made::SetOf: {
        SSet& slot = set(row, true);
        slot.enumeration = *row.kept;
        return &slot;
    }
    }
    return nullptr;
}

// The row's slot with the properties every kind has; null for a held row
// or a row left out.
Slot* madeBy(const SlotRow& row, unsigned char skipped)
{
    if (row.flags & skipped)
        return nullptr;
    Slot* slot = made(row);
    if (!slot)
        return nullptr;
    if (row.condition)
        slot->condition = row.condition;
    if (row.postfix)
        slot->postfix = row.postfix;
    if (row.width)
        slot->width = row.width;
    if (row.flags & READ_ONLY)
        slot->readOnly = true;
    if (row.flags & OPTIONAL_VALUE)
        slot->optional = true;
    slot->flags |= row.hostFlags;
    return slot;
}

template <class To>
void addEach(To& to, const SlotRow* rows, unsigned int count, std::initializer_list<Added> held, unsigned char skipped)
{
    const Added* next = held.begin();
    for (unsigned int i = 0; i < count; ++i) {
        Slot* slot = madeBy(rows[i], skipped);
        if (!slot && rows[i].made == Made::Held && next != held.end())
            slot = (next++)->slot;
        if (slot)
            to.add(*slot);
    }
}

} // namespace

void addRows(SlotList& to, const SlotRow* rows, unsigned int count, std::initializer_list<Added> held,
             unsigned char skipped)
{
    addEach(to, rows, count, held, skipped);
}

void addRows(CType& to, const SlotRow* rows, unsigned int count, std::initializer_list<Added> held,
             unsigned char skipped)
{
    addEach(to, rows, count, held, skipped);
}

PLUGIN_END
