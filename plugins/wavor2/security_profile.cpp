/*
 * Gives a new security profile its starting values, names it for window titles and maps its
 * members to the device's field ids. Unlike the read-only tables, its fields are added as ordinary
 * editable ones. The packer is built once and shared by all profiles.
 */
#include "plugins/wavor2/security_profile.h"

#include "plugins/wavor2/module.h"

WAVOR2_BEGIN

namespace {
ModuleRef<IPacker> profilePacker;
} // namespace

// The defaults match the window's lists: mode 3 is "dynamic keys", TLS mode 2 is "no certificates"
// and the certificate 0xFFFFFFFF is "none".
SecurityProfile::SecurityProfile()
    : mode(3), tlsMode(2), tlsCertificate(0xFFFFFFFFu), groupKeyUpdate(300), transmitKey(0), privateKeyAlgorithm(0),
      radiusMacAuthentication(0)
{
    // A set is held as two words, the chosen bits and their complement. 3 has bits 0 and 1, WPA
    // PSK and WPA2 PSK, and 0xFFFFFFFC is the inverse of 3.
    authenticationTypes[0] = 3;
    authenticationTypes[1] = 0xFFFFFFFCu;
    // 16 is 1 << 4, and code 4 is "tkip" in the window's cipher list; 0xFFFFFFEF is its
    // complement.
    unicastCiphers[0] = groupCiphers[0] = 16;
    unicastCiphers[1] = groupCiphers[1] = 0xFFFFFFEFu;
    // The code of "passthrough" in the window's method list.
    eapMethods.push_back(0xFFFFFFFFu);
    for (unsigned int& a : keyAlgorithm)
        a = 0;
}

IObject* createSecurityProfile(const nv::message&) { return new SecurityProfile; }

string SecurityProfile::getName()
{
    // An id of all ones marks a profile that the device has not stored yet.
    if (getID() == 0xFFFFFFFFu)
        return string("New Securty Profile");
    string text("Security Profile <");
    text += name;
    text += ">";
    return text;
}

IPacker* SecurityProfile::getPacker()
{
    if (profilePacker.get())
        return profilePacker.get();
    IPacker* p = createPacker();
    profilePacker.set(p);
    auto add = [&](IFieldPacker* f) { p->addField(f, ROLE_ORDINARY); };
    auto number = [&](unsigned int* place, unsigned int id) {
        add(fldNumber(memberOf(this, place, mbr_type_generic(4)), id));
    };
    auto text = [&](string* place, unsigned int id) { add(fldString(memberOf(this, place, mbr_type_string()), id)); };
    auto pair = [&](unsigned int* place, unsigned int id) {
        add(fldNumberPair(memberOf(this, place, mbr_type_NumberPair()), id, 0xFFFFFFFFu));
    };
    text(&name, 2);
    number(&mode, 3);
    pair(authenticationTypes, 20);
    pair(unicastCiphers, 6);
    pair(groupCiphers, 5);
    text(&wpaKey, 4);
    text(&wpa2Key, 21);
    add(fldArray(memberOf(this, &eapMethods, mbr_type_Array()), 22));
    number(&tlsMode, 23);
    number(&tlsCertificate, 24);
    number(&groupKeyUpdate, 19);
    // The four algorithms take ids 7 to 10, and the four keys below take 11 to 14.
    for (unsigned int k = 0; k < 4; ++k)
        number(&keyAlgorithm[k], 7 + k);
    for (unsigned int k = 0; k < 4; ++k)
        text(&key[k], 11 + k);
    number(&transmitKey, 15);
    number(&privateKeyAlgorithm, 16);
    text(&privateKey, 17);
    add(fldBool(memberOf(this, &radiusMacAuthentication, mbr_type_generic(1)), 18));
    return p;
}

WAVOR2_END
