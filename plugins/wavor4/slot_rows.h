#pragma once
// A run of slots as a table: one row per slot, made and added in row order
// by one loop. The builders run once per load of the library, so every
// call written in them is code run for the first time; a table is data,
// and the loop that reads it is code run again for every row. A slot a
// row cannot describe is made before the table and placed by a held row;
// make held slots in the order that keeps the enumerations' order (a
// row's names are made when its row is reached).
#include <initializer_list>

#include "plugins/host/host_types.h"
#include "plugins/wavor4/slot_runs.h"

PLUGIN_BEGIN

enum class Made : unsigned char {
    Held,         // the next of the slots made before the table
    Separator,    // no caption
    Tab,          // no field
    Number,       // SNumber on a u32 field
    Integer,      // SInteger on a u32 field
    Bitrate,      // SBitrate on a u32 field
    Bytes,        // SBytes on a u32 field
    Unit,         // SUnit on a u32 field
    Tenths,       // SFixedPoint on a u32 field, ten stored units per shown one
    Fixed,        // SFixedPoint on a u32 field, the row's value stored units per shown one (never defaulted)
    Interval,     // SInterval on a u32 field, the row's value its interval property unless defaulted
    Flag,         // SBool on a bool field; defaulted: on when the row's value is not 0
    Letter,       // SFlag on a bool field, its letter the first of `names`
    Address,      // SIPAddress on a big-endian u32 field
    Text,         // SString on a string field; bounded: its least and most length
    Secret,       // SSecret on a string field; bounded as a text
    Mac,          // SMACAddress on a raw field
    Choice,       // SEnum on a u32 field; its names (`names`) made before it
    ChoiceOf,     // SEnum on a u32 field offering the enumeration `kept` points to
    Set,          // SSet on a u32 field; its names made after it
    LaidOutSet,   // SSet on a u32 field and no second field, in the set layout; names made after it
    SetOf,        // SSet on a u32 field and no second field offering the enumeration `kept` points to
    SingleSet,    // SSet on a u32 field and no second field, in the host's own layout; names made after it
    RangeList,    // SNumberRangeList on a u32 array field
    NumberList,   // SMultiNumber on a u32 array field, each element an SNumber
    TextList,     // SMultiString on a string array field, each element an SString
    NumberPair,   // STuple of two SNumbers on the u32 fields `field` and `value`
    DecimalPair,  // STuple of two SDecimals on the u32 fields `field` and `value`
    BytesPair,    // STuple of two SBytes on the u32 fields `field` and `value`
    NumberRange,  // SNumberRange on the u32 fields `field` and `value`
    IntegerRange, // SIntegerRange on the u32 fields `field` and `value`; bounded: signed bounds
    Enable,       // SEnable, no caption
    Comment,      // SComment, no caption
};

// Row flags.
const unsigned char OPTIONAL_VALUE = 1;
const unsigned char READ_ONLY = 2;
// A value the device reports and the user cannot change.
const unsigned char REPORTED = OPTIONAL_VALUE | READ_ONLY;
// A number within the row's minimum and maximum.
const unsigned char BOUNDED = 4;
// The row's value as default: a number's two default properties and its
// has-default flag; a choice's default value alone; a set's default set.
const unsigned char DEFAULTED = 8;
// A slot bound to no field.
const unsigned char UNBOUND = 16;
// Rows only the Atheros cards show, and rows only the Prism card shows.
const unsigned char ATHEROS_ONLY = 32;
const unsigned char PRISM_ONLY = 64;
// A set in the host's set layout (LaidOutSet always is).
const unsigned char LAID_OUT = 128;

// A row of a table; tables are constexpr, so they are data the loader
// maps, with no code run to make them. Rows are written as a kind's row
// with the properties chained: number("Burst Time", 0x836).unit("us").
struct SlotRow {
    Made made = Made::Held;
    unsigned char flags = 0;
    unsigned char hostFlags = 0; // ORed into the slot's host flags
    unsigned char enumFlags = 0; // a choice's host enumeration flags
    const char* caption = nullptr;
    unsigned int field = 0;
    const char* condition = nullptr;
    const char* postfix = nullptr;
    int width = 0;
    const char* const* names = nullptr;   // Choice, the sets, a number's named values: a null-ended list
    const unsigned int* values = nullptr; // the names' own values (null: 0, 1, 2, ...)
    CEnum* const* kept = nullptr;         // ChoiceOf, SetOf: where the enumeration is kept
    unsigned int minimum = 0, maximum = 0, value = 0;

    constexpr SlotRow when(const char* conditionName) const
    {
        SlotRow row = *this;
        row.condition = conditionName;
        return row;
    }
    constexpr SlotRow unit(const char* text) const
    {
        SlotRow row = *this;
        row.postfix = text;
        return row;
    }
    constexpr SlotRow wide(int pixels) const
    {
        SlotRow row = *this;
        row.width = pixels;
        return row;
    }
    constexpr SlotRow with(unsigned char rowFlags) const
    {
        SlotRow row = *this;
        row.flags |= rowFlags;
        return row;
    }
    constexpr SlotRow bounded(unsigned int least, unsigned int most) const
    {
        SlotRow row = with(BOUNDED);
        row.minimum = least;
        row.maximum = most;
        return row;
    }
    constexpr SlotRow startingAt(unsigned int initial) const
    {
        SlotRow row = with(DEFAULTED);
        row.value = initial;
        return row;
    }
    // An interval's host property (the row's value, as an interval has no
    // default).
    constexpr SlotRow intervalProperty(unsigned int setting) const
    {
        SlotRow row = *this;
        row.value = setting;
        return row;
    }
    // The names are given these values, in order, in place of 0, 1, 2, ...
    constexpr SlotRow valued(const unsigned int* ownValues) const
    {
        SlotRow row = *this;
        row.values = ownValues;
        return row;
    }
    // A number whose values in the list show the names in place of the
    // number.
    constexpr SlotRow naming(const char* const* list) const
    {
        SlotRow row = *this;
        row.names = list;
        return row;
    }
    // A fixed point's stored units per shown unit (the row's value).
    constexpr SlotRow scaled(unsigned int units) const
    {
        SlotRow row = *this;
        row.value = units;
        return row;
    }
    constexpr SlotRow hostFlag(unsigned char bits) const
    {
        SlotRow row = *this;
        row.hostFlags |= bits;
        return row;
    }
    constexpr SlotRow enumFlag(unsigned char bits) const
    {
        SlotRow row = *this;
        row.enumFlags |= bits;
        return row;
    }
};

constexpr SlotRow slotRow(Made made, const char* caption = nullptr, unsigned int field = 0)
{
    SlotRow row;
    row.made = made;
    row.caption = caption;
    row.field = field;
    return row;
}
constexpr SlotRow heldRow() { return slotRow(Made::Held); }
constexpr SlotRow separatorRow() { return slotRow(Made::Separator); }
constexpr SlotRow tabRow(const char* caption) { return slotRow(Made::Tab, caption); }
constexpr SlotRow numberRow(const char* caption, unsigned int field) { return slotRow(Made::Number, caption, field); }
constexpr SlotRow integerRow(const char* caption, unsigned int field) { return slotRow(Made::Integer, caption, field); }
constexpr SlotRow flagRow(const char* caption, unsigned int field) { return slotRow(Made::Flag, caption, field); }
constexpr SlotRow textRow(const char* caption, unsigned int field) { return slotRow(Made::Text, caption, field); }
// Two counters shown in one column (NumberPair, DecimalPair, BytesPair).
constexpr SlotRow pairRow(const char* caption, unsigned int first, unsigned int second, Made made = Made::NumberPair)
{
    SlotRow row = slotRow(made, caption, first);
    row.value = second;
    return row;
}
// A range of two u32 fields.
constexpr SlotRow rangeRow(Made made, const char* caption, unsigned int first, unsigned int second)
{
    SlotRow row = slotRow(made, caption, first);
    row.value = second;
    return row;
}
// A choice or set of the names, a null-ended list (made with the row).
constexpr SlotRow namesRow(Made made, const char* caption, unsigned int field, const char* const* names)
{
    SlotRow row = slotRow(made, caption, field);
    row.names = names;
    return row;
}
// A choice or set of an enumeration made before the table.
constexpr SlotRow keptRow(Made made, const char* caption, unsigned int field, CEnum* const* kept)
{
    SlotRow row = slotRow(made, caption, field);
    row.kept = kept;
    return row;
}

// The names (a null-ended list) as a host enumeration, each with its value
// in `values` where that is given, else 0, 1, 2, ...
CEnum& namedValues(const char* const* names, const unsigned int* values);

// Makes the rows' slots in order and adds each to the list or type, a held
// row adding the next of `held`; rows whose flags meet `skipped` are left
// out (held rows never are).
void addRows(SlotList& to, const SlotRow* rows, unsigned int count, std::initializer_list<Added> held,
             unsigned char skipped);
void addRows(CType& to, const SlotRow* rows, unsigned int count, std::initializer_list<Added> held,
             unsigned char skipped);
void addRows(SStatus& to, const SlotRow* rows, unsigned int count, std::initializer_list<Added> held,
             unsigned char skipped);

template <class To, unsigned int N>
void addRows(To& to, const SlotRow (&rows)[N], std::initializer_list<Added> held = {}, unsigned char skipped = 0)
{
    addRows(to, rows, N, held, skipped);
}

PLUGIN_END
