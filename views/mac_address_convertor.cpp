/*
 * Converts six-byte vectors to MAC address text and back, and orders and groups them. Parsing and
 * validation use the same reader with the same arguments, but only validation applies the rule on
 * the all-zero address. Formatting and the group captions both go through macAddress2string, which
 * accepts exactly six bytes.
 */
#include "views/mac_address_convertor.h"

#include "foundation/mac_text.h"
#include "foundation/vector.h"

#include <string.h>

namespace {

typedef vector<unsigned char> Bytes;

class MacAddressConvertor : public IConvertor {
public:
    explicit MacAddressConvertor(bool zero) : zeroAllowed(zero) {}

    string format(const void* value) override { return macAddress2string(*static_cast<const Bytes*>(value)); }

    void parse(void* value, const string& text) override
    {
        // Read into a local array first, so that a refused text leaves the old value untouched.
        unsigned char bytes[6];
        if (readMacText(text.data(), text.length(), bytes, false) != 6)
            return;
        Bytes& b = *static_cast<Bytes*>(value);
        b.clear();
        for (unsigned char byte : bytes)
            b.add(byte);
    }

    bool validate(const string& text) override
    {
        unsigned char bytes[6];
        if (readMacText(text.data(), text.length(), bytes, false) != 6)
            return false;
        if (zeroAllowed)
            return true;
        for (unsigned char byte : bytes) {
            if (byte)
                return true;
        }
        return false;
    }

    // An empty vector and one of only zeros both count as unset, so the value setDefault stores
    // has no value either.
    bool hasValue(const void* value) override
    {
        const Bytes& b = *static_cast<const Bytes*>(value);
        for (uint32_t i = 0; i < b.size(); ++i) {
            if (b[i])
                return true;
        }
        return false;
    }

    void setDefault(void* value) override
    {
        Bytes& b = *static_cast<Bytes*>(value);
        b.clear();
        for (int i = 0; i < 6; ++i)
            b.add(0);
    }

    string describe() override { return string("MAC address"); }
    IListener* notifier() override { return nullptr; }

    bool less(const void* a, const void* b) override
    {
        const Bytes& x = *static_cast<const Bytes*>(a);
        const Bytes& y = *static_cast<const Bytes*>(b);
        // Unset values sort before all others, and two empty ones are equal.
        if (x.empty() || y.empty())
            return x.empty() && !y.empty();
        uint32_t n = x.size() < y.size() ? x.size() : y.size();
        int order = memcmp(x.data(), y.data(), n);
        return order < 0 || (order == 0 && x.size() < y.size());
    }

    uint32_t getCategory(void* value) override
    {
        const Bytes& b = *static_cast<const Bytes*>(value);
        if (b.size() != 6)
            return 0;
        // The first three bytes form the group number: 00:0C:29 gives 0x000C29. A vector of
        // another size shares group 0 with 00:00:00.
        return (static_cast<uint32_t>(b[0]) << 16) | (static_cast<uint32_t>(b[1]) << 8) | b[2];
    }

    string getCategoryName(void* value) override
    {
        const Bytes& b = *static_cast<const Bytes*>(value);
        if (b.size() != 6)
            return string();
        // Padded with zeros to six bytes because macAddress2string gives only its placeholder for
        // three; the first 8 characters are then the real ones, as in "00:0C:29...".
        Bytes oui(b.data(), b.data() + 3);
        oui.add(0);
        oui.add(0);
        oui.add(0);
        return macAddress2string(oui).substr(0, 8) + "...";
    }

private:
    bool zeroAllowed;
};

} // namespace

string macAddress2string(const vector<unsigned char>& bytes)
{
    if (bytes.size() != 6)
        return string("XX:XX:XX:XX:XX:XX");
    string s;
    for (uint32_t i = 0; i < 6; ++i) {
        if (i)
            s += ':';
        s += "0123456789ABCDEF"[bytes[i] >> 4];
        s += "0123456789ABCDEF"[bytes[i] & 15];
    }
    return s;
}

IConvertor* macAddressConvertor(bool zeroAllowed) { return new MacAddressConvertor(zeroAllowed); }
