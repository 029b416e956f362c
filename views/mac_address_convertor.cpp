#include "views/mac_address_convertor.h"

#include "foundation/hex_digit.h"
#include "foundation/vector.h"

#include <stdio.h>
#include <string.h>

namespace {

typedef vector<unsigned char> Bytes;

class MacAddressConvertor : public IConvertor {
public:
    explicit MacAddressConvertor(bool zero) : zeroAllowed(zero) {}

    string format(const void* value) override
    {
        const Bytes& b = *static_cast<const Bytes*>(value);
        if (b.size() != 6)
            return string("XX:XX:XX:XX:XX:XX");
        char text[18];
        snprintf(text, sizeof text, "%2.2X:%2.2X:%2.2X:%2.2X:%2.2X:%2.2X", b[0], b[1], b[2], b[3], b[4], b[5]);
        return string(text);
    }

    void parse(void* value, const string& text) override
    {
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
        return (static_cast<uint32_t>(b[0]) << 16) | (static_cast<uint32_t>(b[1]) << 8) | b[2];
    }

    string getCategoryName(void* value) override
    {
        const Bytes& b = *static_cast<const Bytes*>(value);
        if (b.size() != 6)
            return string();
        char text[16];
        snprintf(text, sizeof text, "%2.2X:%2.2X:%2.2X...", b[0], b[1], b[2]);
        return string(text);
    }

private:
    bool zeroAllowed;
};

} // namespace

// Reads only [text, text + length); at most six bytes are ever written, a
// seventh group fails before it is stored.
int readMacText(const char* text, uint32_t length, unsigned char out[6], bool prefixForm)
{
    int count = 0;
    bool afterGroup = false;
    uint32_t i = 0;
    while (i < length) {
        char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        int high = hexDigit(c);
        if (high >= 0) {
            if (count == 6)
                return -1;
            int value = high;
            ++i;
            if (i < length && hexDigit(text[i]) >= 0) {
                value = value * 16 + hexDigit(text[i]);
                ++i;
            }
            out[count++] = static_cast<unsigned char>(value);
            afterGroup = true;
            continue;
        }
        if ((c == ':' || c == '-') && afterGroup) {
            afterGroup = false;
            ++i;
            continue;
        }
        return -1;
    }
    if (prefixForm)
        return count;
    if (count == 0) {
        memset(out, 0, 6);
        return 6;
    }
    return count == 6 ? 6 : -1;
}

IConvertor* macAddressConvertor(bool zeroAllowed)
{
    return new MacAddressConvertor(zeroAllowed);
}
