/*
 * Creates registration rows with every number at zero and describes to the host how a record's
 * fields map onto the members. The first getPacker call builds that map and stores it for the
 * module; later rows reuse it. The record handed to the factory is not read there, so the values
 * arrive through the packer.
 */
#include "plugins/wavor2/registration_entry.h"

#include <string.h>

#include "plugins/wavor2/module.h"
#include "plugins/wavor2/wireless_icons.h"

WAVOR2_BEGIN

namespace {
ModuleRef<IPacker> entryPacker;
} // namespace

RegistrationEntry::RegistrationEntry()
    : interface(0), accessPoint(0), wds(0), apTxLimit(0), clientTxLimit(0), uptime(0), lastActivity(0),
      signalStrength(0), signalToNoise(0), txSignalStrength(0), ackTimeout(0), furtherValue(0), furtherFlag(0),
      tandrel(0), framingMode(0), framingLimit(0), framingCurrentSize(0), lastIp(0)
{
    // These arrays are not in the initializer list; a new two-element counter must be added here,
    // or it starts with garbage.
    unsigned int* pairs[] = {rate, bytes, packets, frames, frameBytes, hwFrames, hwFrameBytes, ccq};
    for (unsigned int* pair : pairs)
        pair[0] = pair[1] = 0;
    memset(further, 0, sizeof further);
}

IObject* createRegistrationEntry(const nv::message&) { return new RegistrationEntry; }

IPacker* RegistrationEntry::getPacker()
{
    // One packer serves all entries, so nothing below may depend on the values of the row that
    // happens to build it.
    if (entryPacker.get())
        return entryPacker.get();
    IPacker* p = createPacker();
    entryPacker.set(p);
    // Each field added through this helper is read-only and has the ordinary role.
    auto add = [&](IFieldPacker* f) { p->addReadOnlyField(f, ROLE_ORDINARY); };
    auto number = [&](unsigned int* place, unsigned int id) {
        add(fldNumber(memberOf(this, place, mbr_type_generic(4)), id));
    };
    auto flag = [&](unsigned char* place, unsigned int id) {
        add(fldBool(memberOf(this, place, mbr_type_generic(1)), id));
    };
    // The ids follow the element order: first belongs to element 0, second to element 1.
    auto two = [&](unsigned int* pair, unsigned int first, unsigned int second) {
        number(&pair[0], first);
        number(&pair[1], second);
    };
    add(fldRaw(memberOf(this, &macAddress, mbr_type_Raw()), 1));
    number(&interface, 2);
    add(fldString(memberOf(this, &radioName, mbr_type_string()), 0x21));
    flag(&accessPoint, 0x6e);
    flag(&wds, 0x6f);
    number(&apTxLimit, 0x4b);
    number(&clientTxLimit, 0x4c);
    // From rate to hwFrameBytes the larger id goes to element 0: bytes[0] is read from 0x3d and
    // bytes[1] from 0x33. The window relies on this order when it prints the pairs.
    two(rate, 9, 8);
    two(bytes, 0x3d, 0x33);
    two(packets, 0x3c, 0x32);
    two(frames, 0x3e, 0x34);
    two(frameBytes, 0x3f, 0x35);
    two(hwFrames, 0x40, 0x36);
    two(hwFrameBytes, 0x41, 0x37);
    // The ids run downwards, so further[0] takes 0x12 and further[3] takes 0xf.
    const unsigned int furtherIds[4] = {0x12, 0x11, 0x10, 0xf};
    for (unsigned int k = 0; k < 4; ++k)
        number(&further[k], furtherIds[k]);
    number(&uptime, 0xa);
    number(&lastActivity, 0xc);
    number(&signalStrength, 7);
    number(&signalToNoise, 0x4e);
    number(&txSignalStrength, 0x28);
    number(&ackTimeout, 0xd);
    number(&furtherValue, 0xe);
    // Here the smaller id comes first, unlike the pairs above.
    two(ccq, 0x46, 0x47);
    add(fldArray(memberOf(this, &rateStrengths, mbr_type_Array()), 0x4a));
    flag(&furtherFlag, 0x70);
    flag(&tandrel, 0x1f);
    number(&framingMode, 0x2a);
    number(&framingLimit, 0x2b);
    number(&framingCurrentSize, 0x48);
    add(fldString(memberOf(this, &softwareVersion, mbr_type_string()), 0x22));
    number(&lastIp, 0x29);
    // Added directly and not through add, because it needs the comment role.
    p->addReadOnlyField(fldString(memberOf(this, &comment, mbr_type_string()), nv::STD_DESCR), ROLE_COMMENT);
    return p;
}

string RegistrationEntry::getName()
{
    string text("AP Client <");
    text += macAddress2string(macAddress);
    text += ">";
    return text;
}

IIcon* RegistrationEntry::getIcon() { return wirelessIcon(ICON_TOOL); }

WAVOR2_END
