/*
 * Converts a host-or-address value between its text and AddressSpec, with flags choosing the parts
 * a field may have. Reading cuts the text at separators: the piece before the first one is the
 * address, MAC, route distinguisher or host name, and each later piece is read by the separator
 * before it. Writing puts the parts out in a fixed order under the same flags. Scope and table
 * names go through the lists the caller passes. Without a list, reading such a part fails, while
 * writing falls back to a substitute text.
 */
#include "views/address_spec.h"

#include "foundation/mac_address.h"
#include "kwt/model/ienum.h"
#include "views/counted_address.h"
#include "views/enum_lookup.h"
#include "views/ip4_text.h"
#include "views/number_format.h"
#include "views/number_reader.h"

#include <string.h>

// Absent parts are marked with all bits set rather than 0, since 0 is a usable prefix length,
// table and scope.
AddressSpec::AddressSpec() : prefix(0xFFFF), routingTable(0xFFFF), scope(0xFFFFFFFFu), hasAddress(0), hasMac(0)
{
    memset(mac, 0, sizeof mac);
}

namespace {

// A number of a route distinguisher: the whole text, decimal or "0x" hex.
bool readRdNumber(const char* text, uint32_t length, uint64_t* value)
{
    if (length == 0)
        return false;
    // Only a lower-case "x" starts a hex number, though the digits after it may be in either case.
    bool hex = length > 1 && text[0] == '0' && text[1] == 'x';
    uint32_t from = hex ? 2 : 0;
    if (from == length)
        return false;
    uint64_t v = 0;
    for (uint32_t i = from; i < length; ++i) {
        int d = isDigitChar(text[i]) ? text[i] - '0' : -1;
        if (hex) {
            char c = lowerChar(text[i]);
            if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
        }
        if (d < 0)
            return false;
        v = v * (hex ? 16 : 10) + static_cast<uint64_t>(d);
        // Checked after every digit, which also keeps the 64-bit value from wrapping: it is at
        // most 32 bits wide before each step. 4294967295 passes and 4294967296 does not.
        if (v > 0xFFFFFFFFu)
            return false;
    }
    *value = v;
    return true;
}

// A field without IPv6 writes its addresses as dotted quads, so a longer
// prefix than 32 could not be read back.
bool readPrefix(const string& piece, const AddressSpec& spec, uint32_t allowed, uint16_t* prefix)
{
    uint32_t end = 0;
    uint32_t n = readStrtoul(piece.data(), piece.length(), 10, &end);
    // An end of 0 means there were no digits, and an end short of the length means trailing text,
    // as in "24x".
    if (end == 0 || end != piece.length() || n > 128)
        return false;
    if ((spec.address.isV4Mapped() || !(allowed & ADDRESS_ALLOW_IP6)) && n > 32)
        return false;
    *prefix = static_cast<uint16_t>(n);
    return true;
}

} // namespace

bool isRouteDistinguisher(const char* text, uint32_t length)
{
    // Splits at the first colon. A second one ends up in the right half and fails there as a
    // non-digit.
    const char* colon = static_cast<const char*>(memchr(text, ':', length));
    if (!colon)
        return false;
    uint32_t leftLength = static_cast<uint32_t>(colon - text);
    const char* right = colon + 1;
    uint32_t rightLength = length - leftLength - 1;
    uint64_t left = 0, value = 0;
    Ip4Address v4;
    if (!readRdNumber(text, leftLength, &left) && readStrictIp4(text, leftLength, v4))
        return readRdNumber(right, rightLength, &value) && value <= 65535;
    // A trailing "L" marks the left number as a four-byte one even when it is small. A lone "L"
    // leaves no digits and is refused below.
    bool fourByte = leftLength > 0 && text[leftLength - 1] == 'L';
    if (fourByte)
        --leftLength;
    if (!readRdNumber(text, leftLength, &left) || !readRdNumber(right, rightLength, &value))
        return false;
    // A wide left number allows only 16 bits on the right, a narrow one allows 32. So 100:65536 is
    // accepted, while 100L:65536 and 70000:65536 are refused.
    if (fourByte || left > 65535)
        return value <= 65535;
    return true;
}

bool readAddressSpec(const string& text, uint32_t allowed, IEnum* scopes, IEnum* tables, AddressSpec& out)
{
    AddressSpec spec;
    // A flag is cleared once its part has been read, so a second "/", "%", "@" or "&" part makes
    // the whole text fail.
    uint32_t open = allowed;
    uint32_t start = 0;
    char kind = 0; // the separator before the piece; 0 for the main part
    for (;;) {
        uint32_t end = text.find_first_of("/%@^&", start);
        if (end == string::npos)
            end = text.length();
        string piece = text.substr(start, end - start);
        char handled = kind;
        if (kind == 0) {
            uint32_t v4 = 0;
            Ip6Address v6;
            MacAddress mac;
            // The order of these attempts matters. A host name accepts any text, so it comes last;
            // otherwise 100:5 would be taken as a host where a distinguisher is also allowed.
            if ((open & ADDRESS_ALLOW_IP4) && readIp4Text(piece.data(), piece.length(), &v4)) {
                spec.address.setV4(Ip4Address(v4));
                // The full length stands until a "/" piece replaces it.
                if (open & ADDRESS_ALLOW_PREFIX)
                    spec.prefix = 32;
                spec.hasAddress = 1;
            } else if ((open & ADDRESS_ALLOW_IP6) && readIp6Text(piece.data(), piece.length(), v6)) {
                memcpy(spec.address.bytes, v6.bytes, 16);
                // A mapped address is an IPv4 one: its full length is 32, as
                // the "/" rule for mapped addresses and the writer's dotted
                // form expect.
                if (open & ADDRESS_ALLOW_PREFIX)
                    spec.prefix = spec.address.isV4Mapped() ? 32 : 128;
                spec.hasAddress = 1;
            } else if ((open & ADDRESS_ALLOW_MAC) && !piece.empty() && !memchr(piece.data(), 0, piece.length()) &&
                       mac.parse(piece.data(), piece.length())) {
                memcpy(spec.mac, mac.bytes, 6);
                spec.hasMac = 1;
            } else if ((open & ADDRESS_ALLOW_DISTINGUISHER) && !piece.empty() &&
                       isRouteDistinguisher(piece.data(), piece.length())) {
                spec.routeDistinguisher = piece;
                open &= ~ADDRESS_ALLOW_DISTINGUISHER;
            } else if (open & ADDRESS_ALLOW_HOST) {
                spec.hostName = piece;
                if (open & ADDRESS_ALLOW_PREFIX)
                    spec.prefix = 0;
            } else if (!piece.empty()) {
                // Reached only when hosts are not allowed. The text then goes through the "%" case
                // below, so it must be a known scope name. An empty main part is let through,
                // which makes "%name" readable too.
                handled = '%'; // a bare scope name
            }
        }
        switch (handled) {
        case 0: break;
        case '/':
            if (!(open & ADDRESS_ALLOW_PREFIX) || !readPrefix(piece, spec, allowed, &spec.prefix))
                return false;
            open &= ~ADDRESS_ALLOW_PREFIX;
            break;
        case '%': {
            unsigned int v = 0;
            if (!(open & ADDRESS_ALLOW_SCOPE) || !scopes || !string2enum(piece, scopes, &v))
                return false;
            spec.scope = v;
            open &= ~ADDRESS_ALLOW_SCOPE;
            break;
        }
        case '@': {
            unsigned int v = 0;
            if (!(open & ADDRESS_ALLOW_TABLE) || !tables || !string2enum(piece, tables, &v))
                return false;
            // Narrowed to 16 bits, where 0xFFFF already means no table, so the list's values have
            // to stay below that.
            spec.routingTable = static_cast<uint16_t>(v);
            open &= ~ADDRESS_ALLOW_TABLE;
            break;
        }
        case '&':
            if (!(open & ADDRESS_ALLOW_DISTINGUISHER) || piece.empty() ||
                !isRouteDistinguisher(piece.data(), piece.length()))
                return false;
            spec.routeDistinguisher = piece;
            open &= ~ADDRESS_ALLOW_DISTINGUISHER;
            break;
        default: // "^": accepted without effect
            break;
        }
        if (end == text.length())
            break;
        kind = text[end];
        start = end + 1;
    }
    out = spec;
    return true;
}

string writeAddressSpec(const AddressSpec& spec, uint32_t allowed, IEnum* scopes, IEnum* tables)
{
    string s;
    // The address is written when there is one to show: one that was read,
    // one that is set, or the network of a prefix. A record that holds only a
    // MAC, a scope or a route distinguisher would otherwise read back as the
    // address "::" (the MAC lost, a prefix of 128 made up).
    bool macOnly = (allowed & ADDRESS_ALLOW_MAC) && spec.hasMac && spec.address.isUnspecified();
    // A host name takes precedence over an address held in the same value.
    if ((allowed & ADDRESS_ALLOW_HOST) && !spec.hostName.empty()) {
        s = spec.hostName;
    } else if (!macOnly && (spec.hasAddress || !spec.address.isUnspecified() ||
                            ((allowed & ADDRESS_ALLOW_PREFIX) && spec.prefix != 0xFFFF))) {
        if (allowed & ADDRESS_ALLOW_IP6)
            s = spec.address.toString((allowed & ADDRESS_ALLOW_IP4) != 0);
        else
            s = spec.address.getV4().toString();
    } else if ((allowed & ADDRESS_ALLOW_MAC) && spec.hasMac) {
        MacAddress mac;
        memcpy(mac.bytes, spec.mac, 6);
        s = mac.toString();
    }
    if ((allowed & ADDRESS_ALLOW_PREFIX) && spec.prefix != 0xFFFF) {
        s += '/';
        appendDecimal(s, spec.prefix);
    }
    if ((allowed & ADDRESS_ALLOW_SCOPE) && spec.scope != 0xFFFFFFFFu) {
        // With nothing before it the scope is written bare, the form the reader accepts as a bare
        // scope name.
        if (!s.empty())
            s += '%';
        string name;
        if (scopes && scopes->name(spec.scope, &name)) {
            s += name;
        } else {
            // A scope the list cannot name is shown by number, for example *7.
            s += '*';
            appendDecimal(s, spec.scope);
        }
    }
    if ((allowed & ADDRESS_ALLOW_TABLE) && spec.routingTable != 0xFFFF) {
        string name;
        s += '@';
        // Any table that has no name in the list is shown as "main", whatever its number.
        s += tables && tables->name(spec.routingTable, &name) ? name : string("main");
    }
    if ((allowed & ADDRESS_ALLOW_DISTINGUISHER) && !spec.routeDistinguisher.empty()) {
        // In a field that holds nothing but a distinguisher, it is the main part and takes no
        // separator.
        if (allowed != ADDRESS_ALLOW_DISTINGUISHER)
            s += '&';
        s += spec.routeDistinguisher;
    }
    // An unset address is shown as empty text. The whole string is compared, so "::/0" or "::"
    // with a scope is kept.
    if ((allowed & ADDRESS_ALLOW_IP4) && s == "::")
        return string();
    return s;
}
