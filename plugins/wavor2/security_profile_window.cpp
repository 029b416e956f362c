// The object window of a security profile: the general tab with the
// mode's and the authentication types' condition groups, the EAP tab and
// the static keys. Keys are masked entry fields.
#include "plugins/host_older/older_object_window.h"
#include "plugins/wavor2/security_profile.h"
#include "plugins/wavor2/window_conditions.h"
#include "plugins/wavor2/wireless_service.h"

WAVOR2_BEGIN

namespace {

const MapEntry MODES[] = {
    {0, "none"}, {1, "static keys optional"}, {2, "static keys required"}, {3, "dynamic keys"}, {0, nullptr},
};
const MapEntry AUTHENTICATION_TYPES[] = {
    {0, "WPA PSK"}, {1, "WPA2 PSK"}, {2, "WPA EAP"}, {3, "WPA2 EAP"}, {0, nullptr},
};
// The codes are bit positions in the cipher sets, so "tkip" corresponds to the value 16 that a new
// profile starts with.
const MapEntry CIPHERS[] = {{4, "tkip"}, {3, "aes ccm"}, {0, nullptr}};
const MapEntry EAP_METHODS[] = {{13, "EPA-TLS"}, {0xFFFFFFFFu, "passthrough"}, {0, nullptr}};
const MapEntry TLS_MODES[] = {
    {0, "verify certificate"},
    {1, "dont verify certificate"},
    {2, "no certificates"},
    {0, nullptr},
};
const MapEntry KEY_ALGORITHMS[] = {
    {0, "none"}, {1, "40bit wep"}, {2, "104 bit wep"}, {3, "aes-ccm"}, {0, nullptr},
};
const MapEntry TRANSMIT_KEYS[] = {{0, "key 0"}, {1, "key 1"}, {2, "key 2"}, {3, "key 3"}, {0, nullptr}};

const unsigned int SET_VIEW_FLAG = 2;
// WPA takes a passphrase of 8 to 63 characters or a key of 64 hex digits; the bounds cover both.
const unsigned int PRE_SHARED_MIN = 8, PRE_SHARED_MAX = 64;
// The constructor's default of 300 lies inside these limits and has to stay there.
const unsigned int KEY_UPDATE_MIN = 30, KEY_UPDATE_MAX = 3600;
const unsigned int MAX_EAP_METHODS = 30;
const unsigned int KEY_WIDTH = 12;
// Must equal the constructor's start value of tlsCertificate, or a new profile would not show
// "none".
const unsigned int NO_CERTIFICATE = 0xFFFFFFFFu;

// Group n (1 to 5) of profileGroupsShown.
bool group(unsigned int shown, unsigned int n) { return (shown >> (n - 1)) & 1u; }

// A condition receives the address of its view's value; for a set that is the first word, the
// chosen bits.
unsigned int u32(const void* value) { return *static_cast<const unsigned int*>(value); }

// Over the mode: G1 with static keys, G2 to G5 with dynamic keys.
bool modeG1(const void* mode) { return group(profileGroupsShown(u32(mode), 0), 1); }
// Tests group 2 only, with no authentication types given, and stands for the mode's part of groups
// 2 to 5.
bool modeDynamic(const void* mode) { return group(profileGroupsShown(u32(mode), 0), 2); }
// Over the authentication types (the mode's conditions are bound too).
bool typesG3(const void* types) { return group(profileGroupsShown(3, u32(types)), 3); }
// A condition sees only the value of its own view, so the types' tests assume mode 3, dynamic
// keys. By themselves they would answer yes in other modes too.
bool typesG4(const void* types) { return group(profileGroupsShown(3, u32(types)), 4); }
bool typesG5(const void* types) { return group(profileGroupsShown(3, u32(types)), 5); }

IView* keyView(unsigned int* algorithm, string* key)
{
    // One row made of the algorithm's list and the key's entry field, joined by the text " 0x".
    return compactDoubleView(enumView(algorithm, createEnum(KEY_ALGORITHMS)), " 0x",
                             textView(key, stringConvertor(0, 0xFFFFFFFFu), KEY_WIDTH, true));
}

} // namespace

IBase* SecurityProfile::createWindow(IBase* parent)
{
    // The name is set before the views are made, so the form opens with it filled in. An existing
    // profile keeps its name.
    if (getID() == 0xFFFFFFFFu) {
        WirelessService* service = currentWirelessService();
        IObjectMap* profiles = service ? service->securityProfiles() : nullptr;
        if (profiles) {
            // Refreshed first, so that the names already taken are known when an unused one is
            // picked.
            profiles->refresh();
            name = profiles->unusedName("profile");
        }
    }
    IObjectWindow* w = createObjectWindow(parent, this, true);
    if (!w)
        return nullptr;
    // Slot 0 stays NO_GROUP so that g[n] is group n, numbered as in the condition functions.
    unsigned int g[6] = {NO_GROUP};
    for (unsigned int i = 1; i <= 5; ++i)
        g[i] = w->addConditionGroup();

    w->addTab("General");
    w->addView("Name", stringView(&name, 0, 0xFFFFFFFFu), NO_GROUP);
    IView* modeView = enumView(&mode, createEnum(MODES));
    w->addView("Mode", modeView, NO_GROUP);
    // The view must exist first, since the condition is bound to its value.
    w->addCondition(g[1], modeView, modeG1);
    // Groups 3 to 5 get the mode's condition here and one over the authentication types below,
    // because the latter ignores the actual mode.
    for (unsigned int i = 2; i <= 5; ++i)
        w->addCondition(g[i], modeView, modeDynamic);
    // Gets the address of the first word, but the set takes up both words of the array, which
    // therefore have to stay adjacent.
    IView* types = setView(&authenticationTypes[0], createEnum(AUTHENTICATION_TYPES), nullptr, SET_VIEW_FLAG);
    w->addView("Authentication Types", types, g[2]);
    w->addCondition(g[3], types, typesG3);
    w->addCondition(g[4], types, typesG4);
    w->addCondition(g[5], types, typesG5);
    w->addView("Unicast Ciphers", setView(&unicastCiphers[0], createEnum(CIPHERS), nullptr, SET_VIEW_FLAG), g[2]);
    w->addView("Group Ciphers", setView(&groupCiphers[0], createEnum(CIPHERS), nullptr, SET_VIEW_FLAG), g[2]);
    w->addBreak();
    // The two keys have separate groups, so each depends on its own test of the chosen types.
    w->addView("WPA Pre-Shared Key", maskedStringView(&wpaKey, PRE_SHARED_MIN, PRE_SHARED_MAX), g[3]);
    w->addView("WPA2 Pre-Shared Key", maskedStringView(&wpa2Key, PRE_SHARED_MIN, PRE_SHARED_MAX), g[4]);
    w->addBreak();
    w->addView("Group Key Update", intervalView(&groupKeyUpdate, KEY_UPDATE_MIN, KEY_UPDATE_MAX), g[2]);
    w->addBreak();
    // In no group, so it does not depend on the mode.
    w->addView("RADIUS MAC Authentication", booleanView(&radiusMacAuthentication), NO_GROUP);

    w->addTab("EAP");
    // The lower bound of 0 allows an empty list.
    w->addView("EAP Methods", multiEnumView(&eapMethods, createEnum(EAP_METHODS), 0, MAX_EAP_METHODS), g[5]);
    w->addView("TLS Mode", enumView(&tlsMode, createEnum(TLS_MODES)), g[5]);
    // The device's certificates, with "none" added for the value that means no certificate.
    w->addView("TLS Certificate",
               enumView(&tlsCertificate, createDefaultEnum(createCertificateEnum(), NO_CERTIFICATE, "none")), g[5]);

    w->addTab("Static Keys");
    const char* const keyCaptions[] = {"Key 0", "Key 1", "Key 2", "Key 3"};
    // Caption, algorithm and key share the index, and the transmit key's codes 0 to 3 use the same
    // numbering.
    for (unsigned int i = 0; i < 4; ++i)
        w->addView(keyCaptions[i], keyView(&keyAlgorithm[i], &key[i]), g[1]);
    w->addView("Transmit Key", enumView(&transmitKey, createEnum(TRANSMIT_KEYS)), g[1]);
    w->addBreak();
    // Has an algorithm of its own and uses the same kind of row and the same group as the four
    // numbered keys.
    w->addView("St. Private Key", keyView(&privateKeyAlgorithm, &privateKey), g[1]);
    // Comes after all the tabs, rows and conditions have been added.
    w->finish();
    return w;
}

WAVOR2_END
