/*
 * Formats, reads, checks and orders three kinds of routing values: address specs, AS numbers and
 * communities. Each convertor works on an untyped pointer that the caller must aim at the matching
 * type: an AddressSpec, a uint32_t or a NumberPair. Within each convertor, parse and validate go
 * through one shared reader, and validate hands it a local value, so checking a text never changes
 * the stored field. Apart from the enumerations and their joined notifier, the convertors keep no
 * state between calls.
 */
#include "views/routing_convertors.h"

#include "foundation/member_type.h"
#include "kwt/model/ienum.h"
#include "views/address_spec.h"
#include "views/convertor_texts.h"
#include "views/enum_lookup.h"
#include "views/joined_notifier.h"
#include "views/number_format.h"
#include "views/number_reader.h"

#include <string.h>

namespace {

const AddressSpec& specAt(const void* value) { return *static_cast<const AddressSpec*>(value); }

int compareBytes(const unsigned char* a, const unsigned char* b, uint32_t n) { return memcmp(a, b, n); }

class AddressConvertor : public IConvertor {
public:
    // Either enumeration may be null and then adds no notifier of its own to the joined one. The
    // joined notifier is held by reference, while the two enumerations are plain pointers that
    // must stay valid as long as format, parse and validate are called.
    AddressConvertor(uint32_t mask, IEnum* s, IEnum* t)
        : allowed(mask), scopes(s), tables(t),
          changes(joinNotifiers(s ? s->notifier() : nullptr, t ? t->notifier() : nullptr))
    {
    }
    string format(const void* value) override { return writeAddressSpec(specAt(value), allowed, scopes, tables); }
    void parse(void* value, const string& text) override
    {
        readAddressSpec(text, allowed, scopes, tables, *static_cast<AddressSpec*>(value));
    }
    bool validate(const string& text) override
    {
        // A scratch spec takes the result, because the reader needs somewhere to write and
        // validate is given no value.
        AddressSpec scratch;
        return readAddressSpec(text, allowed, scopes, tables, scratch);
    }
    bool hasValue(const void* value) override
    {
        const AddressSpec& s = specAt(value);
        // 0xFFFF in prefix and routingTable, and 0xFFFFFFFF in scope, count as not set. A prefix
        // of 0 is therefore a value, even beside an unspecified address.
        return !s.address.isUnspecified() || s.prefix != 0xFFFF || s.routingTable != 0xFFFF || s.scope != 0xFFFFFFFFu ||
               !s.routeDistinguisher.empty() || !s.hostName.empty() || s.hasMac;
    }
    void setDefault(void* value) override { *static_cast<AddressSpec*>(value) = AddressSpec(); }
    string describe() override { return string("address"); }
    IListener* notifier() override { return changes; }
    // Fields are compared in turn and a later one counts only when all before it are equal. Two
    // specs equal in every field leave order at 0, so neither is less than the other.
    bool less(const void* a, const void* b) override
    {
        const AddressSpec& x = specAt(a);
        const AddressSpec& y = specAt(b);
        int order = compareBytes(x.address.bytes, y.address.bytes, 16);
        if (order == 0)
            order = compareBytes(x.mac, y.mac, 6);
        if (order == 0)
            order = x.hostName.compare(y.hostName);
        // The cast to signed makes the unset 0xFFFF compare as -1, so a spec without a prefix
        // sorts before one with prefix 0. The routing table below follows the same rule, but scope
        // is compared unsigned, which puts its unset value last.
        if (order == 0 && x.prefix != y.prefix)
            order = static_cast<int16_t>(x.prefix) < static_cast<int16_t>(y.prefix) ? -1 : 1;
        if (order == 0 && x.routingTable != y.routingTable)
            order = static_cast<int16_t>(x.routingTable) < static_cast<int16_t>(y.routingTable) ? -1 : 1;
        if (order == 0 && x.scope != y.scope)
            order = x.scope < y.scope ? -1 : 1;
        if (order == 0)
            order = x.routeDistinguisher.compare(y.routeDistinguisher);
        return order < 0;
    }

private:
    uint32_t allowed;
    IEnum* scopes;
    IEnum* tables;
    Reference<IListener> changes;
};

// Accepts a plain number, or two halves joined by a dot with the high one first: "1.10" gives 1 *
// 65536 + 10 = 65546. The value is written only on success, so parse leaves the field as it was
// when the text cannot be read.
bool readAsNumber(const string& text, uint32_t* value)
{
    uint32_t end = 0;
    uint32_t high = readStrtoul(text.data(), text.length(), 10, &end);
    if (end == text.length()) {
        *value = high;
        return true;
    }
    // The 16-bit limit applies only to the dotted form; a plain number has already returned above.
    if (text[end] != '.' || high > 65535)
        return false;
    uint32_t from = end + 1;
    // This call counts end from the character after the dot, so from is added back before
    // comparing with the whole length.
    uint32_t low = readStrtoul(text.data() + from, text.length() - from, 10, &end);
    if (from + end != text.length() || low > 65535)
        return false;
    *value = high * 65536 + low;
    return true;
}

class AsNumberConvertor : public IConvertor {
public:
    string format(const void* value) override { return number2string(*static_cast<const uint32_t*>(value), 10); }
    void parse(void* value, const string& text) override { readAsNumber(text, static_cast<uint32_t*>(value)); }
    bool validate(const string& text) override
    {
        uint32_t v = 0;
        return readAsNumber(text, &v);
    }
    bool hasValue(const void* value) override { return *static_cast<const uint32_t*>(value) != 0; }
    void setDefault(void* value) override { *static_cast<uint32_t*>(value) = 0; }
    string describe() override { return string("AS number or 2 numbers seperated with dot"); }
    IListener* notifier() override { return nullptr; }
    bool less(const void* a, const void* b) override
    {
        return *static_cast<const uint32_t*>(a) < *static_cast<const uint32_t*>(b);
    }
};

// The enumeration is looked up by the first number of the pair alone, both when writing and when
// checking.
class CommunityConvertor : public IConvertor {
public:
    explicit CommunityConvertor(IEnum* e) : names(e) {}
    string format(const void* value) override
    {
        const NumberPair* p = static_cast<const NumberPair*>(value);
        string name;
        // A named first number hides the second one: the pair is shown by its name only.
        if (names && names->name(p->first, &name))
            return name;
        string s;
        appendDecimal(s, p->first);
        s += ':';
        appendDecimal(s, p->second);
        return s;
    }
    void parse(void* value, const string& text) override
    {
        // Starts from 0:0 and stores the pair whatever read answers, so an unreadable text
        // overwrites the old value with 0:0.
        NumberPair p = {0, 0};
        read(text, &p);
        *static_cast<NumberPair*>(value) = p;
    }
    bool validate(const string& text) override
    {
        NumberPair p = {0, 0};
        if (!read(text, &p))
            return false;
        // A first number that the enumeration knows passes whatever its size; other pairs need
        // both halves within 16 bits.
        if (names && names->name(p.first, nullptr))
            return true;
        return p.first <= 65535 && p.second <= 65535;
    }
    // Even 0:0 counts as a value, and setDefault leaves the pair untouched.
    bool hasValue(const void*) override { return true; }
    void setDefault(void*) override {}
    string describe() override { return string("AS:number"); }
    IListener* notifier() override { return nullptr; }
    bool less(const void* a, const void* b) override
    {
        return numPairLess(static_cast<const NumberPair*>(a), static_cast<const NumberPair*>(b));
    }

private:
    bool read(const string& text, NumberPair* p)
    {
        unsigned int v = 0;
        // Names are tried before numbers, and a name gives a pair whose second number is 0.
        if (names && string2enum(text, names, &v)) {
            p->first = v;
            p->second = 0;
            return true;
        }
        uint32_t colon = text.find(':');
        if (colon == string::npos)
            return false;
        uint32_t end = 0;
        uint32_t first = readStrtoul(text.data(), text.length(), 10, &end);
        // The first number must stop exactly at the colon. For "65000:100" the colon is at 5, the
        // second number starts at 6 and takes 3 characters, and 6 + 3 matches the length of 9.
        if (end != colon)
            return false;
        uint32_t from = colon + 1;
        uint32_t second = readStrtoul(text.data() + from, text.length() - from, 10, &end);
        if (from + end != text.length())
            return false;
        p->first = first;
        p->second = second;
        return true;
    }
    Reference<IEnum> names;
};

} // namespace

IConvertor* addressConvertor(unsigned int allowed, IEnum* scopes, IEnum* tables)
{
    return new AddressConvertor(allowed, scopes, tables);
}

IConvertor* asNumberConvertor() { return new AsNumberConvertor(); }

IConvertor* communityConvertor(IEnum* names) { return new CommunityConvertor(names); }
