/*
 * Ties network addresses kept in a record to device fields, text convertors, filters and editors,
 * for IPv4, IPv6, MAC and host values. A slot's setup reads its descriptor keys, hands those it
 * does not know to readTextKey, and calls id to bind the field; realize then reserves room in the
 * record. From there on the slot works at its offset: ctor writes the defaults, copy carries the
 * value from record to record, and convertors, filters and views are built on request. Plain
 * numbers need no cleanup, but MAC values and AddressSpec are objects that ctor builds in place
 * and dtor must take down. Zoned addresses and SAddress draw on static lists of interfaces and
 * routing tables.
 */
#include "gen/slots/address_slots.h"

#include <stddef.h>
#include <new>
#include <stdlib.h>
#include <string.h>

#include "api/packer/fields.h"
#include "foundation/jsnode.h"
#include "foundation/member_access.h"
#include "gen/slots/address_spec_field.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/value_binding.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "views/address_convertors.h"
#include "views/address_spec.h"
#include "views/cenum.h"
#include "views/composite_convertors.h"
#include "views/device_tables.h"
#include "views/enum_convertors.h"
#include "views/filter_factories.h"
#include "views/mac_address_convertor.h"
#include "views/routing_convertors.h"
#include "views/skin.h"
#include "views/slot_ref.h"

namespace {

typedef vector<unsigned char> Bytes;

// The device's interfaces (20, 0) and routing tables (20, 101): one list
// each, shared by every slot for the program's life. It keeps only the
// path and answers from the map registered at the time of each use, so a
// slot made before the map, or in an earlier session, names the current
// session's interfaces.
IEnum* pathEnum(CEnum*& kept, unsigned int first, unsigned int second)
{
    // kept refers to a static of the calling function, so a list is built at the first request and
    // reused after that, with one static for each path.
    if (!kept) {
        // The array from path() belongs to this function, which frees it once the list has been
        // made.
        unsigned int* ids = path(first, second);
        kept = cenum(ids);
        delete[] ids;
    }
    return kept->getEnum();
}

IEnum* interfaceEnum()
{
    static CEnum* interfaces = nullptr;
    return pathEnum(interfaces, 20, 0);
}

IEnum* routingTableEnum()
{
    static CEnum* tables = nullptr;
    return pathEnum(tables, 20, 101);
}

struct AllowLetter {
    char letter;
    uint32_t bit;
};

// Matching is case sensitive, so 'D' and 'R' must be capitals. No letter stands twice, which lets
// the search in addressAllowBits run on without a break and still find a single row.
const AllowLetter ALLOW_LETTERS[] = {
    {'4', ADDRESS_ALLOW_IP4},           {'6', ADDRESS_ALLOW_IP6},
    {'v', ADDRESS_ALLOW_TABLE},         {'t', 0x8},
    {'/', ADDRESS_ALLOW_PREFIX},        {'i', ADDRESS_ALLOW_SCOPE},
    {'R', ADDRESS_ALLOW_DISTINGUISHER}, {'D', ADDRESS_ALLOW_HOST},
    {'m', ADDRESS_ALLOW_MAC},
};

// Builds a filter factory for a member and then destroys that member, so callers hand over a fresh
// temporary and must not use or destroy it afterwards. The const reference is there to bind such a
// temporary; the cast is needed because destroy changes it.
FilterFactory* filterAt(FilterFactory* (*make)(const member&), const member& m)
{
    FilterFactory* f = make(m);
    destroy(const_cast<member&>(m));
    return f;
}

// The editable address editor, wrapped when the value is optional; null
// when the form should use the slot's default view instead.
IView* addressEditor(ATextSlot* slot, Skin* skin, void* record, bool formReadOnly, bool* hidden)
{
    // The skin's entry is found by slot name; a slot without a name is looked up under an empty
    // one.
    Skin* entry = skin->lookup(slot->name ? string(slot->name) : string());
    *hidden = slot->nonpublic || entry->hidden || (slot->hidebydefault && !entry->show);
    // Null has two meanings here, told apart by *hidden, which is therefore set before this
    // return: true means the value must not be shown, false means it is shown but not editable. A
    // hidebydefault slot counts as hidden until the skin's entry sets show.
    if (*hidden || slot->readOnly || formReadOnly || entry->ro)
        return nullptr;
    // A name given by the skin replaces the slot's own label.
    string label = entry->name.empty() ? slot->label() : entry->name;
    // The byte type serves just to get the address at the slot's offset; the convertor knows the
    // real type stored there.
    void* value = &valueIn<unsigned char>(record, slot->offset);
    IView* editor = slotIpAddressView(label, value, slot->convertor());
    return slot->optional ? slotWrappedView(label, value, slot->convertor(), editor) : editor;
}

// Reads a key whose value is a field id of the letter; false otherwise.
bool idOf(const JSNode* c, const char* key, char letter, uint32_t& id)
{
    // The name is tested first, so id stays untouched for other keys. A key with the right name
    // but no field id of this letter also answers false, and the callers then pass it on to
    // readTextKey.
    return matchesKey(c, key) && fieldIdKey(c, letter, id);
}

bool hasKey(const JSNode* node, const char* key)
{
    // Looks at key names alone, in the node's own list, and reads no values, so it can run before
    // any slot exists.
    for (const JSNode* c = firstSlotKey(node); c; c = c->next)
        if (matchesKey(c, key))
            return true;
    return false;
}

} // namespace

// Takes a rand() result, from 0 to RAND_MAX. With a RAND_MAX of 32767, 16384 gives 16384 * 256 /
// 32768 = 128 and 32767 gives 255. The 64-bit arithmetic matters where RAND_MAX is 2^31-1: adding
// 1 would overflow an int, and the product needs up to 39 bits.
unsigned char randomMacByte(int randomValue)
{
    // Scaled by the build's own RAND_MAX: 32767 on some C libraries, 2^31-1
    // on others.
    return static_cast<unsigned char>(static_cast<uint64_t>(static_cast<unsigned int>(randomValue)) * 256u /
                                      (static_cast<uint64_t>(RAND_MAX) + 1u));
}

// ---- IPv4 address ---------------------------------------------------------

void SIPAddress::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        // Read just in the branch where idOf has answered true, so it needs no starting value.
        uint32_t fieldId;
        // "zeroinvalid" has the opposite sense of the member it sets: a non-zero flag clears
        // zeroAllowed, and without the key the constructor's true stands.
        if (isKey(c, "def"))
            def = numberKey(c, 0);
        else if (isKey(c, "zeroinvalid"))
            zeroAllowed = !nonZeroFlag(c);
        else if (idOf(c, "id", 'u', fieldId))
            id(nv::be32_id(fieldId));
        else
            readTextKey(c);
    }
}

SIPAddress& SIPAddress::id(nv::be32_id fieldId)
{
    // The address is bound as an ordinary 32-bit number: the id is wrapped again as a u32 id with
    // the same field number. The lambda holds fieldId by reference, so it must not be run after
    // this call.
    field(fieldOver<uint32_t>([&](const member& m) { return fldNumber(m, nv::u32_id(fieldId.number)); }));
    return *this;
}

// The first flag tells whether a new record needs a value other than zero. The second is true in
// the classes that have a dtor; a plain number needs none.
void SIPAddress::realize(SlotMaster* master) { reserveValue<uint32_t>(this, master, def != 0, false); }

member SIPAddress::getMbr() { return memberAt<uint32_t>(offset); }
IConvertor* SIPAddress::createConvertor() { return ipAddressConvertor(zeroAllowed); }
// filterAt destroys the member that getMbr makes here.
FilterFactory* SIPAddress::createFilterFor(IEnum*) { return filterAt(ipAddressFilterFactory, getMbr()); }
void SIPAddress::ctor(void* record) { valueIn<uint32_t>(record, offset) = def; }
void SIPAddress::copy(void* to, const void* from) { copyValueAt<uint32_t>(to, from, offset); }
unsigned int SIPAddress::fieldKind() { return SLOT_FIELD_U32; }

IView* SIPAddress::createView(Skin* skin, void* record, bool formReadOnly)
{
    // Three outcomes: the address editor when the value can be edited, nothing when it is hidden,
    // and the default text view when it is merely read-only.
    bool hidden = false;
    if (IView* editor = addressEditor(this, skin, record, formReadOnly, &hidden))
        return editor;
    return hidden ? nullptr : ATextSlot::createView(skin, record, formReadOnly);
}

// ---- netmask ----------------------------------------------------------------

void SNetmask::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        uint32_t fieldId;
        if (isKey(c, "def"))
            def = numberKey(c, 0);
        else if (idOf(c, "id", 'u', fieldId))
            id(nv::be32_id(fieldId));
        else
            readTextKey(c);
    }
}

SNetmask& SNetmask::id(nv::be32_id fieldId)
{
    // As for SIPAddress, the mask is bound through a u32 id with the same number.
    field(fieldOver<uint32_t>([&](const member& m) { return fldNumber(m, nv::u32_id(fieldId.number)); }));
    return *this;
}

void SNetmask::realize(SlotMaster* master) { reserveValue<uint32_t>(this, master, def != 0, false); }

member SNetmask::getMbr() { return memberAt<uint32_t>(offset); }
IConvertor* SNetmask::createConvertor() { return netmaskConvertor(true); }
void SNetmask::ctor(void* record) { valueIn<uint32_t>(record, offset) = def; }
void SNetmask::copy(void* to, const void* from) { copyValueAt<uint32_t>(to, from, offset); }
unsigned int SNetmask::fieldKind() { return SLOT_FIELD_U32; }

// ---- address and port -----------------------------------------------------

void SIPAddressAndPort::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    FieldIdPair ids("id", 'u', "portid", 'u');
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        // The two defaults are independent; either may be given without the other.
        if (isKey(c, "def"))
            def = numberKey(c, 0);
        else if (isKey(c, "defport"))
            defport = numberKey(c, 0);
        else if (!ids.read(c))
            readTextKey(c);
    }
    // Asked after the walk, because the two ids may stand anywhere among the keys and in either
    // order.
    if (ids.complete())
        id(nv::be32_id(ids.first), nv::u32_id(ids.second));
}

SIPAddressAndPort& SIPAddressAndPort::id(nv::be32_id address, nv::u32_id port)
{
    // The order of the ids fixes the layout: the address is the pair's first number, the port its
    // second. ctor and addColumn rely on it.
    field(fieldOver<NumberPair>([&](const member& m) { return fldNumberPair(m, nv::u32_id(address.number), port); }));
    return *this;
}

void SIPAddressAndPort::realize(SlotMaster* master)
{
    // One non-zero default is enough: with no "def" and a "defport" of 80, the record must still
    // be filled in.
    reserveValue<NumberPair>(this, master, def != 0 || defport != 0, false);
}

member SIPAddressAndPort::getMbr() { return memberAt<NumberPair>(offset); }
IConvertor* SIPAddressAndPort::createConvertor() { return ipAddressAndPortConvertor(); }

FilterFactory* SIPAddressAndPort::createFilterFor(IEnum*)
{
    // Filters on the address half, the first number at the slot's offset. The port gets its own
    // filter in addColumn.
    return filterAt(ipAddressFilterFactory, memberAt<uint32_t>(offset));
}

// Adds the usual column and then a second filter category for the port, so that one column can be
// filtered by either half.
void SIPAddressAndPort::addColumn(Skin* skin, ITablePane* pane)
{
    ATextSlot::addColumn(skin, pane);
    // The extra category needs a pane to go to and a slot that is public and named; the usual
    // column has been handled by then.
    if (!pane || nonpublic || !name)
        return;
    // The port lies 4 bytes into the pair, just after the 32-bit address.
    member port = memberAt<uint32_t>(offset + 4);
    Reference<FilterFactory> filter(numberFilterFactory(port, 10, nullptr));
    // The member is a temporary of this function; it is destroyed once the factory has been made
    // from it, as in filterAt.
    destroy(port);
    // A slot labelled "Server" gets the category "Server/Port".
    string category = label();
    category += "/Port";
    pane->addNamedColumn(category, filter);
}

void SIPAddressAndPort::ctor(void* record)
{
    NumberPair& pair = valueIn<NumberPair>(record, offset);
    pair.first = def;
    pair.second = defport;
}

void SIPAddressAndPort::copy(void* to, const void* from) { copyValueAt<NumberPair>(to, from, offset); }

// ---- IPv4 network or range ------------------------------------------------

void SNetwork::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    FieldIdPair ids("id", 'u', "maskid", 'u');
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        // "zeroinvalid" and "hostnonzero" are stored inverted, as permissions, while "range" is
        // stored as given. Both permissions are true when their keys are absent.
        if (isKey(c, "zeroinvalid"))
            zeroAllowed = !nonZeroFlag(c);
        else if (isKey(c, "hostnonzero"))
            hostZeroAllowed = !nonZeroFlag(c);
        else if (isKey(c, "range"))
            range = nonZeroFlag(c);
        else if (isKey(c, "def"))
            def = numberKey(c, 0);
        else if (isKey(c, "defmask"))
            defmask = numberKey(c, 0);
        else if (!ids.read(c))
            readTextKey(c);
    }
    if (ids.complete())
        id(nv::be32_id(ids.first), nv::be32_id(ids.second));
}

SNetwork& SNetwork::id(nv::be32_id address, nv::be32_id mask)
{
    // Both halves are bound as plain numbers. A range uses the same two fields, with its last
    // address in the place of the mask.
    field(fieldOver<NumberPair>(
        [&](const member& m) { return fldNumberPair(m, nv::u32_id(address.number), nv::u32_id(mask.number)); }));
    return *this;
}

void SNetwork::realize(SlotMaster* master) { reserveValue<NumberPair>(this, master, def != 0 || defmask != 0, false); }

member SNetwork::getMbr() { return memberAt<NumberPair>(offset); }

unsigned int SNetwork::fieldKind() { return SLOT_FIELD_NETWORK; }

// A range has no host part, so hostZeroAllowed plays no role in it.
IConvertor* SNetwork::createConvertor()
{
    // Without "hostnonzero" the host part must be zero: the strict form.
    return range ? ipRangeConvertor(zeroAllowed) : networkConvertor(zeroAllowed, hostZeroAllowed);
}

FilterFactory* SNetwork::createFilterFor(IEnum*)
{
    // The two forms need different filters, since the second number is an end address in one and a
    // mask in the other.
    if (range)
        return filterAt(networkAddressFilterFactory, getMbr());
    // The member is destroyed by hand because filterAt takes makers of one argument, and this one
    // also receives the field, which is passed just when hardfilter is set.
    member m = getMbr();
    FilterFactory* f = networkFilterFactory(m, hardfilter ? handedOutField() : nullptr);
    destroy(m);
    return f;
}

IView* SNetwork::createView(Skin* skin, void* record, bool formReadOnly)
{
    // Only a range that is not optional is offered to the address editor. Networks and optional
    // ranges go straight to the default view, as does a range for which no editor was made.
    if (range && !optional) {
        bool hidden = false;
        if (IView* editor = addressEditor(this, skin, record, formReadOnly, &hidden))
            return editor;
    }
    return ATextSlot::createView(skin, record, formReadOnly);
}

void SNetwork::ctor(void* record)
{
    NumberPair& pair = valueIn<NumberPair>(record, offset);
    pair.first = def;
    pair.second = defmask;
}

void SNetwork::copy(void* to, const void* from) { copyValueAt<NumberPair>(to, from, offset); }

// ---- IPv6 address ---------------------------------------------------------

void SIP6Address::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        uint32_t fieldId;
        // There is no key for a default address here: a "def" goes to readTextKey, and new records
        // start from zeros.
        if (isKey(c, "zeroinvalid"))
            zeroAllowed = !nonZeroFlag(c);
        else if (isKey(c, "allowipv4"))
            allowIpv4 = nonZeroFlag(c);
        else if (idOf(c, "id", 'a', fieldId))
            id(nv::addr6_id(fieldId));
        else
            readTextKey(c);
    }
}

SIP6Address& SIP6Address::id(nv::addr6_id fieldId)
{
    field(fieldOver<nv::addr6>([&](const member& m) { return fldAddr6(m, fieldId); }));
    return *this;
}

// The first flag is fixed at true, as there is no default to test; ctor clears the sixteen bytes
// itself.
void SIP6Address::realize(SlotMaster* master) { reserveValue<nv::addr6>(this, master, true, false); }

member SIP6Address::getMbr() { return memberAt<nv::addr6>(offset); }
IConvertor* SIP6Address::createConvertor() { return ip6AddressConvertor(zeroAllowed, allowIpv4); }
FilterFactory* SIP6Address::createFilterFor(IEnum*) { return filterAt(ip6AddressFilterFactory, getMbr()); }
void SIP6Address::ctor(void* record) { memset(&valueIn<nv::addr6>(record, offset), 0, sizeof(nv::addr6)); }
void SIP6Address::copy(void* to, const void* from) { copyValueAt<nv::addr6>(to, from, offset); }

// ---- IPv6 address with its interface --------------------------------------------

void SIP6ZonedAddress::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    FieldIdPair ids("id", 'a', "ifaceid", 'u');
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (isKey(c, "zeroinvalid"))
            zeroAllowed = !nonZeroFlag(c);
        else if (!ids.read(c))
            readTextKey(c);
    }
    // With one id missing nothing is bound here, and the field stays unset.
    if (ids.complete())
        id(nv::addr6_id(ids.first), nv::u32_id(ids.second));
}

SIP6ZonedAddress& SIP6ZonedAddress::id(nv::addr6_id address, nv::u32_id ifaceId)
{
    // Network6 is borrowed for its layout: its prefix member holds the interface id, not a prefix
    // length. The other methods of this class read and write it that way.
    field(fieldOver<Network6>([&](const member& m) { return fldNetwork6(m, address, ifaceId); }));
    return *this;
}

void SIP6ZonedAddress::realize(SlotMaster* master) { reserveValue<Network6>(this, master, true, false); }
member SIP6ZonedAddress::getMbr() { return memberAt<Network6>(offset); }

// Joins two convertors into one text with "%" between them, as in "fe80::1%ether1". The interface
// half is wrapped as optional, so an address can stand without it.
IConvertor* SIP6ZonedAddress::createConvertor()
{
    // These offsets count from the start of the value, not of the record: the slot's own offset is
    // left out because the convertor is given the value's address.
    member address = memberAt<nv::addr6>(offsetof(Network6, address));
    member ifaceMember = memberAt<uint32_t>(offsetof(Network6, prefix));
    IConvertor* joined = doubleConvertor(address, ip6AddressConvertor(zeroAllowed, false), ifaceMember,
                                         optionalConvertor(enumConvertor(interfaceEnum(), 0, false)), string("%"));
    // Both members are temporaries and are released once the joined convertor exists.
    destroy(address);
    destroy(ifaceMember);
    return joined;
}

void SIP6ZonedAddress::ctor(void* record)
{
    Network6& zoned = valueIn<Network6>(record, offset);
    memset(&zoned.address, 0, sizeof zoned.address);
    // Interface id 0, the start value of a new record.
    zoned.prefix = 0;
}

void SIP6ZonedAddress::copy(void* to, const void* from) { copyValueAt<Network6>(to, from, offset); }

// ---- IPv6 network -----------------------------------------------------------

void SNetwork6::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    FieldIdPair ids("id", 'a', "maskid", 'u');
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        // "deflen" is taken as it comes, with no check against 128 here.
        if (isKey(c, "zeroinvalid"))
            zeroAllowed = !nonZeroFlag(c);
        else if (isKey(c, "hostnonzero"))
            hostZeroAllowed = !nonZeroFlag(c);
        else if (isKey(c, "deflen"))
            deflen = numberKey(c, 0);
        else if (!ids.read(c))
            readTextKey(c);
    }
    if (ids.complete())
        id(nv::addr6_id(ids.first), nv::u32_id(ids.second));
}

SNetwork6& SNetwork6::id(nv::addr6_id address, nv::u32_id prefix)
{
    // Here the second number really is the prefix length, in the same Network6 that
    // SIP6ZonedAddress uses for its interface.
    field(fieldOver<Network6>([&](const member& m) { return fldNetwork6(m, address, prefix); }));
    return *this;
}

void SNetwork6::realize(SlotMaster* master) { reserveValue<Network6>(this, master, true, false); }

member SNetwork6::getMbr() { return memberAt<Network6>(offset); }
IConvertor* SNetwork6::createConvertor() { return ip6NetworkConvertor(zeroAllowed, hostZeroAllowed); }

FilterFactory* SNetwork6::createFilterFor(IEnum*)
{
    // Made and destroyed by hand, as in SNetwork, because the factory also takes the field for
    // hardfilter.
    member m = getMbr();
    FilterFactory* f = ip6NetworkFilterFactory(m, hardfilter ? handedOutField() : nullptr);
    destroy(m);
    return f;
}

void SNetwork6::ctor(void* record)
{
    Network6& net = valueIn<Network6>(record, offset);
    memset(&net.address, 0, sizeof net.address);
    // With a "deflen" of 64 a new record holds the zero address with prefix length 64.
    net.prefix = deflen;
}

void SNetwork6::copy(void* to, const void* from) { copyValueAt<Network6>(to, from, offset); }

// ---- MAC address ------------------------------------------------------------

void SMACAddress::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        uint32_t fieldId;
        // "def" and "randomdef" write the same member, so the later key wins, and a "def" of
        // 0xFFFFFFFF also asks for a random address. A "randomdef" of zero fails its test and goes
        // on to readTextKey, leaving def alone.
        if (isKey(c, "def"))
            def = numberKey(c, 0);
        else if (isKey(c, "randomdef") && nonZeroFlag(c))
            def = RANDOM_DEF;
        else if (isKey(c, "zeroinvalid"))
            zeroInvalid = nonZeroFlag(c);
        else if (idOf(c, "id", 'r', fieldId))
            id(nv::raw_id(fieldId));
        else
            readTextKey(c);
    }
}

SMACAddress& SMACAddress::id(nv::raw_id fieldId)
{
    field(fieldOver<Bytes>([&](const member& m) { return fldRaw(m, fieldId); }));
    return *this;
}

// Both flags are true because the value is a vector: it must be constructed before use and
// destroyed to release its bytes.
void SMACAddress::realize(SlotMaster* master) { reserveValue<Bytes>(this, master, true, true); }

member SMACAddress::getMbr() { return memberAt<Bytes>(offset); }
// zeroInvalid is kept in the sense of its key, unlike zeroAllowed in the IP slots, and is turned
// round here.
IConvertor* SMACAddress::createConvertor() { return macAddressConvertor(!zeroInvalid); }
FilterFactory* SMACAddress::createFilterFor(IEnum*) { return filterAt(macFilterFactory, getMbr()); }

void SMACAddress::ctor(void* record)
{
    // The record's memory holds no vector yet, so one is built in place; adding bytes to
    // unconstructed memory would be undefined.
    Bytes* bytes = new (&valueIn<Bytes>(record, offset)) Bytes();
    for (int i = 0; i < 6; ++i) {
        // Only the low byte counts: a def of 0x1FF fills the address with FF.
        unsigned char b = static_cast<unsigned char>(def);
        // The leading 02 sets the locally administered bit and leaves the multicast bit clear, so
        // the result is a valid address for a single station. The other five bytes take a fresh
        // rand() each.
        if (def == RANDOM_DEF)
            b = i == 0 ? 0x02 : randomMacByte(rand());
        bytes->add(b);
    }
}

// Pairs with the placement new in ctor and must run once for each constructed value; the record's
// memory itself is not freed here.
void SMACAddress::dtor(void* record) { valueIn<Bytes>(record, offset).~Bytes(); }
void SMACAddress::copy(void* to, const void* from) { copyValueAt<Bytes>(to, from, offset); }

// ---- MAC network ------------------------------------------------------------

void SMACNetwork::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    FieldIdPair ids("id", 'r', "maskid", 'r');
    // This class has no keys of its own beyond the two ids; there are no defaults to set.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c))
        if (!ids.read(c))
            readTextKey(c);
    if (ids.complete())
        id(nv::raw_id(ids.first), nv::raw_id(ids.second));
}

SMACNetwork& SMACNetwork::id(nv::raw_id address, nv::raw_id mask)
{
    field(fieldOver<RawPair>([&](const member& m) { return fldRawPair(m, address, mask); }));
    return *this;
}

void SMACNetwork::realize(SlotMaster* master) { reserveValue<RawPair>(this, master, true, true); }

member SMACNetwork::getMbr() { return memberAt<RawPair>(offset); }
IConvertor* SMACNetwork::createConvertor() { return macNetworkConvertor(); }
// Filters by the address, the pair's first member.
FilterFactory* SMACNetwork::createFilterFor(IEnum*) { return filterAt(macFilterFactory, memberAt<Bytes>(offset)); }

void SMACNetwork::ctor(void* record)
{
    // Built in place like the single MAC address; the pair holds two vectors, and both start
    // empty.
    RawPair* pair = new (&valueIn<RawPair>(record, offset)) RawPair();
    // Six bytes go into each half together, so address and mask have the same length. The mask of
    // all ones makes a new network match one exact address.
    for (int i = 0; i < 6; ++i) {
        pair->first.add(0x00);
        pair->second.add(0xFF);
    }
}

void SMACNetwork::dtor(void* record) { valueIn<RawPair>(record, offset).~RawPair(); }

void SMACNetwork::copy(void* to, const void* from)
{
    // Assigns into vectors that exist already, so ctor must have run on the target record before.
    RawPair& target = valueIn<RawPair>(to, offset);
    // The cast is there because valueIn is given a non-const pointer; the source is only read.
    const RawPair& source = valueIn<RawPair>(const_cast<void*>(from), offset);
    target.first = source.first;
    target.second = source.second;
}

// ---- host or address ---------------------------------------------------------

bool addressAllowBits(const char* letters, uint32_t* bits)
{
    // Collected apart from *bits, which is written on success only: an unknown letter leaves the
    // caller's bits as they were. An empty text succeeds with no bits, and a repeated letter
    // changes nothing.
    uint32_t found = 0;
    for (const char* l = letters; *l; ++l) {
        // Stays null when no row has this letter. For "46/" three rows are found, and the result
        // joins the IPv4, IPv6 and prefix bits.
        const AllowLetter* row = nullptr;
        for (const AllowLetter& a : ALLOW_LETTERS)
            if (a.letter == *l)
                row = &a;
        if (!row)
            return false;
        found |= row->bit;
    }
    *bits = found;
    return true;
}

void SAddress::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        uint32_t fieldId;
        // A bad "allow" is just remembered here, since refusing the slot takes the type, which
        // realize gets from its master. An "allow" that is not a string goes to readTextKey.
        if (isKey(c, "resolvaddr"))
            resolve = nonZeroFlag(c);
        else if (isKey(c, "allow") && c->kind == JSNode::JS_STRING)
            unknownAllow = !addressAllowBits(c->value.text, &allowed);
        else if (idOf(c, "id", 'm', fieldId))
            id(nv::message_id(fieldId));
        else
            readTextKey(c);
    }
}

SAddress& SAddress::id(nv::message_id fieldId)
{
    field(addressSpecField(fieldId));
    return *this;
}

void SAddress::realize(SlotMaster* master)
{
    // Refuses before any room is reserved, so a slot with an unknown letter gets no place in the
    // record and no field bound by realize.
    if (unknownAllow) {
        refuseDescriptor(string("ERROR: unknown flag in saddress allow"), "gen/slots", __LINE__);
        // The master may have no type; the error has been reported by then in either case.
        if (CType* type = master->type())
            type->refuse(this);
        return;
    }
    // Without an id the parts are fields of the object's own message.
    if (!getField())
        id(nv::message_id(NO_FIELD));
    // Destroyed always: the device may send the texts whatever the letters.
    reserveValue<AddressSpec>(this, master, true, true);
}

member SAddress::getMbr() { return memberAt<AddressSpec>(offset); }

IConvertor* SAddress::createConvertor()
{
    // A list is handed over only when its letter was given, otherwise null. createFilterFor
    // repeats both tests and must stay in step, or the filter would read names differently from
    // the value's own text.
    IEnum* scopes = allowed & ADDRESS_ALLOW_SCOPE ? interfaceEnum() : nullptr;
    IEnum* tables = allowed & ADDRESS_ALLOW_TABLE ? routingTableEnum() : nullptr;
    return addressConvertor(allowed, scopes, tables);
}

FilterFactory* SAddress::createFilterFor(IEnum*)
{
    IEnum* scopes = allowed & ADDRESS_ALLOW_SCOPE ? interfaceEnum() : nullptr;
    IEnum* tables = allowed & ADDRESS_ALLOW_TABLE ? routingTableEnum() : nullptr;
    // Kept until the factory has been made from it, then destroyed below. The factory gets a
    // convertor of its own, with wider rules than the one for the value.
    member m = getMbr();
    // Operands may name a network: the prefix is allowed there.
    FilterFactory* f =
        addressFilterFactory(m, hardfilter ? handedOutField() : nullptr,
                             addressConvertor(allowed | ADDRESS_ALLOW_PREFIX, scopes, tables), scopes, tables);
    destroy(m);
    return f;
}

IView* SAddress::createView(Skin* skin, void* record, bool formReadOnly)
{
    // The address editor is used only with "resolvaddr". When it gives no editor, whether the
    // value is hidden or read-only, the default view decides.
    if (resolve) {
        bool hidden = false;
        if (IView* editor = addressEditor(this, skin, record, formReadOnly, &hidden))
            return editor;
    }
    return ATextSlot::createView(skin, record, formReadOnly);
}

// AddressSpec is an object, so it is built in place here and taken down by the explicit destructor
// call in dtor.
void SAddress::ctor(void* record) { new (&valueIn<AddressSpec>(record, offset)) AddressSpec(); }
void SAddress::dtor(void* record) { valueIn<AddressSpec>(record, offset).~AddressSpec(); }
void SAddress::copy(void* to, const void* from) { copyValueAt<AddressSpec>(to, from, offset); }

// ---- the factory's choice of IPv6 address class ------------------------------

Slot* makeIp6AddressSlot(const JSNode* node)
{
    // The class has to be chosen before setup runs, as each reads different keys. The mere
    // presence of "ifaceid" decides; its value is not looked at until the zoned slot's own setup.
    return hasKey(node, "ifaceid") ? makeSlotOf<SIP6ZonedAddress>(node) : makeSlotOf<SIP6Address>(node);
}
