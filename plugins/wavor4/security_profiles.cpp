// The security profiles of the "Wireless Tables" service at 88, 14: one
// object a named set of encryption and authentication settings that
// interfaces and connect rules choose by name. The key and EAP fields show
// only for the mode and authentication types that use them.
#include "plugins/wavor4/condition_rows.h"
#include "plugins/wavor4/condition_tests.h"
#include "plugins/wavor4/slot_rows.h"
#include "plugins/wavor4/slot_runs.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

namespace {

const unsigned int PROFILES_PATH[] = {88, 14, HOST_PATH_END};
// One number marks the absence of a choice in several fields: it is the value of "passthrough"
// among the EAP methods and of "none" among the certificates, and the default of both.
const unsigned int NO_VALUE = 0xFFFFFFFFu;
const unsigned int KEY_TEXT_PROPERTY = 10;

// A name's place is its value, and the conditions below test those places: 1 and 2 show the static
// keys, 3 the dynamic key settings. A name put in between would shift what they test.
const char* const SECURITY_MODES[] = {"none", "static keys optional", "static keys required", "dynamic keys", nullptr};
// Here a name's place is a bit in a set: the PSK types are bits 0 and 1, together 3, and the EAP
// types are bits 2 and 3, together 0x0C.
const char* const AUTHENTICATION_TYPES[] = {"WPA PSK", "WPA2 PSK", "WPA EAP", "WPA2 EAP", nullptr};
const char* const MANAGEMENT_PROTECTION[] = {"allowed", "required", "disabled", nullptr};
const char* const MAC_FORMATS[] = {"XX:XX:XX:XX:XX:XX", "XXXX:XXXX:XXXX", "XXXXXX:XXXXXX",     "XX-XX-XX-XX-XX-XX",
                                   "XXXXXX-XXXXXX",     "XXXXXXXXXXXX",   "XX XX XX XX XX XX", nullptr};
const char* const MAC_MODES[] = {"as username", "as username and password", nullptr};
const char* const MAC_CACHING_NAMES[] = {"disabled", nullptr};
const char* const TLS_MODES[] = {"verify certificate", "dont verify certificate", "no certificates", nullptr};
const char* const KEY_ALGORITHMS[] = {"none", "40bit wep", "104 bit wep", "aes-ccm", nullptr};
const char* const TRANSMIT_KEYS[] = {"key 0", "key 1", "key 2", "key 3", nullptr};
const char* const KEY_CAPTIONS[] = {"Key 0", "Key 1", "Key 2", "Key 3"};

const char* const CIPHER_NAMES[] = {"tkip", "aes ccm", nullptr};
// Paired by position with CIPHER_NAMES. The value is the bit in the set, so "tkip" is 1 << 4, or
// 0x10, and "aes ccm" is 1 << 3, or 8; the starting value 0x10 below thus selects "tkip" alone.
const unsigned int CIPHER_VALUES[] = {4, 3};
const char* const EAP_NAMES[] = {"EAP-TLS", "passthrough", nullptr};
const unsigned int EAP_VALUES[] = {13, NO_VALUE};

WAVOR4_MAKER SEnum& choice(const char* caption, unsigned int field, const char* const* names)
{
    SEnum& slot = senum(caption);
    slot.id(nv::u32_id(field));
    slot.enumeration = &cenum(names);
    return slot;
}

// A static key: its algorithm, then its hex text after " 0x".
STuple& staticKey(const char* caption, unsigned int algorithmField, unsigned int keyField)
{
    SSecret& key = ssecret(nullptr);
    key.id(nv::string_id(keyField));
    key.textProperty = KEY_TEXT_PROPERTY;
    STuple& tuple = stuple(caption);
    // The algorithm has to be added first, since the separator stands between the two parts and
    // its "0x" must come right before the key.
    tuple.add(choice(nullptr, algorithmField, KEY_ALGORITHMS));
    tuple.add(key);
    tuple.separator = " 0x";
    tuple.tupleFlags[0] = 1;
    tuple.tupleFlags[1] = 1;
    tuple.tupleFlags[2] = 0;
    // Conditions are tied to slots by text alone, so this must match the name in the first row of
    // CONDITIONS.
    tuple.condition = "static";
    return tuple;
}

} // namespace

CMap& buildSecurityProfiles()
{
    // The starting values work together: mode 3 is "dynamic keys" and authentication 3 is both PSK
    // types, so a new profile shows the two pre-shared key fields and hides the EAP and static key
    // fields. A name has at least one character, and a pre-shared key has 8 to 64.
    static constexpr SlotRow GENERAL[] = {
        tabRow("General"),
        textRow("Name", 2).bounded(1, 0xFFFFFFFFu).wide(75),
        namesRow(Made::Choice, "Mode", 3, SECURITY_MODES).startingAt(3).wide(80),
        namesRow(Made::SingleSet, "Authentication Types", 0x14, AUTHENTICATION_TYPES)
            .startingAt(3)
            .wide(80)
            .when("dyn"),
        namesRow(Made::SingleSet, "Unicast Ciphers", 6, CIPHER_NAMES)
            .valued(CIPHER_VALUES)
            .startingAt(0x10)
            .wide(80)
            .when("dyn"),
        namesRow(Made::SingleSet, "Group Ciphers", 5, CIPHER_NAMES)
            .valued(CIPHER_VALUES)
            .startingAt(0x10)
            .wide(80)
            .when("dyn"),
        separatorRow(),
        slotRow(Made::Secret, "WPA Pre-Shared Key", 4).bounded(8, 64).wide(100).when("wpa"),
        slotRow(Made::Secret, "WPA2 Pre-Shared Key", 0x15).bounded(8, 64).wide(100).when("wpa2"),
        separatorRow(),
        textRow("Supplicant Identity", 0x1E).when("eap"),
        separatorRow(),
        slotRow(Made::Interval, "Group Key Update", 0x13).bounded(30, 3600).startingAt(300).when("dyn"),
        separatorRow(),
        namesRow(Made::Choice, "Management Protection", 0x20, MANAGEMENT_PROTECTION),
        slotRow(Made::Secret, "Management Protection Key", 0x21).when("mgmtprot"),
        tabRow("RADIUS"),
        flagRow("MAC Authentication", 0x12),
        flagRow("MAC Accounting", 0x19),
        flagRow("EAP Accounting", 0x1A),
        slotRow(Made::Interval, "Interim Update", 0x1B),
        namesRow(Made::Choice, "MAC Format", 0x1C, MAC_FORMATS),
        namesRow(Made::Choice, "MAC Mode", 0x1D, MAC_MODES),
        separatorRow(),
        // Value 0 of the caching time is named; every other is a time.
        slotRow(Made::Interval, "MAC Caching Time", 0x1F).naming(MAC_CACHING_NAMES),
    };
    // Each row gives a condition's name, the slot it watches and the test, and in the last two
    // places a second slot and test. With mode 3 and authentication types 5, bits 0 and 2 are set,
    // so "wpa" and "eap" hold and "wpa2" does not; with mode 1 only "static" holds among the first
    // five.
    static constexpr ConditionRow CONDITIONS[] = {
        {"static", nullptr, "Mode", isOneOrTwo, nullptr, 0, 0, false, nullptr, nullptr, nullptr},
        {"dyn", nullptr, "Mode", isThree, nullptr, 0, 0, false, nullptr, nullptr, nullptr},
        {"wpa", nullptr, "Mode", isThree, nullptr, 0, 0, false, nullptr, "Authentication Types", hasBit0},
        {"wpa2", nullptr, "Mode", isThree, nullptr, 0, 0, false, nullptr, "Authentication Types", hasBit1},
        {"eap", nullptr, "Mode", isThree, nullptr, 0, 0, false, nullptr, "Authentication Types", firstByteMasks0C},
        {"mgmtprot", nullptr, "Management Protection", isBelowTwo, nullptr, 0, 0, false, nullptr, nullptr, nullptr},
    };

    CMap& map = cmap("Security Profiles");
    map.path(PROFILES_PATH);
    addRows(map, GENERAL);

    // The EAP methods: each element a choice of its own names.
    SEnum& method = senum(nullptr);
    // This slot has no field of its own: it describes one element of the array that "EAP Methods"
    // binds below.
    method.enumeration = &namedValues(EAP_NAMES, EAP_VALUES);
    method.defaultValue = NO_VALUE;
    SMultiNumber& methods = smultiNumber("EAP Methods");
    methods.id(nv::u32_array_id(0x16));
    methods.element = &method;
    methods.multiProperty = 1;
    methods.condition = "eap";
    SEnum& tlsMode = choice("TLS Mode", 0x17, TLS_MODES);
    // Place 2 in TLS_MODES is "no certificates", in keeping with the certificate's own default of
    // "none".
    tlsMode.defaultValue = 2;
    tlsMode.condition = "eap";
    SEnum& certificate = senum("TLS Certificate");
    certificate.id(nv::u32_id(0x18));
    // The names come from the host's certificates, with "none" added for NO_VALUE so that the
    // default has a name to show.
    certificate.enumeration = &cenum(defenum(certPath(), NO_VALUE, "none"));
    certificate.defaultValue = NO_VALUE;
    certificate.condition = "eap";
    // The last slot opens the "Static Keys" tab, so the keys have to be added after this call to
    // land in it.
    addAll(map, {stab("EAP"), methods, tlsMode, certificate, stab("Static Keys")});

    // Algorithms take fields 7 to 0xA and keys 0xB to 0xE: "Key 0" uses 7 and 0xB, "Key 3" uses
    // 0xA and 0xE. The next number, 0xF, is the transmit key, so a fifth key would not fit this
    // pattern.
    for (unsigned int n = 0; n < 4; ++n)
        map.add(staticKey(KEY_CAPTIONS[n], 7 + n, 0xB + n));
    SEnum& transmitKey = choice("Transmit Key", 0xF, TRANSMIT_KEYS);
    transmitKey.condition = "static";
    addAll(map, {transmitKey, sseparator(nullptr), staticKey("St. Private Key", 0x10, 0x11)});

    // The conditions name their slots by caption, and by now every slot they watch is in the map.
    addConditions(map, CONDITIONS);
    map.name("Security Profile", "Name", "profile");
    return map;
}

PLUGIN_END
