/*
 * Implements the WDS link object: its starting values, its field list, its row flags and its icon.
 * The constructor supplies the values a new link has before a record or the form changes them. The
 * packer is built once from the first object asked and serves later links through member offsets.
 */
#include "plugins/wavor2/wds_interface.h"

#include "plugins/wavor2/module.h"
#include "plugins/wavor2/row_flags.h"
#include "plugins/wavor2/wireless_icons.h"

WAVOR2_BEGIN

namespace {
ModuleRef<IPacker> wdsPacker;
} // namespace

// The remote address starts as six zero bytes, not as an empty vector, so it has full MAC length
// from the start.
WdsInterface::WdsInterface() : arp(1), masterInterface(0), wdsAddress(6, 0), active(0)
{
    typeNumber = 36;
    typeText = "WDS";
    mtu = 1500;
    flagBytes[0] = 1;
}

IObject* createWdsInterface(const nv::message&) { return new WdsInterface; }

IPacker* WdsInterface::getPacker()
{
    if (wdsPacker.get())
        return wdsPacker.get();
    IPacker* p = createPacker();
    wdsPacker.set(p);
    addInterfaceFields(p);
    p->addReadOnlyField(fldRaw(memberOf(this, &macAddress, mbr_type_Raw()), 1001), ROLE_ORDINARY);
    p->addField(fldNumber(memberOf(this, &arp, mbr_type_generic(4)), 1002), ROLE_ORDINARY);
    p->addField(fldNumber(memberOf(this, &masterInterface, mbr_type_generic(4)), 2002), ROLE_ORDINARY);
    p->addField(fldRaw(memberOf(this, &wdsAddress, mbr_type_Raw()), 2001), ROLE_ORDINARY);
    p->addReadOnlyField(fldBool(memberOf(this, &active, mbr_type_generic(1)), 2003), ROLE_ORDINARY);
    return p;
}

void WdsInterface::getFlags(vector<IFlag*>& flags)
{
    Interface::getFlags(flags);
    // The host's flags are already in the list, so this one comes after them; a null answer from
    // rowFlag is not pushed.
    if (IFlag* flag = rowFlag(active ? FLAG_ACTIVE : FLAG_BLANK))
        flags.push_back(flag);
}

IIcon* WdsInterface::getIcon() { return wirelessIcon(ICON_INTERFACE); }

WAVOR2_END
