// What the routing builders share: paths under handler 44, the wrappers,
// the chain filters, the condition tests and the route flags.
#include <string.h>

#include "plugins/pathor2/pathor2.h"

// Supplies the short makers from which the routing builders assemble their types. A builder gets a
// map from routingMap, makes slots with the helpers that bind a caption to a field, and adds them
// directly or through addRows, which turns a table of rows into slots and mixes in those made by
// the caller. Paths live in one static array, so types and enumerations can keep pointers into it.
PLUGIN_BEGIN

namespace pathor2 {

const char* const ROUTING = "Routing";

namespace {

// memcpy reads the bytes without asking for alignment or a matching type; value must point at four
// readable bytes.
unsigned int word(const void* value)
{
    unsigned int v;
    memcpy(&v, value, 4);
    return v;
}

} // namespace

const unsigned int* routingPath(unsigned int n)
{
    // One path per table number, made when first asked for; the host keeps
    // the pointer.
    static unsigned int paths[256][3];
    // Numbers 0 to 255 have a place; from 256 on the answer is null instead of a write past the
    // array.
    if (n >= 256)
        return nullptr;
    // Repeated calls write the same words again, so pointers handed out earlier still read the
    // same: n of 9 gives 44, 9, end mark.
    paths[n][0] = 44;
    paths[n][1] = n;
    paths[n][2] = HOST_PATH_END;
    return paths[n];
}

CMap& routingMap(const char* caption, unsigned int table)
{
    CMap& type = cmap(caption);
    type.path(routingPath(table));
    return type;
}

void iconAndName(CType& type, int icon, const char* text, const char* nameSlot, const char* other)
{
    type.icon(moduleHandle, icon, 0).name(text, nameSlot, other);
}

const unsigned int* routeChainsPath() { return routingPath(9); }

const unsigned int* prefixChainsPath() { return routingPath(14); }

SFilter& routeFilterSlot(const char* caption, const unsigned int* path) { return sfilter(caption, &cenum(path)); }

// present is the bool field that tells whether there is a value; inner carries the value under its
// own id.
SOpt& optional(const char* caption, unsigned int present, Slot& inner)
{
    return sopt(caption).id(nv::bool_id(present)).slot(inner);
}

SNot& negated(unsigned int negation, Slot& inner) { return snot(nullptr).id(nv::bool_id(negation)).slot(inner); }

// The two ends have separate fields but share one pair of limits.
SNumberRange& numberRange(unsigned int low, unsigned int high, unsigned int minimum, unsigned int maximum)
{
    SNumberRange& range = snumberRange(nullptr).id(nv::u32_id(low), nv::u32_id(high));
    range.minimum = minimum;
    range.maximum = maximum;
    return range;
}

SNumber& boundedNumber(const char* caption, unsigned int field, unsigned int minimum, unsigned int maximum)
{
    SNumber& number = snumber(caption).id(nv::u32_id(field));
    number.minimum = minimum;
    number.maximum = maximum;
    return number;
}

// The field holds text, and path supplies the names to pick from; a filter row thus stores a
// chain's name, not a number.
SString& namesAt(const char* caption, unsigned int field, const unsigned int* path, int width)
{
    SString& text = sstring(caption).id(nv::string_id(field));
    text.width = width;
    text.enumeration = &cenum(path);
    return text;
}

SNumber& numberAt(const char* caption, unsigned int field) { return snumber(caption).id(nv::u32_id(field)); }

SIPAddress& addressAt(const char* caption, unsigned int field) { return sipAddress(caption).id(nv::be32_id(field)); }

SIP6Address& address6At(const char* caption, unsigned int field)
{
    return sip6Address(caption).id(nv::addr6_id(field));
}

SEnum& choiceAt(const char* caption, unsigned int field) { return senum(caption).id(nv::u32_id(field)); }

SBool& switchAt(const char* caption, unsigned int field) { return sbool(caption).id(nv::bool_id(field)); }

SString& textAt(const char* caption, unsigned int field) { return sstring(caption).id(nv::string_id(field)); }

void addAll(CType& type, std::initializer_list<Added> slots)
{
    for (const Added& added : slots)
        type.add(*added.slot);
}

namespace {

// The row's slot; null for a held row, which the caller made.
PATHOR2_MAKER Slot* madeBy(const TypeRow& row)
{
    // Layout kinds return at once, so a row's width and flags have no effect on them; the other
    // kinds leave through the shared code at the end.
    Slot* slot = nullptr;
    switch (row.made) {
    case Made::Held: return nullptr;
    case Made::Tab: return &stab(row.caption);
    case Made::Separator: return &sseparator(nullptr);
    case Made::Enable: return &senable(nullptr);
    case Made::Comment: return &scomment(nullptr);
    case Made::Dynamic: return &sdynamic(nullptr);
    case Made::Decimal: slot = &sdecimal(row.caption).id(nv::u32_id(row.field)); break;
    case Made::Filter: slot = &namesAt(row.caption, row.field, routeChainsPath(), row.width); break;
    case Made::Prefixes: slot = &namesAt(row.caption, row.field, prefixChainsPath(), row.width); break;
    case Made::Interval: {
        SInterval& interval = sinterval(row.caption);
        interval.id(nv::u32_id(row.field));
        if (row.flags & BOUNDED) {
            interval.minimum = row.minimum;
            interval.maximum = row.maximum;
        }
        slot = &interval;
        break;
    }
    // Seconds is a Number with "s" after it; limits and default are set here, while the slot's
    // concrete type is still known.
    case Made::Number:
    case Made::Seconds: {
        SNumber& number = snumber(row.caption).id(nv::u32_id(row.field));
        if (row.flags & BOUNDED) {
            number.minimum = row.minimum;
            number.maximum = row.maximum;
        }
        if (row.flags & DEFAULTED)
            withDefault(number, row.value);
        if (row.made == Made::Seconds)
            number.postfix = "s";
        slot = &number;
        break;
    }
    case Made::Address: slot = &sipAddress(row.caption).id(nv::be32_id(row.field)); break;
    case Made::Choice: {
        // The names first, as a choice made by a call takes them.
        CEnum& names = cenum(row.names);
        SEnum& choice = senum(row.caption).id(nv::u32_id(row.field));
        choice.enumeration = &names;
        if (row.flags & DEFAULTED)
            choice.defaultValue = row.value;
        slot = &choice;
        break;
    }
    case Made::Switch: slot = &sbool(row.caption).id(nv::bool_id(row.field)); break;
    case Made::Text: slot = &sstring(row.caption).id(nv::string_id(row.field)); break;
    }
    // Each kind that gets here has set slot. The width is written even when it is 0, while the
    // flags only turn marks on.
    slot->width = row.width;
    if (row.flags & READ_ONLY)
        slot->readOnly = true;
    if (row.flags & OPTIONAL_VALUE)
        slot->optional = true;
    return slot;
}

} // namespace

// Walks the rows in order and gives each Held row the next slot of held, by position alone. In the
// BGP instances, rows 0, 11 and 12 take name, confederation and peers. With too few slots a Held
// row adds nothing; with too many the surplus is not added.
void addRows(CType& type, const TypeRow* rows, unsigned int count, std::initializer_list<Added> held)
{
    const Added* next = held.begin();
    for (unsigned int i = 0; i < count; ++i) {
        Slot* slot = madeBy(rows[i]);
        if (!slot && next != held.end())
            slot = (next++)->slot;
        if (slot)
            type.add(*slot);
    }
}

void addAll(CService& service, std::initializer_list<AddedType> types)
{
    for (const AddedType& added : types)
        service.add(*added.type);
}

void addSeparator(CType& type) { type.add(sseparator(nullptr)); }

void addEnable(CType& type) { type.add(senable(nullptr)); }

void addComment(CType& type) { type.add(scomment(nullptr)); }

void addTab(CType& type, const char* caption) { type.add(stab(caption)); }

CEnum& interfacesWith(unsigned int value, const char* name) { return cenum(defenum(ifacePath(), value, name)); }

SString& objectName(const char* caption) { return sstring(caption).id(nv::string_id(0xFE0010)); }

bool isThree(const void* value) { return word(value) == 3; }
bool isTwo(const void* value) { return word(value) == 2; }
// The subtraction is unsigned: 1 and 2 become 0 and 1 and pass, 0 wraps to 0xFFFFFFFF and 3
// becomes 2, so both fail.
bool isOneOrTwo(const void* value) { return word(value) - 1 < 2; }
bool isSet(const void* value) { return word(value) != 0; }

// All five flags test field 3, each against its own number, so at most one letter applies: 4 gives
// R, 8 gives B, 5 gives none.
void addRouteFlags(CType& type)
{
    static const struct {
        const char* caption;
        char letter;
        unsigned int origin;
    } FLAGS[] = {{"Static", 'S', 3}, {"Connected", 'C', 2}, {"RIP", 'R', 4}, {"OSPF", 'O', 6}, {"BGP", 'B', 8}};
    for (const auto& f : FLAGS) {
        SFlag& flag = sflag(f.caption, f.letter).id(nv::u32_id(3), f.origin);
        flag.flagProperty = 1;
        type.add(flag);
    }
}

} // namespace pathor2

PLUGIN_END
