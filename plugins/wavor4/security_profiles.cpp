// The security profiles of the "Wireless Tables" service at 88, 14: one
// object a named set of encryption and authentication settings that
// interfaces and connect rules choose by name. The key and EAP fields show
// only for the mode and authentication types that use them.
#include "plugins/wavor4/slot_runs.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

namespace {

const unsigned int PROFILES_PATH[] = {88, 14, HOST_PATH_END};
const unsigned int NO_FIELD = 0xFFFFFFFFu;
const unsigned int NO_VALUE = 0xFFFFFFFFu;
const unsigned int KEY_TEXT_PROPERTY = 10;

const char* const SECURITY_MODES[] = {"none", "static keys optional", "static keys required", "dynamic keys", nullptr};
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

bool isOneOrTwo(const void* value) { return *static_cast<const unsigned int*>(value) - 1 < 2; }
bool isThree(const void* value) { return *static_cast<const unsigned int*>(value) == 3; }
bool isBelowTwo(const void* value) { return *static_cast<const unsigned int*>(value) < 2; }
bool bit0(const void* value) { return (*static_cast<const unsigned int*>(value) & 1u) != 0; }
bool bit1(const void* value) { return (*static_cast<const unsigned int*>(value) & 2u) != 0; }
bool byteMask0C(const void* value) { return (*static_cast<const unsigned char*>(value) & 0x0C) != 0; }

CEnum& names(const char* const* list) { return cenum(list); }

CEnum& nameMap(const unsigned int* values, const char* const* texts, unsigned int count)
{
    static const char* const NO_NAMES[] = {nullptr};
    CEnum& map = cenum(NO_NAMES);
    for (unsigned int i = 0; i < count; ++i)
        map.add(values[i], texts[i]);
    return map;
}

template <class S> S& shownFor(S& slot, const char* condition)
{
    slot.condition = condition;
    return slot;
}

template <class S> S& wide(S& slot, int width)
{
    slot.width = width;
    return slot;
}

WAVOR4_MAKER SEnum& choice(const char* caption, unsigned int field, CEnum& names)
{
    SEnum& slot = senum(caption);
    slot.id(nv::u32_id(field));
    slot.enumeration = &names;
    return slot;
}

WAVOR4_MAKER SSet& setOf(const char* caption, unsigned int field, CEnum& names, unsigned int defaultSet)
{
    SSet& slot = sset(caption);
    slot.id(nv::u32_id(field), NO_FIELD);
    slot.enumeration = &names;
    slot.defaultSet = defaultSet;
    return slot;
}

WAVOR4_MAKER SSecret& secret(const char* caption, unsigned int field)
{
    SSecret& slot = ssecret(caption);
    slot.id(nv::string_id(field));
    return slot;
}

WAVOR4_MAKER SSecret& preSharedKey(const char* caption, unsigned int field, const char* condition)
{
    SSecret& slot = secret(caption, field);
    slot.minLength = 8;
    slot.maxLength = 64;
    slot.width = 100;
    slot.condition = condition;
    return slot;
}

WAVOR4_MAKER SInterval& interval(const char* caption, unsigned int field)
{
    SInterval& slot = sinterval(caption);
    slot.id(nv::u32_id(field));
    return slot;
}

WAVOR4_MAKER SBool& check(const char* caption, unsigned int field)
{
    SBool& slot = sbool(caption);
    slot.id(nv::bool_id(field));
    return slot;
}

// A static key: its algorithm, then its hex text after " 0x".
STuple& staticKey(const char* caption, unsigned int algorithmField, unsigned int keyField)
{
    SSecret& key = secret(nullptr, keyField);
    key.textProperty = KEY_TEXT_PROPERTY;
    STuple& tuple = stuple(caption);
    addAll(tuple, {choice(nullptr, algorithmField, names(KEY_ALGORITHMS)), key});
    tuple.separator = " 0x";
    tuple.tupleFlags[0] = 1;
    tuple.tupleFlags[1] = 1;
    tuple.tupleFlags[2] = 0;
    tuple.condition = "static";
    return tuple;
}

} // namespace

CMap& buildSecurityProfiles()
{
    static const unsigned int CIPHER_VALUES[] = {4, 3};
    static const char* const CIPHER_NAMES[] = {"tkip", "aes ccm"};
    static const unsigned int EAP_VALUES[] = {13, NO_VALUE};
    static const char* const EAP_NAMES[] = {"EAP-TLS", "passthrough"};

    CMap& map = cmap("Security Profiles");
    map.path(PROFILES_PATH);

    SString& name = sstring("Name");
    name.id(nv::string_id(2));
    name.minLength = 1;
    name.width = 75;
    SEnum& mode = choice("Mode", 3, names(SECURITY_MODES));
    mode.defaultValue = 3;
    mode.width = 80;
    SString& identity = sstring("Supplicant Identity");
    identity.id(nv::string_id(0x1E));
    identity.condition = "eap";
    SInterval& groupKeyUpdate = interval("Group Key Update", 0x13);
    groupKeyUpdate.minimum = 30;
    groupKeyUpdate.maximum = 3600;
    groupKeyUpdate.defaultValue = 300;
    groupKeyUpdate.defaultNumber = 300;
    groupKeyUpdate.hasDefault = true;
    groupKeyUpdate.condition = "dyn";

    addAll(map, {stab("General"),
                 name,
                 mode,
                 shownFor(wide(setOf("Authentication Types", 0x14, names(AUTHENTICATION_TYPES), 3), 80), "dyn"),
                 shownFor(wide(setOf("Unicast Ciphers", 6, nameMap(CIPHER_VALUES, CIPHER_NAMES, 2), 0x10), 80), "dyn"),
                 shownFor(wide(setOf("Group Ciphers", 5, nameMap(CIPHER_VALUES, CIPHER_NAMES, 2), 0x10), 80), "dyn"),
                 sseparator(nullptr),
                 preSharedKey("WPA Pre-Shared Key", 4, "wpa"),
                 preSharedKey("WPA2 Pre-Shared Key", 0x15, "wpa2"),
                 sseparator(nullptr),
                 identity,
                 sseparator(nullptr),
                 groupKeyUpdate,
                 sseparator(nullptr),
                 choice("Management Protection", 0x20, names(MANAGEMENT_PROTECTION)),
                 shownFor(secret("Management Protection Key", 0x21), "mgmtprot"),
                 stab("RADIUS"),
                 check("MAC Authentication", 0x12),
                 check("MAC Accounting", 0x19),
                 check("EAP Accounting", 0x1A),
                 interval("Interim Update", 0x1B),
                 choice("MAC Format", 0x1C, names(MAC_FORMATS)),
                 choice("MAC Mode", 0x1D, names(MAC_MODES)),
                 sseparator(nullptr)});
    // Value 0 of the caching time is named; every other is a time.
    SInterval& macCaching = interval("MAC Caching Time", 0x1F);
    macCaching.enumeration = &names(MAC_CACHING_NAMES);
    map.add(macCaching);

    SEnum& method = senum(nullptr);
    method.enumeration = &nameMap(EAP_VALUES, EAP_NAMES, 2);
    method.defaultValue = NO_VALUE;
    SMultiNumber& methods = smultiNumber("EAP Methods");
    methods.id(nv::u32_array_id(0x16));
    methods.element = &method;
    methods.multiProperty = 1;
    methods.condition = "eap";
    SEnum& tlsMode = choice("TLS Mode", 0x17, names(TLS_MODES));
    tlsMode.defaultValue = 2;
    tlsMode.condition = "eap";
    SEnum& certificate = choice("TLS Certificate", 0x18, cenum(defenum(certPath(), NO_VALUE, "none")));
    certificate.defaultValue = NO_VALUE;
    certificate.condition = "eap";
    addAll(map, {stab("EAP"), methods, tlsMode, certificate});

    map.add(stab("Static Keys"));
    for (unsigned int n = 0; n < 4; ++n)
        map.add(staticKey(KEY_CAPTIONS[n], 7 + n, 0xB + n));
    addAll(map, {shownFor(choice("Transmit Key", 0xF, names(TRANSMIT_KEYS)), "static"), sseparator(nullptr),
                 staticKey("St. Private Key", 0x10, 0x11)});

    addAll(map, {scond("static").on("Mode", isOneOrTwo), scond("dyn").on("Mode", isThree),
                 scond("wpa").on("Mode", isThree).on("Authentication Types", bit0),
                 scond("wpa2").on("Mode", isThree).on("Authentication Types", bit1),
                 scond("eap").on("Mode", isThree).on("Authentication Types", byteMask0C),
                 scond("mgmtprot").on("Management Protection", isBelowTwo)});
    map.name("Security Profile", "Name", "profile");
    return map;
}

PLUGIN_END
