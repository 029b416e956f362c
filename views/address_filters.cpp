// Filters over addresses, networks, ranges and host-or-address values; the
// only filters whose predicates can carry a request for the device.
#include "views/filter_factories.h"

#include "foundation/ip6_address.h"
#include "foundation/mac_text.h"
#include "foundation/message_fields.h"
#include "kwt/model/enum_event.h"
#include "kwt/model/event_source.h"
#include "kwt/model/ienum.h"
#include "views/address_spec.h"
#include "views/counted_address.h"
#include "views/field_packer.h"
#include "views/held_member.h"
#include "views/ip4_text.h"
#include "views/number_reader.h"

#include <initializer_list>
#include <string.h>

namespace {

const uint32_t QUERY_OP_KEY = STD_QUERY_OP | nv::FIELD_U32;

// Codes are added after those already in the list, so a factory can call this a second time for
// the operators it offers only without a packer.
void appendCodes(vector<unsigned int>& codes, std::initializer_list<unsigned int> list)
{
    for (unsigned int c : list)
        codes.add(c);
}

// Answers a test that "not in", "is not" or "contains not" negates.
bool signedAnswer(unsigned int op, bool positive) { return isNegativeOperator(op) ? !positive : positive; }

class Ip4RangePredicate : public FilterPredicate {
public:
    Ip4RangePredicate(const member& m, unsigned int o, uint32_t f, uint32_t l) : at(m), op(o), first(f), last(l) {}
    bool test(const void* record) override
    {
        uint32_t x = ip4HostOrder(*at.at<uint32_t>(record));
        return signedAnswer(op, first <= x && x <= last);
    }

private:
    HeldMember at;
    unsigned int op;
    uint32_t first, last;
};

// Only the record's address bytes are handed over, so a prefix length kept with the record plays
// no part in the answer.
class Ip6InPredicate : public FilterPredicate {
public:
    Ip6InPredicate(const member& m, unsigned int o, const Ip6Address& n) : at(m), op(o), network(n) {}
    bool test(const void* record) override
    {
        return signedAnswer(op, network.matches(at.at<Ip6Address>(record)->bytes));
    }

private:
    HeldMember at;
    unsigned int op;
    Ip6Address network;
};

typedef vector<unsigned char> Bytes;

class MacPredicate : public FilterPredicate {
public:
    // The count must lie between 0 and 6, the size of the array. Bytes past the count stay unset
    // and must not be read.
    MacPredicate(const member& m, unsigned int o, const unsigned char* b, int n) : at(m), op(o), count(n)
    {
        memcpy(bytes, b, static_cast<size_t>(n));
    }
    bool test(const void* record) override
    {
        const Bytes& v = *at.at<Bytes>(record);
        // An empty value matches only an operand without bytes. With a count of 3, "in" drops the
        // row and "not in" keeps it.
        if (v.empty())
            return signedAnswer(op, count == 0);
        // A value of any other length is dropped under both signs, so "not in" does not list it
        // either.
        if (v.size() != 6)
            return false;
        // The count works as a prefix length in bytes: with 3, the last three bytes of the record
        // may be anything. With 0, every six-byte value matches.
        return signedAnswer(op, count == 0 || memcmp(v.data(), bytes, static_cast<size_t>(count)) == 0);
    }

private:
    HeldMember at;
    unsigned int op;
    unsigned char bytes[6];
    int count;
};

// The kind selects both the text reader and the predicate, and each predicate reads the member as
// a different type: u32, Ip6Address or a byte vector. It must therefore agree with the member it
// is given.
class SimpleAddressFactory : public FilterFactory {
public:
    enum Kind { IP4, IP6, MAC };
    SimpleAddressFactory(const member& m, Kind k) : at(m), kind(k) {}
    void listOperators(vector<unsigned int>& codes) override { appendCodes(codes, {4, 5}); }
    FilterPredicate* makePredicate(unsigned int op, const string& text) override
    {
        if (kind == IP4) {
            uint32_t f = 0, l = 0;
            if (!readIp4RangeText(text.data(), text.length(), &f, &l))
                return nullptr;
            // The reader yields network order. Converting the ends here once leaves only the
            // record's value to convert for each row.
            return new Ip4RangePredicate(at.get(), op, ip4HostOrder(f), ip4HostOrder(l));
        }
        if (kind == IP6) {
            Ip6Address n;
            if (!readIp6Network(text.data(), text.length(), n))
                return nullptr;
            return new Ip6InPredicate(at.get(), op, n);
        }
        unsigned char b[6];
        // Only a negative count means unreadable text. Zero is accepted and gives a predicate with
        // no bytes to compare.
        int n = readMacText(text.data(), text.length(), b, true);
        return n < 0 ? nullptr : new MacPredicate(at.get(), op, b, n);
    }

private:
    HeldMember at;
    Kind kind;
};

// Address and masks stay in network byte order, since the tests use only bit operations and
// equality, never greater or less. The operand's address must have no bits outside its mask, which
// the factory checks.
class Ip4NetworkPredicate : public DeviceFilterPredicate {
public:
    Ip4NetworkPredicate(const member& m, unsigned int o, uint32_t a, uint32_t mk, const nv::message& msg, bool device)
        : at(m), op(o), address(a), mask(mk), request(msg), carriesRequest(device)
    {
    }
    // Answering null to every id hides the request from a caller that looks for it through cast,
    // leaving a predicate that filters by test alone.
    void* cast(unsigned int id) override { return carriesRequest ? DeviceFilterPredicate::cast(id) : nullptr; }
    nv::message filterMessage() override { return request; }
    bool test(const void* record) override
    {
        // The member is the first of two adjacent words, address and then mask.
        uint32_t ra = at.at<uint32_t>(record)[0], rm = at.at<uint32_t>(record)[1];
        switch (op) {
        case FILTER_CONTAINS:
        case FILTER_CONTAINS_NOT:
            // The record's network holds the operand's.
            if ((address & rm) != (ra & rm))
                return op == FILTER_CONTAINS_NOT;
            return signedAnswer(op, ((address | ~mask) & rm) == (address & rm));
        case FILTER_IS:
        case FILTER_IS_NOT: return signedAnswer(op, address == ra && mask == rm);
        default:
            // The record's network lies inside the operand's ("in" for every
            // other code).
            if ((ra & mask) != address)
                return op == FILTER_NOT_IN;
            return signedAnswer(op == FILTER_NOT_IN ? op : FILTER_IN, ((ra | ~rm) & mask) == (ra & mask));
        }
    }

private:
    HeldMember at;
    unsigned int op;
    uint32_t address, mask;
    nv::message request;
    bool carriesRequest;
};

// With a packer the operand is also packed into a request, and the shorter operator list applies.
// Without one, all six operators are offered and rows are tested locally.
class Ip4NetworkFactory : public FilterFactory {
public:
    Ip4NetworkFactory(const member& m, IFieldPacker* p) : at(m), packer(p) {}
    void listOperators(vector<unsigned int>& codes) override
    {
        appendCodes(codes, {4, 2});
        if (!packer)
            appendCodes(codes, {5, 3, 0, 1});
    }
    bool hasHardFilter() override { return packer != nullptr; }
    FilterPredicate* makePredicate(unsigned int op, const string& text) override
    {
        uint32_t a = 0, m = 0;
        if (!readIp4NetworkText(text.data(), text.length(), &a, &m) || (a & ~m) != 0)
            return nullptr;
        nv::message request;
        if (packer) {
            request.setU32(QUERY_OP_KEY, op == FILTER_IN ? 6 : 0);
            // Same layout as the record's member, address and then mask, because the packer is
            // given a pointer to the value.
            uint32_t network[2] = {a, m};
            packer->packValue(request, network);
        }
        // A predicate for an operator outside FILTER_IS to FILTER_NOT_IN answers null to cast.
        bool device = op >= FILTER_IS && op <= FILTER_NOT_IN;
        return new Ip4NetworkPredicate(at.get(), op, a, m, request, device);
    }

private:
    HeldMember at;
    Reference<IFieldPacker> packer;
};

class Ip6NetworkPredicate : public FilterPredicate {
public:
    Ip6NetworkPredicate(const member& m, unsigned int o, const Ip6Address& n) : at(m), op(o), network(n) {}
    bool test(const void* record) override
    {
        const Ip6Address& r = *at.at<Ip6Address>(record);
        // The prefix has to agree as well: 2001:db8::/32 and 2001:db8::/48 have the same 16 bytes
        // but are different networks.
        if (op == FILTER_IS)
            return memcmp(r.bytes, network.bytes, 16) == 0 && r.prefix == network.prefix;
        return signedAnswer(op == FILTER_NOT_IN ? op : FILTER_IN, network.contains(r));
    }

private:
    HeldMember at;
    unsigned int op;
    Ip6Address network;
};

class Ip6NetworkFactory : public FilterFactory {
public:
    Ip6NetworkFactory(const member& m, IFieldPacker* p) : at(m), packer(p) {}
    void listOperators(vector<unsigned int>& codes) override
    {
        appendCodes(codes, {4, 2});
        if (!packer)
            codes.add(5);
    }
    bool hasHardFilter() override { return packer != nullptr; }
    FilterPredicate* makePredicate(unsigned int op, const string& text) override
    {
        Ip6Address n;
        if (!readIp6Network(text.data(), text.length(), n))
            return nullptr;
        return new Ip6NetworkPredicate(at.get(), op, n);
    }

private:
    HeldMember at;
    Reference<IFieldPacker> packer;
};

// Here the record itself is a range, two adjacent words with its first and last address, where
// Ip4RangePredicate reads a single address. Both sides are compared in host order.
class Ip4RangeInPredicate : public FilterPredicate {
public:
    Ip4RangeInPredicate(const member& m, unsigned int o, uint32_t f, uint32_t l) : at(m), op(o), first(f), last(l) {}
    bool test(const void* record) override
    {
        uint32_t rf = ip4HostOrder(at.at<uint32_t>(record)[0]);
        uint32_t rl = ip4HostOrder(at.at<uint32_t>(record)[1]);
        if (op == FILTER_CONTAINS || op == FILTER_CONTAINS_NOT) {
            if (!(rf <= first && first <= rl))
                return op == FILTER_CONTAINS_NOT;
            return signedAnswer(op, last <= rl);
        }
        bool negative = op == FILTER_NOT_IN;
        if (rf < first)
            return negative;
        uint32_t top = rf > rl ? rf : rl;
        return negative ? !(top <= last) : top <= last;
    }

private:
    HeldMember at;
    unsigned int op;
    uint32_t first, last;
};

class Ip4RangeFactory : public FilterFactory {
public:
    explicit Ip4RangeFactory(const member& m) : at(m) {}
    void listOperators(vector<unsigned int>& codes) override { appendCodes(codes, {4, 5, 0, 1}); }
    FilterPredicate* makePredicate(unsigned int op, const string& text) override
    {
        uint32_t f = 0, l = 0;
        if (!readIp4RangeText(text.data(), text.length(), &f, &l))
            return nullptr;
        return new Ip4RangeInPredicate(at.get(), op, ip4HostOrder(f), ip4HostOrder(l));
    }

private:
    HeldMember at;
};

// The prefix of a host-or-address value on the 128-bit form (IPv4 plus 96);
// a value without one stands for its full length.
uint32_t fullPrefix(const AddressSpec& s)
{
    // Has to come before the IPv4 case, where the marker would turn into 65535 + 96 = 65631.
    if (s.prefix == 0xFFFF)
        return 128;
    // An IPv4 /24 becomes 120, since the mapped form puts 96 fixed bits before the address.
    return s.address.isV4Mapped() ? s.prefix + 96u : s.prefix;
}

// Network a/p holds network b/q: b is no shorter and agrees with a in the
// first p bits. Both sides are cut to p, so an interface address with its
// prefix (10.0.0.1/24) holds the addresses of its network.
bool ip6Holds(const Ip6Address& a, uint32_t p, const Ip6Address& b, uint32_t q)
{
    if (q < p)
        return false;
    // The cut is made on copies, as the arguments belong to the record and the operand.
    Ip6Address x = a, y = b;
    x.applyPrefix(p);
    y.applyPrefix(p);
    return memcmp(x.bytes, y.bytes, 16) == 0;
}

// Host names are compared without regard to letter case. The lengths are compared first, which
// keeps the loop's index valid for both strings.
bool sameLetters(const string& a, const string& b)
{
    if (a.length() != b.length())
        return false;
    for (uint32_t i = 0; i < a.length(); ++i) {
        if (lowerChar(a[i]) != lowerChar(b[i]))
            return false;
    }
    return true;
}

// The factory must refuse an operand with no part set, since test skips every absent part and then
// returns true.
class HostOrAddressPredicate : public DeviceFilterPredicate {
public:
    HostOrAddressPredicate(const member& m, unsigned int o, const AddressSpec& s, const nv::message& msg)
        : at(m), op(o), operand(s), request(msg)
    {
    }
    nv::message filterMessage() override { return request; }
    // Every part the operand gives is tested; a positive operator needs all
    // to hold, a negative one all to fail.
    bool test(const void* record) override
    {
        const AddressSpec& v = *at.at<AddressSpec>(record);
        bool negative = isNegativeOperator(op);
        if (operand.hasAddress && addressTest(v) == negative)
            return false;
        // A record without a MAC counts as a mismatch, so it passes this part under a negative
        // operator.
        if (operand.hasMac && (v.hasMac && memcmp(v.mac, operand.mac, 6) == 0) == negative)
            return false;
        if (!operand.hostName.empty() && sameLetters(v.hostName, operand.hostName) == negative)
            return false;
        if (operand.routingTable != 0xFFFF) {
            // Operand table 0 also matches a record with no table set. An operand without a table
            // never reaches this test.
            bool same =
                v.routingTable == operand.routingTable || (operand.routingTable == 0 && v.routingTable == 0xFFFF);
            if (same == negative)
                return false;
        }
        if (operand.scope != 0xFFFFFFFFu && (v.scope == operand.scope) == negative)
            return false;
        // Distinguishers are compared as text, so 0x1:5 and 1:5 count as different.
        if (!operand.routeDistinguisher.empty() && (v.routeDistinguisher == operand.routeDistinguisher) == negative)
            return false;
        return true;
    }

private:
    bool addressTest(const AddressSpec& v)
    {
        uint32_t p = fullPrefix(operand);
        uint32_t q = fullPrefix(v);
        if (op == FILTER_IS || op == FILTER_IS_NOT)
            return memcmp(v.address.bytes, operand.address.bytes, 16) == 0 && p == q;
        // An IPv4 operand only ever holds or lies in IPv4 values, IPv6 in IPv6.
        if (operand.address.isV4Mapped() != v.address.isV4Mapped())
            return false;
        if (op == FILTER_CONTAINS || op == FILTER_CONTAINS_NOT)
            return ip6Holds(v.address, q, operand.address, p);
        return ip6Holds(operand.address, p, v.address, q);
    }

    HeldMember at;
    unsigned int op;
    AddressSpec operand;
    nv::message request;
};

// The scope names with "%" and the routing tables (bit 31 set) with "@" as
// one list of operand names, passing on both lists' changes.
class OperandNames : public IEnum, public IListener {
public:
    // Either list may be null. The relays are only created here; they are attached to the lists
    // once this object gets a listener of its own.
    OperandNames(IEnum* s, IEnum* t) : scopes(s), tables(t), listeners(createEventSource())
    {
        scopeRelay = createListener(this, &OperandNames::scopeChanged);
        tableRelay = createListener(this, &OperandNames::tableChanged);
    }
    // The relays call back into this object, so they have to be detached before it goes away.
    ~OperandNames() override { unsubscribe(); }
    void* cast(unsigned int id) override
    {
        if (id == IEnum::TYPE_ID)
            return static_cast<IEnum*>(this);
        return id == IListener::TYPE_ID ? static_cast<IListener*>(this) : nullptr;
    }
    void values(vector<unsigned int>& list) override
    {
        if (scopes)
            scopes->values(list);
        if (tables) {
            vector<unsigned int> t;
            tables->values(t);
            // Bit 31 tells a table from a scope with the same number. Scope values must therefore
            // stay below 0x80000000.
            for (uint32_t i = 0; i < t.size(); ++i)
                list.add(t[i] | 0x80000000u);
        }
    }
    bool name(unsigned int value, string* text) override
    {
        // Undoes the marking done in values: 0x80000003 asks the tables for 3 and puts "@" before
        // the name, while plain 3 asks the scopes and gets "%".
        IEnum* from = value & 0x80000000u ? tables.get() : scopes.get();
        string n;
        if (!from || !from->name(value & 0x7FFFFFFFu, &n))
            return false;
        if (text)
            *text = (value & 0x80000000u ? "@" : "%") + n;
        return true;
    }
    IListener* notifier() override { return this; }
    void addListener(EventListener* listener) override
    {
        listeners->addListener(listener);
        // Checked after the listener is added, so the first one attaches the relays. Removing the
        // last one detaches them again.
        if (listeners->size() == 1)
            subscribe();
    }
    void removeListener(EventListener* listener) override
    {
        listeners->removeListener(listener);
        if (listeners->size() == 0)
            unsubscribe();
    }

private:
    void subscribe()
    {
        if (scopes && scopes->notifier())
            scopes->notifier()->addListener(scopeRelay);
        if (tables && tables->notifier())
            tables->notifier()->addListener(tableRelay);
    }
    void unsubscribe()
    {
        // Also runs from the destructor when nothing is attached, so a relay may be removed that
        // is not there.
        if (scopes && scopes->notifier())
            scopes->notifier()->removeListener(scopeRelay);
        if (tables && tables->notifier())
            tables->notifier()->removeListener(tableRelay);
    }
    void scopeChanged(IEvent* event) { listeners->fire(event); }
    void tableChanged(IEvent* event)
    {
        IEnumEvent* e = static_cast<IEnumEvent*>(event);
        // The event carries the table's own number, but listeners know the value with bit 31 set,
        // so a marked copy is fired. The cast above it relies on the tables' notifier firing
        // nothing but IEnumEvent.
        Reference<IEnumEvent> marked(createEnumEvent(e->getType(), e->getValue() | 0x80000000u, e->getFlag()));
        listeners->fire(marked);
    }
    Reference<IEnum> scopes;
    Reference<IEnum> tables;
    Reference<EventSource> listeners;
    Reference<EventListener> scopeRelay;
    Reference<EventListener> tableRelay;
};

class HostOrAddressFactory : public FilterFactory {
public:
    HostOrAddressFactory(const member& m, IFieldPacker* p, IConvertor* c, IEnum* s, IEnum* t)
        : at(m), packer(p), convertor(c)
    {
        if (s || t)
            names = new OperandNames(s, t);
    }
    void listOperators(vector<unsigned int>& codes) override
    {
        appendCodes(codes, {4, 2, 0});
        if (!packer)
            appendCodes(codes, {5, 3, 1});
    }
    IEnum* operandEnum() override { return names; }
    bool hasHardFilter() override { return packer != nullptr; }
    FilterPredicate* makePredicate(unsigned int op, const string& text) override
    {
        // The text is validated first because parse reports no failure.
        if (op > FILTER_NOT_IN || !convertor->validate(text))
            return nullptr;
        AddressSpec operand;
        convertor->parse(&operand, text);
        if (operand.prefix != 0xFFFF) {
            Ip6Address cut = operand.address;
            cut.applyPrefix(fullPrefix(operand));
            if (memcmp(cut.bytes, operand.address.bytes, 16) != 0)
                return nullptr;
        }
        // An operand that names nothing to test would pass every row.
        if (!operand.hasAddress && !operand.hasMac && operand.hostName.empty() && operand.routingTable == 0xFFFF &&
            operand.scope == 0xFFFFFFFFu && operand.routeDistinguisher.empty())
            return nullptr;
        nv::message request;
        if (packer) {
            // "Is" is sent as 0, "in" as 6 and "contains" as 7. For other operators the request
            // holds only the packed operand.
            if (op == FILTER_IS || op == FILTER_IN || op == FILTER_CONTAINS)
                request.setU32(QUERY_OP_KEY, op == FILTER_IS ? 0 : op == FILTER_IN ? 6 : 7);
            packer->packValue(request, &operand);
        }
        return new HostOrAddressPredicate(at.get(), op, operand, request);
    }

private:
    HeldMember at;
    Reference<IFieldPacker> packer;
    Reference<IConvertor> convertor;
    Reference<IEnum> names;
};

} // namespace

// The member must be a single u32 address; a field with first and last address takes
// networkAddressFilterFactory.
FilterFactory* ipAddressFilterFactory(const member& m)
{
    return new SimpleAddressFactory(m, SimpleAddressFactory::IP4);
}

FilterFactory* ip6AddressFilterFactory(const member& m)
{
    return new SimpleAddressFactory(m, SimpleAddressFactory::IP6);
}

FilterFactory* macFilterFactory(const member& m) { return new SimpleAddressFactory(m, SimpleAddressFactory::MAC); }

// The packer may be null, which makes the filter local only and widens its operator list.
FilterFactory* networkFilterFactory(const member& m, IFieldPacker* packer) { return new Ip4NetworkFactory(m, packer); }

FilterFactory* ip6NetworkFilterFactory(const member& m, IFieldPacker* packer)
{
    return new Ip6NetworkFactory(m, packer);
}

// The member must be a pair of addresses, first and last, not an address with its mask.
FilterFactory* networkAddressFilterFactory(const member& m) { return new Ip4RangeFactory(m); }

// The packer and both lists may be null. The convertor may not: makePredicate uses it unchecked,
// and it must parse into an AddressSpec.
FilterFactory* addressFilterFactory(const member& m, IFieldPacker* packer, IConvertor* convertor, IEnum* scopes,
                                    IEnum* tables)
{
    return new HostOrAddressFactory(m, packer, convertor, scopes, tables);
}
