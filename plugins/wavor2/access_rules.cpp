/*
 * Implements the access list rule and the connect list rule: the defaults of a new rule, the link
 * between its members and the numbered fields of a message, and its title and icon. A factory
 * makes a rule with defaults; its packer then describes which member belongs to which field. Each
 * class builds its packer once, on the first request, and keeps it in a module-level reference
 * shared by all rules of that class. Both titles come from one helper, which tells new rules from
 * existing ones by their ID.
 */
#include "plugins/wavor2/access_rules.h"

#include "plugins/wavor2/module.h"
#include "plugins/wavor2/wireless_icons.h"

WAVOR2_BEGIN

namespace {

ModuleRef<IPacker> accessPacker;
ModuleRef<IPacker> connectPacker;

// The title is expected to end with an opening angle bracket, since only the closing one is added
// here: "AP Access Rule <" becomes "AP Access Rule <address>".
string ruleName(IObject* rule, const char* fresh, const char* title, const byte_vector& address)
{
    // This ID marks a rule that the device does not have yet, so there is no address worth
    // showing.
    if (rule->getID() == 0xFFFFFFFFu)
        return string(fresh);
    string text(title);
    text += macAddress2string(address);
    text += ">";
    return text;
}

} // namespace

ApAccessRule::ApAccessRule()
    : macAddress(6, 0), interface(0), apTxLimit(0), clientTxLimit(0), authentication(1), forwarding(1),
      privateKeyAlgorithm(0), enabled(1)
{
}

IObject* createApAccessRule(const nv::message&) { return new ApAccessRule; }

// The packer is built from the first rule that asks and then reused for the others. Members must
// therefore go through memberOf, with this as the base, and nothing that depends on one rule's
// values may enter here.
IPacker* ApAccessRule::getPacker()
{
    if (accessPacker.get())
        return accessPacker.get();
    IPacker* p = createPacker();
    accessPacker.set(p);
    auto add = [&](IFieldPacker* f) { p->addField(f, ROLE_ORDINARY); };
    auto number = [&](unsigned int* place, unsigned int id) {
        add(fldNumber(memberOf(this, place, mbr_type_generic(4)), id));
    };
    auto flag = [&](unsigned char* place, unsigned int id) {
        add(fldBool(memberOf(this, place, mbr_type_generic(1)), id));
    };
    add(fldRaw(memberOf(this, &macAddress, mbr_type_Raw()), 1));
    number(&interface, 4);
    number(&apTxLimit, 8);
    number(&clientTxLimit, 9);
    flag(&authentication, 2);
    flag(&forwarding, 3);
    number(&privateKeyAlgorithm, 7);
    add(fldString(memberOf(this, &privateKey, mbr_type_string()), 5));
    // The member says enabled but the message says disabled, so the value is inverted on the way:
    // enabled 1 corresponds to a disabled field of false.
    p->addField(fldInvBool(memberOf(this, &enabled, mbr_type_generic(1)), nv::STD_DISABLED), ROLE_DISABLED);
    p->addField(fldString(memberOf(this, &comment, mbr_type_string()), nv::STD_DESCR), ROLE_COMMENT);
    return p;
}

string ApAccessRule::getName() { return ruleName(this, "New AP Access Rule", "AP Access Rule <", macAddress); }

IIcon* ApAccessRule::getIcon() { return wirelessIcon(ICON_TOOL); }

// The signal is a negative number kept in an unsigned member: -95 is stored as 0xFFFFFFA1, and the
// form shows it as a signed value again.
StationConnectRule::StationConnectRule()
    : macAddress(6, 0), interface(0), connect(1), minimumSignal(static_cast<unsigned int>(-95)), securityProfile(0),
      enabled(1)
{
}

IObject* createStationConnectRule(const nv::message&) { return new StationConnectRule; }

// Field numbers are not shared with the access rule: the address is field 3 here and 1 there, the
// interface 2 here and 4 there.
IPacker* StationConnectRule::getPacker()
{
    if (connectPacker.get())
        return connectPacker.get();
    IPacker* p = createPacker();
    connectPacker.set(p);
    auto add = [&](IFieldPacker* f) { p->addField(f, ROLE_ORDINARY); };
    auto number = [&](unsigned int* place, unsigned int id) {
        add(fldNumber(memberOf(this, place, mbr_type_generic(4)), id));
    };
    add(fldRaw(memberOf(this, &macAddress, mbr_type_Raw()), 3));
    number(&interface, 2);
    add(fldBool(memberOf(this, &connect, mbr_type_generic(1)), 1));
    add(fldString(memberOf(this, &ssid, mbr_type_string()), 4));
    add(fldString(memberOf(this, &areaPrefix, mbr_type_string()), 7));
    number(&minimumSignal, 5);
    number(&securityProfile, 6);
    p->addField(fldInvBool(memberOf(this, &enabled, mbr_type_generic(1)), nv::STD_DISABLED), ROLE_DISABLED);
    p->addField(fldString(memberOf(this, &comment, mbr_type_string()), nv::STD_DESCR), ROLE_COMMENT);
    return p;
}

string StationConnectRule::getName()
{
    return ruleName(this, "New Station Connect Rule", "Station Connect Rule <", macAddress);
}

IIcon* StationConnectRule::getIcon() { return wirelessIcon(ICON_TOOL); }

WAVOR2_END
