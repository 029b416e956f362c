/*
 * Converts IPv4, IPv6 and MAC addresses, masks, networks and ranges between their form in a record
 * and the text shown for them. format writes a value; validate reads text into locals and applies
 * the flags given at construction, while parse uses the same reader but applies no flags and
 * reports no failure. Text should therefore pass validate before parse is called. IPv4 words are
 * turned to host order wherever they are compared as numbers. The convertors keep nothing between
 * calls beyond what their constructor set, so one can serve many values.
 */
#include "views/address_convertors.h"

#include "foundation/ip6_address.h"
#include "foundation/mac_text.h"
#include "foundation/vector.h"
#include "views/counted_address.h"
#include "views/ip4_text.h"
#include "views/mac_address_convertor.h"
#include "views/number_reader.h"

#include <string.h>

namespace {

const uint32_t* u32s(const void* value) { return static_cast<const uint32_t*>(value); }
uint32_t* u32s(void* value) { return static_cast<uint32_t*>(value); }

class Ip4Convertor : public IConvertor {
public:
    // None of the IPv4 convertors below has a listener to offer, so the answer is given once here.
    IListener* notifier() override { return nullptr; }
};

class IpAddressConvertor : public Ip4Convertor {
public:
    explicit IpAddressConvertor(bool zero) : zeroAllowed(zero) {}
    string format(const void* value) override { return ip4Text(*u32s(value)); }
    void parse(void* value, const string& text) override { readIp4Text(text.data(), text.length(), u32s(value)); }
    bool validate(const string& text) override
    {
        uint32_t a = 0;
        // Reads into a local, so checking text needs no record and changes none.
        return readIp4Text(text.data(), text.length(), &a) && (zeroAllowed || a != 0);
    }
    bool hasValue(const void* value) override { return *u32s(value) != 0; }
    void setDefault(void* value) override { *u32s(value) = 0; }
    string describe() override { return string(zeroAllowed ? "ip address" : "non zero ip address"); }
    bool less(const void* a, const void* b) override { return ip4HostOrder(*u32s(a)) < ip4HostOrder(*u32s(b)); }

private:
    bool zeroAllowed;
};

class NetmaskConvertor : public Ip4Convertor {
public:
    explicit NetmaskConvertor(bool zero) : zeroAllowed(zero) {}
    // Shown by ip4PrefixText but read back by readNetmaskText, so the two must agree on the prefix
    // form.
    string format(const void* value) override { return ip4PrefixText(*u32s(value)); }
    void parse(void* value, const string& text) override { readNetmaskText(text.data(), text.length(), u32s(value)); }
    bool validate(const string& text) override
    {
        uint32_t m = 0;
        return readNetmaskText(text.data(), text.length(), &m) && (zeroAllowed || m != 0);
    }
    bool hasValue(const void* value) override { return *u32s(value) != 0; }
    void setDefault(void* value) override { *u32s(value) = 0; }
    string describe() override { return string("netmask"); }
    bool less(const void* a, const void* b) override { return ip4HostOrder(*u32s(a)) < ip4HostOrder(*u32s(b)); }

private:
    bool zeroAllowed;
};

// Two u32 values compared as host-order numbers, the first deciding.
bool lessPairs(const void* a, const void* b)
{
    uint32_t x0 = ip4HostOrder(u32s(a)[0]), y0 = ip4HostOrder(u32s(b)[0]);
    if (x0 != y0)
        return x0 < y0;
    return ip4HostOrder(u32s(a)[1]) < ip4HostOrder(u32s(b)[1]);
}

string firstToLast(uint32_t address, uint32_t mask)
{
    return ip4Text(address & mask) + " - " + ip4Text(address | ~mask);
}

// The value is two adjacent words, address then mask.
class NetworkConvertor : public Ip4Convertor {
public:
    NetworkConvertor(bool zero, bool s) : zeroAllowed(zero), strict(s) {}
    string format(const void* value) override { return ip4NetworkText(u32s(value)[0], u32s(value)[1]); }
    void parse(void* value, const string& text) override
    {
        readIp4NetworkText(text.data(), text.length(), u32s(value), u32s(value) + 1);
    }
    bool validate(const string& text) override
    {
        uint32_t a = 0, m = 0;
        if (!readIp4NetworkText(text.data(), text.length(), &a, &m))
            return false;
        if (strict && (a & ~m) != 0)
            return false;
        return zeroAllowed || a != 0;
    }
    bool hasValue(const void* value) override { return u32s(value)[0] != 0 || u32s(value)[1] != 0; }
    string getTooltip(const string& text) override
    {
        uint32_t a = 0, m = 0;
        // A mask of all ones covers a single address, which the text already shows, so there is no
        // tooltip.
        if (!readIp4NetworkText(text.data(), text.length(), &a, &m) || m == 0xFFFFFFFFu)
            return string();
        return firstToLast(a, m);
    }
    void setDefault(void* value) override { u32s(value)[0] = u32s(value)[1] = 0; }
    string describe() override { return string("network address"); }
    bool less(const void* a, const void* b) override { return lessPairs(a, b); }

private:
    bool zeroAllowed, strict;
};

class AddressAndPortConvertor : public Ip4Convertor {
public:
    string format(const void* value) override
    {
        string s = ip4Text(u32s(value)[0]);
        // Port 0 stands for no port and is left out; read gives 0 back for text without a colon,
        // so the value survives the round trip.
        if (u32s(value)[1])
            s += ":" + string(u32s(value)[1]);
        return s;
    }
    // The text it shows reads back, so that a form holding one can be
    // sent: an address, then optionally ":" and a decimal port up to 65535.
    void parse(void* value, const string& text) override { read(text, u32s(value)); }
    bool validate(const string& text) override
    {
        uint32_t scratch[2] = {0, 0};
        return read(text, scratch);
    }
    bool hasValue(const void* value) override { return u32s(value)[0] != 0 || u32s(value)[1] != 0; }
    void setDefault(void*) override {}
    string describe() override { return string("network flow"); }
    bool less(const void* a, const void* b) override
    {
        uint32_t x = ip4HostOrder(u32s(a)[0]), y = ip4HostOrder(u32s(b)[0]);
        // The port is a plain number, unlike the address, and is compared without reordering.
        return x != y ? x < y : u32s(a)[1] < u32s(b)[1];
    }

private:
    // Changes the pair only when the whole text reads.
    static bool read(const string& text, uint32_t* pair)
    {
        const char* at = text.data();
        const uint32_t length = text.length();
        // A colon position equal to the length means none was found. The loop keeps the last one,
        // so anything before it, a further colon included, must read as the address.
        uint32_t colon = length;
        for (uint32_t i = 0; i < length; ++i)
            if (at[i] == ':')
                colon = i;
        uint32_t address = 0;
        uint64_t port = 0;
        if (!readIp4Text(at, colon, &address))
            return false;
        if (colon < length && (!readDigits64(at + colon + 1, length - colon - 1, &port) || port > 65535))
            return false;
        pair[0] = address;
        pair[1] = static_cast<uint32_t>(port);
        return true;
    }
};

// Stores the first and last address, not a mask. A range that is exactly one network block is
// shown as a network, others with a dash.
class RangeConvertor : public Ip4Convertor {
public:
    string format(const void* value) override
    {
        uint32_t first = u32s(value)[0], last = u32s(value)[1];
        if (first == last)
            return ip4Text(first);
        uint32_t f = ip4HostOrder(first), l = ip4HostOrder(last);
        // The first k with a one bit of the first address at k - 1 ends the
        // search: a block of 2^k must start on a multiple of it.
        for (uint32_t k = 1; k <= 32; ++k) {
            // 64 bits are needed because at k = 32 the size is 2^32, one more than a uint32_t
            // holds; the sum below would wrap as well.
            uint64_t size = uint64_t(1) << k;
            if (f & static_cast<uint32_t>(size >> 1))
                break;
            if (static_cast<uint64_t>(f) + size - 1 == l)
                return ip4NetworkText(first, ip4Mask(32 - k));
        }
        return ip4Text(first) + "-" + ip4Text(last);
    }
    void parse(void* value, const string& text) override
    {
        readIp4RangeText(text.data(), text.length(), u32s(value), u32s(value) + 1);
    }
    bool validate(const string& text) override
    {
        uint32_t f = 0, l = 0;
        return readIp4RangeText(text.data(), text.length(), &f, &l);
    }
    bool hasValue(const void* value) override { return u32s(value)[0] != 0 || u32s(value)[1] != 0; }
    string getTooltip(const string& text) override
    {
        uint32_t a = 0, m = 0;
        // Text that does not read as a network, such as a dashed range, is its own tooltip; a
        // network is spelled out as first and last address.
        if (!readIp4NetworkText(text.data(), text.length(), &a, &m))
            return text;
        return m == 0xFFFFFFFFu ? string() : firstToLast(a, m);
    }
    void setDefault(void* value) override { u32s(value)[0] = u32s(value)[1] = 0; }
    string describe() override { return string("ip address range"); }
    bool less(const void* a, const void* b) override { return lessPairs(a, b); }
};

Ip6Address& ip6At(void* value) { return *static_cast<Ip6Address*>(value); }
const Ip6Address& ip6At(const void* value) { return *static_cast<const Ip6Address*>(value); }

class Ip6AddressConvertor : public IConvertor {
public:
    Ip6AddressConvertor(bool zero, bool dotted) : zeroAllowed(zero), mappedAsDotted(dotted) {}
    string format(const void* value) override { return ip6At(value).toString(mappedAsDotted); }
    void parse(void* value, const string& text) override
    {
        Ip6Address a;
        // Only the 16 address bytes are copied, and only after a full read. Assigning the whole
        // object would write the prefix too.
        if (readIp6OrDotted(text.data(), text.length(), a))
            memcpy(ip6At(value).bytes, a.bytes, 16);
    }
    bool validate(const string& text) override
    {
        Ip6Address a;
        return readIp6OrDotted(text.data(), text.length(), a) && (zeroAllowed || !a.isUnspecified());
    }
    bool hasValue(const void* value) override { return !ip6At(value).isUnspecified(); }
    void setDefault(void* value) override { memset(ip6At(value).bytes, 0, 16); }
    string describe() override { return string(zeroAllowed ? "ipv6 address" : "non zero ipv6 address"); }
    IListener* notifier() override { return nullptr; }
    // memcmp compares unsigned bytes from the first on, so the order is numeric without any byte
    // swapping.
    bool less(const void* a, const void* b) override { return memcmp(ip6At(a).bytes, ip6At(b).bytes, 16) < 0; }

private:
    bool zeroAllowed, mappedAsDotted;
};

// Whether every bit after the prefix is zero.
bool hostBitsClear(const Ip6Address& a)
{
    if (a.prefix >= 128)
        return true;
    // Works on a copy, so the caller's address keeps its host bits. 2001:db8::1/32 masks to
    // 2001:db8::, which differs, so the answer is false.
    Ip6Address masked = a;
    masked.applyPrefix(a.prefix);
    return memcmp(masked.bytes, a.bytes, 16) == 0;
}

// Unlike the plain address convertor, this one reads and stores the prefix along with the bytes,
// and both take part in hasValue and in the sort order.
class Ip6NetworkConvertor : public IConvertor {
public:
    Ip6NetworkConvertor(bool zero, bool s) : zeroAllowed(zero), strict(s) {}
    string format(const void* value) override { return ip6At(value).toNetworkString(false); }
    void parse(void* value, const string& text) override
    {
        Ip6Address a;
        // Assigned whole so that the prefix goes with the bytes; on unreadable text the value
        // stays as it was.
        if (readIp6Network(text.data(), text.length(), a))
            ip6At(value) = a;
    }
    bool validate(const string& text) override
    {
        Ip6Address a;
        if (!readIp6Network(text.data(), text.length(), a))
            return false;
        if (strict && !hostBitsClear(a))
            return false;
        return zeroAllowed || !a.isUnspecified();
    }
    // ::/64 counts as a value because of its prefix; only ::/0 looks unset, which is what
    // setDefault writes.
    bool hasValue(const void* value) override { return !ip6At(value).isUnspecified() || ip6At(value).prefix != 0; }
    string getTooltip(const string& text) override
    {
        Ip6Address a;
        if (!readIp6Network(text.data(), text.length(), a) || a.prefix == 128)
            return string();
        Ip6Address first = a;
        first.applyPrefix(a.prefix);
        Ip6Address last = first;
        Ip6Address mask = Ip6Address::makeMask(a.prefix);
        for (int i = 0; i < 16; ++i)
            last.bytes[i] = static_cast<unsigned char>(first.bytes[i] | ~mask.bytes[i]);
        return first.toString(false) + "\n" + last.toString(false);
    }
    void setDefault(void* value) override
    {
        memset(ip6At(value).bytes, 0, 16);
        ip6At(value).prefix = 0;
    }
    string describe() override { return string("ipv6 network address"); }
    IListener* notifier() override { return nullptr; }
    bool less(const void* a, const void* b) override
    {
        int order = memcmp(ip6At(a).bytes, ip6At(b).bytes, 16);
        // For equal addresses the shorter prefix, the wider network, comes first.
        return order != 0 ? order < 0 : ip6At(a).prefix < ip6At(b).prefix;
    }

private:
    bool zeroAllowed, strict;
};

typedef vector<unsigned char> Bytes;

bool readMacVector(const char* text, uint32_t length, Bytes& out)
{
    unsigned char b[6];
    // Anything but six bytes is refused, and out is assigned only after that test, so a failed
    // read leaves it unchanged.
    if (readMacText(text, length, b, false) != 6)
        return false;
    out = Bytes(b, b + 6);
    return true;
}

// An empty mask passes too, so format shows an address without a mask on its own.
bool allOnes(const Bytes& mask)
{
    for (uint32_t i = 0; i < mask.size(); ++i) {
        if (mask[i] != 0xFF)
            return false;
    }
    return true;
}

// The value is two adjacent byte vectors, address then mask, the element layout of
// macNetworkArrayAccessor. Checks and sorting of single addresses are left to the convertor in
// mac.
class MacNetworkConvertor : public IConvertor {
public:
    MacNetworkConvertor() : mac(macAddressConvertor(true)) {}
    string format(const void* value) override
    {
        const Bytes* v = static_cast<const Bytes*>(value);
        string s = macAddress2string(v[0]);
        // The mask is added only to a full six-byte address and only when it is not all ones; read
        // restores the all-ones mask when the text has no slash.
        if (v[0].size() == 6 && !allOnes(v[1]))
            s += "/" + macAddress2string(v[1]);
        return s;
    }
    void parse(void* value, const string& text) override
    {
        Bytes address, mask;
        // Both halves are read into locals first, so a good address with a bad mask changes
        // neither vector.
        if (read(text, address, mask)) {
            static_cast<Bytes*>(value)[0] = address;
            static_cast<Bytes*>(value)[1] = mask;
        }
    }
    bool validate(const string& text) override
    {
        Bytes address, mask;
        return read(text, address, mask);
    }
    bool hasValue(const void* value) override
    {
        const Bytes* v = static_cast<const Bytes*>(value);
        return mac->hasValue(&v[0]) || mac->hasValue(&v[1]);
    }
    void setDefault(void* value) override
    {
        mac->setDefault(&static_cast<Bytes*>(value)[0]);
        mac->setDefault(&static_cast<Bytes*>(value)[1]);
    }
    string describe() override { return string("MAC address/mask"); }
    IListener* notifier() override { return nullptr; }
    // A pointer to the pair also points to its first vector, so mac sees the address alone:
    // entries differing only in their mask sort as equal. The category calls below rely on the
    // same layout.
    bool less(const void* a, const void* b) override { return mac->less(a, b); }
    uint32_t getCategory(void* value) override { return mac->getCategory(value); }
    string getCategoryName(void* value) override { return mac->getCategoryName(value); }

private:
    static bool read(const string& text, Bytes& address, Bytes& mask)
    {
        uint32_t slash = text.find('/');
        if (slash == string::npos) {
            // An address without a mask means exactly that address, so all 48 bits are made to
            // count.
            mask = Bytes(6, 0xFF);
            return readMacVector(text.data(), text.length(), address);
        }
        // A trailing slash promises a mask that is not there, so the text is refused and not taken
        // as a bare address.
        if (slash + 1 == text.length())
            return false;
        // Each side is read by its length, with no copying. A 35-character text with its slash at
        // 17 leaves 35 - 17 - 1 = 17 characters for the mask.
        return readMacVector(text.data(), slash, address) &&
               readMacVector(text.data() + slash + 1, text.length() - slash - 1, mask);
    }
    Reference<IConvertor> mac;
};

} // namespace

// Each factory call makes a new convertor with its flags fixed for life; the caller should take it
// into a Reference, as MacNetworkConvertor does with mac.
IConvertor* ipAddressConvertor(bool zeroAllowed) { return new IpAddressConvertor(zeroAllowed); }

IConvertor* ip6AddressConvertor(bool zeroAllowed, bool mappedAsDotted)
{
    return new Ip6AddressConvertor(zeroAllowed, mappedAsDotted);
}

IConvertor* netmaskConvertor(bool zeroAllowed) { return new NetmaskConvertor(zeroAllowed); }

IConvertor* networkConvertor(bool zeroAllowed, bool strict) { return new NetworkConvertor(zeroAllowed, strict); }

IConvertor* ip6NetworkConvertor(bool zeroAllowed, bool strict) { return new Ip6NetworkConvertor(zeroAllowed, strict); }

IConvertor* ipAddressAndPortConvertor() { return new AddressAndPortConvertor(); }

IConvertor* ipRangeConvertor(bool) { return new RangeConvertor(); }

IConvertor* macNetworkConvertor() { return new MacNetworkConvertor(); }
