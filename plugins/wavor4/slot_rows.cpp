/*
 * Turns table rows into host slots and adds them to a list, type or status in row order. Each
 * addRows overload pairs its container with the matching add function and passes both to addEach,
 * which asks madeBy for the slot of each row. madeBy drops the rows to be left out, has the slot
 * built for its kind, then sets the properties that kinds have in common. A null slot coming back
 * means a held row, filled from the caller's ready slots, or a row that adds nothing.
 */
#include "plugins/wavor4/slot_rows.h"

PLUGIN_BEGIN

namespace {

const unsigned int NO_SECOND_FIELD = 0xFFFFFFFFu;
const unsigned int SET_LAYOUT = 4;
// A stored 235 is shown as 23.5.
const unsigned int TENTHS = 10;

CEnum& namesOf(const SlotRow& row) { return namedValues(row.names, row.values); }

// One body for every number kind (their properties are SNumber's), so the
// loop runs the same code for each of them.
[[gnu::noinline]] SNumber& number(SNumber& slot, const SlotRow& row)
{
    // For an unbound row the field is not read at all, so it may stay 0.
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
    if (row.names)
        slot.enumeration = &namesOf(row);
    return slot;
}

// Takes a finished enumeration, so a row's own names and a kept enumeration share this code.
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

// The caller sets the enumeration afterwards, so that the slot is made before its names. UNBOUND
// is not looked at here: a set is given an id whatever its flags.
SSet& set(const SlotRow& row, bool withSecondField)
{
    SSet& slot = sset(row.caption);
    if (withSecondField)
        slot.id(nv::u32_id(row.field), NO_SECOND_FIELD);
    else
        slot.id(nv::u32_id(row.field));
    if (row.flags & DEFAULTED)
        slot.defaultSet = row.value;
    if (row.flags & LAID_OUT)
        slot.layout = SET_LAYOUT;
    return slot;
}

[[gnu::noinline]] SString& text(SString& slot, const SlotRow& row)
{
    if (!(row.flags & UNBOUND))
        slot.id(nv::string_id(row.field));
    // For a text the bounds count length, not value: bounded(1, 32) asks for 1 to 32.
    if (row.flags & BOUNDED) {
        slot.minLength = row.minimum;
        slot.maxLength = row.maximum;
    }
    return slot;
}

// Two parts of one kind in a tuple, sent and received.
template <class S> STuple& pairOf(const SlotRow& row, S& (*part)(const char*))
{
    STuple& slot = stuple(row.caption);
    slot.add(part(nullptr).id(nv::u32_id(row.field)));
    // The second part's field travels in row.value: pairRow("x", 3, 4) binds the parts to 3 and 4.
    // A pair therefore has no room for a default.
    slot.add(part(nullptr).id(nv::u32_id(row.value)));
    return slot;
}

// Held is the one kind that gives null. A new kind needs its own case here, or its rows fall
// through to the final null and add nothing.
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
        SFixedPoint& slot = sfixedPoint(row.caption);
        // number() returns the slot as an SNumber, so the SFixedPoint reference is kept for
        // setting the divisor.
        number(slot, row);
        slot.divisor = TENTHS;
        return &slot;
    }
    case Made::Fixed: {
        SFixedPoint& slot = sfixedPoint(row.caption);
        number(slot, row);
        // row.value is the divisor here, while number() reads it as the default under DEFAULTED.
        // That is why a Fixed row must not carry the flag: 1000 would become both.
        slot.divisor = row.value;
        return &slot;
    }
    case Made::Interval: {
        SInterval& slot = sinterval(row.caption);
        number(slot, row);
        // row.value has one meaning per row: intervalProperty(100) leaves DEFAULTED unset and
        // lands here, while startingAt(100) has already become the default in number() and leaves
        // intervalSetting as the maker set it.
        if (!(row.flags & DEFAULTED))
            slot.intervalSetting = row.value;
        return &slot;
    }
    case Made::Flag: {
        SBool& slot = sbool(row.caption);
        if (!(row.flags & UNBOUND))
            slot.id(nv::bool_id(row.field));
        if (row.flags & DEFAULTED)
            slot.defaultOn = row.value != 0;
        return &slot;
    }
    case Made::Letter: {
        SFlag& slot = sflag(row.caption);
        slot.id(nv::bool_id(row.field));
        // Only the first string is used and no enumeration is made, so `names` must point to a
        // list with at least one entry.
        slot.letter = row.names[0];
        return &slot;
    }
    case Made::Address: {
        SIPAddress& slot = sipAddress(row.caption);
        slot.id(nv::be32_id(row.field));
        return &slot;
    }
    case Made::Text: return &text(sstring(row.caption), row);
    case Made::Secret: return &text(ssecret(row.caption), row);
    case Made::Mac: {
        SMACAddress& slot = smacAddress(row.caption);
        if (!(row.flags & UNBOUND))
            slot.id(nv::raw_id(row.field));
        return &slot;
    }
    case Made::Choice: {
        // The names first, as a choice made by a call takes them.
        CEnum& names = namesOf(row);
        return &choice(row, names);
    }
    // `kept` is the address of a variable, followed only now. The table can thus be constexpr
    // although the enumeration is made at run time, but the variable must be filled before addRows
    // reaches this row.
    case Made::ChoiceOf: return &choice(row, **row.kept);
    case Made::Set: {
        SSet& slot = set(row, false);
        // Made after the slot, the reverse of Choice; swapping the two would change the order in
        // which slots and enumerations are made.
        slot.enumeration = &namesOf(row);
        return &slot;
    }
    case Made::LaidOutSet: {
        SSet& slot = set(row, true);
        slot.enumeration = &namesOf(row);
        slot.layout = SET_LAYOUT;
        return &slot;
    }
    case Made::SingleSet: {
        SSet& slot = set(row, true);
        slot.enumeration = &namesOf(row);
        return &slot;
    }
    case Made::SetOf: {
        SSet& slot = set(row, true);
        slot.enumeration = *row.kept;
        return &slot;
    }
    case Made::RangeList: {
        SNumberRangeList& slot = snumberRangeList(row.caption);
        slot.id(nv::u32_array_id(row.field));
        return &slot;
    }
    case Made::NumberList: {
        SMultiNumber& slot = smultiNumber(row.caption);
        slot.id(nv::u32_array_id(row.field));
        // The element has no caption and no id of its own; the array field is bound on the outer
        // slot.
        slot.element = &snumber(nullptr);
        return &slot;
    }
    case Made::TextList: {
        SMultiString& slot = smultiString(row.caption);
        slot.id(nv::string_array_id(row.field));
        slot.element = &sstring(nullptr);
        return &slot;
    }
    case Made::NumberRange: {
        SNumberRange& slot = snumberRange(row.caption);
        slot.id(nv::u32_id(row.field), nv::u32_id(row.value));
        return &slot;
    }
    case Made::IntegerRange: {
        SIntegerRange& slot = sintegerRange(row.caption);
        slot.id(nv::u32_id(row.field), nv::u32_id(row.value));
        if (row.flags & BOUNDED) {
            // The row keeps its bounds unsigned, so a least value of -10 is stored as 4294967286
            // and the cast turns it back into -10.
            slot.minimum = static_cast<int>(row.minimum);
            slot.maximum = static_cast<int>(row.maximum);
        }
        return &slot;
    }
    case Made::Enable: return &senable(nullptr);
    case Made::Comment: return &scomment(nullptr);
    case Made::NumberPair: return &pairOf(row, snumber);
    case Made::DecimalPair: return &pairOf(row, sdecimal);
    case Made::BytesPair: return &pairOf(row, sbytes);
    }
    return nullptr;
}

// The row's slot with the properties every kind has; null for a held row
// or a row left out.
Slot* madeBy(const SlotRow& row, unsigned char skipped)
{
    // One shared bit is enough: a row with flags 34 (ATHEROS_ONLY | READ_ONLY) is left out when
    // `skipped` is 32. Testing before made() means that neither the slot nor its names are
    // created.
    if (row.flags & skipped)
        return nullptr;
    Slot* slot = made(row);
    if (!slot)
        return nullptr;
    // Null or zero in a row means "not given" and leaves what the maker set, so a row cannot ask
    // for a width of 0.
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
    // ORed rather than assigned, to keep bits the slot already has.
    slot->flags |= row.hostFlags;
    return slot;
}

// One loop for every kind of container: each kind gives only its add.
[[gnu::noinline, gnu::noclone]] void addEach(void* to, AddSlot add, const SlotRow* rows, unsigned int count,
                                             std::initializer_list<Added> held, unsigned char skipped)
{
    const Added* next = held.begin();
    for (unsigned int i = 0; i < count; ++i) {
        Slot* slot = madeBy(rows[i], skipped);
        // Left-out rows give null too, so the kind is tested before a held slot is used up. With
        // rows held, number, held and slots {a, b} the order added is a, the number, b. Held rows
        // beyond the end of the list add nothing, and surplus held slots are not added.
        if (!slot && rows[i].made == Made::Held && next != held.end())
            slot = (next++)->slot;
        if (slot)
            add(to, *slot);
    }
}

} // namespace

CEnum& namedValues(const char* const* names, const unsigned int* values)
{
    if (!values)
        return cenum(names);
    // An empty list to start from, as each name is then added with its own value.
    static const char* const NO_NAMES[] = {nullptr};
    CEnum& made = cenum(NO_NAMES);
    // Only `names` ends the loop, so `values` needs at least as many entries: {"a", "b", nullptr}
    // with {3, 7} adds 3 as "a" and 7 as "b".
    for (unsigned int i = 0; names[i]; ++i)
        made.add(values[i], names[i]);
    return made;
}

void addRows(SlotList& to, const SlotRow* rows, unsigned int count, std::initializer_list<Added> held,
             unsigned char skipped)
{
    // The type given to addSlotTo must be the type of `to`, because the pointer passes through
    // void* and is cast back to it unchecked.
    addEach(&to, addSlotTo<SlotList>, rows, count, held, skipped);
}

void addRows(CType& to, const SlotRow* rows, unsigned int count, std::initializer_list<Added> held,
             unsigned char skipped)
{
    addEach(&to, addSlotTo<CType>, rows, count, held, skipped);
}

void addRows(SStatus& to, const SlotRow* rows, unsigned int count, std::initializer_list<Added> held,
             unsigned char skipped)
{
    addEach(&to, addSlotTo<SStatus>, rows, count, held, skipped);
}

PLUGIN_END
