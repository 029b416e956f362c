#pragma once
// The routing plug-in: its module handle, its constructor, the builders of
// its seven services (each returns the service object that
// CService::service() gives) and the conventions they share. Its own names
// live in namespace pathor2, so native tests can link it beside the other
// plug-ins; what the host binds to by name is the host interface's.
#include <initializer_list>

#include "plugins/host/quenlib.h"

PLUGIN_BEGIN

namespace pathor2 {

// Written once by the library entry; every icon request names it.
extern void* moduleHandle;

// Registers the seven services in their order.
void pluginConstructor();

IBase* buildRouteFilters();
IBase* buildRip();
IBase* buildOspf();
IBase* buildBgp();
IBase* buildZtq();
IBase* buildRipng();
IBase* buildPrefixLists();

// The parent menu of every routing service.
extern const char* const ROUTING;

// The device path 44, n (every routing table lives under handler 44).
const unsigned int* routingPath(unsigned int n);
// A table of handler 44 and its type, made in one call.
CMap& routingMap(const char* caption, unsigned int table);
// The type's icon of this module and its object name.
void iconAndName(CType& type, int icon, const char* text, const char* nameSlot, const char* other);

// The route filter chains, 44, 9.
const unsigned int* routeChainsPath();
// A filter of the table by the names at the path.
SFilter& routeFilterSlot(const char* caption, const unsigned int* path);

// The wrappers: an optional value on a bool field, a negation on a bool
// field; the inner slot comes innermost first.
SOpt& optional(const char* caption, unsigned int present, Slot& inner);
SNot& negated(unsigned int negation, Slot& inner);
// A number range on two u32 fields with its bounds.
SNumberRange& numberRange(unsigned int low, unsigned int high, unsigned int minimum, unsigned int maximum);
// A number on a u32 field with its bounds.
SNumber& boundedNumber(const char* caption, unsigned int field, unsigned int minimum, unsigned int maximum);
// A text on a string field offering the names at the path.
SString& namesAt(const char* caption, unsigned int field, const unsigned int* path, int width);
// The device's interfaces with an extra entry.
CEnum& interfacesWith(unsigned int value, const char* name);
// The common slots bound to one field, each made and bound in one call.
SNumber& numberAt(const char* caption, unsigned int field);
SIPAddress& addressAt(const char* caption, unsigned int field);
SIP6Address& address6At(const char* caption, unsigned int field);
SEnum& choiceAt(const char* caption, unsigned int field);
SBool& switchAt(const char* caption, unsigned int field);
SString& textAt(const char* caption, unsigned int field);
// A type's plain slots, each made and added in one call.
void addSeparator(CType& type);
void addEnable(CType& type);
void addComment(CType& type);
void addTab(CType& type, const char* caption);
// A run of slots added to a type by one call: a chain of adds is a call
// written per slot, and each call written in a builder is code run for
// the first time on every load. The braced list makes the slots left to
// right, so they are made in the order written and added in that order.
struct Added {
    Added(Slot& made) : slot(&made) {}
    Slot* slot;
};
void addAll(CType& type, std::initializer_list<Added> slots);
// The types of a service, added in their order by one call.
struct AddedType {
    AddedType(CType& made) : type(&made) {}
    CType* type;
};
void addAll(CService& service, std::initializer_list<AddedType> types);

// A type's slots as a table: one row per slot, made and added in row order
// by one loop, so the table is data and not calls written one by one.
enum class Made : unsigned char {
    Held, // the next of the slots made before the table (held)
    Tab,
    Separator,
    Enable,
    Comment,
    Dynamic,
    Number,   // a u32 field
    Decimal,  // a u32 field
    Seconds,  // a u32 field shown with "s"
    Address,  // a big-endian IPv4 field
    Choice,   // a u32 field named by the row's names
    Switch,   // a bool field
    Text,     // a string field
    Filter,   // a string field offering the route filter chains' names
    Prefixes, // a string field offering the prefix-list chains' names
    Interval, // a u32 field
};
// Row flags: read-only, optional, bounded by the row's minimum and maximum,
// with the row's value as default (a number's three default properties; a
// choice's default value only).
const unsigned char READ_ONLY = 1;
const unsigned char OPTIONAL_VALUE = 2;
const unsigned char BOUNDED = 4;
const unsigned char DEFAULTED = 8;
struct TypeRow {
    Made made;
    const char* caption;
    unsigned int field;
    int width;
    unsigned char flags;
    const char* const* names;
    unsigned int minimum, maximum, value;
};
void addRows(CType& type, const TypeRow* rows, unsigned int count, std::initializer_list<Added> held);
template <unsigned int N> void addRows(CType& type, const TypeRow (&rows)[N], std::initializer_list<Added> held = {})
{
    addRows(type, rows, N, held);
}
// The name slot of chains, key chains, instances and peers.
SString& objectName(const char* caption);

// The builders run once per load of the library, so each call written in
// them is code run for the first time; a slot maker used many times stays
// out of line, one place run again and again.
#define PATHOR2_MAKER [[gnu::noinline]]

// One row of a run of like slots: the run is a table and one loop adds it.
struct SlotRow {
    const char* caption;
    unsigned int field;
    int width;
};

// Property setters that return the slot, so slots are made in one line.
template <class Kind> Kind& widthOf(Kind& slot, int width)
{
    slot.width = width;
    return slot;
}
template <class Kind> Kind& readOnly(Kind& slot)
{
    slot.readOnly = true;
    return slot;
}
template <class Kind> Kind& optionalValue(Kind& slot)
{
    slot.optional = true;
    return slot;
}
// A number's default: both of the host's default properties and its
// has-default flag.
template <class Kind> Kind& withDefault(Kind& slot, unsigned int value)
{
    slot.defaultValue = value;
    slot.defaultNumber = value;
    slot.hasDefault = true;
    return slot;
}

// A choice's default: only the host's default value, no has-default flag.
template <class Kind> Kind& withDefaultValue(Kind& slot, unsigned int value)
{
    slot.defaultValue = value;
    return slot;
}

// Slot condition tests (the value read as a 32-bit number).
bool isThree(const void* value);
bool isTwo(const void* value);
bool isOneOrTwo(const void* value);
bool isSet(const void* value);

// The five route flags on the route's origin (u32 field 3).
void addRouteFlags(CType& type);

// The RIP key type's new-object function: valid from today (UTC midnight),
// until forever.
void setRipKeyDefaults(IObject* object);
// A new host: the new-object functions resolve their slots again.
void forgetNewObjectSlots();
// The "valid until" of RIP keys names 0xFFFFFFFF "forever".
extern const unsigned int KEY_VALID_FOREVER;

// A date and time that also names special values of its first word.
class DateTimeOrNameSlot : public SDateAndTime {
public:
    IConvertor* createConvertor() override;
    int hasNames() override { return 1; }
    int alwaysTrue() override { return 1; }
    int getFieldWidth() override { return 12; }
};

// The prefix-list chain names the prefix lists and RIP use (44, 14).
const unsigned int* prefixChainsPath();

} // namespace pathor2

PLUGIN_END
