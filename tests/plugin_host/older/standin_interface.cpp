// The older stand-in's interface object: the host's part of Interface and
// its generic fields.
#include "plugins/host_older/older_interface.h"

// Supplies the default behaviour of an Interface and describes its members to a packer. getPacker
// builds one packer on first use and returns it for later calls, with addInterfaceFields tying
// field numbers to member offsets.
WAVOR2_BEGIN

Interface::Interface() : refcnt(0), id(0xFFFFFFFFu), owner(nullptr), typeNumber(0), mtu(0), enabled(1)
{
    flagBytes[0] = flagBytes[1] = flagBytes[2] = 0;
}

Interface::~Interface()
{
    // The reference on owner is given back here, so code that sets owner must have acquired it.
    if (owner)
        owner->release();
}

void* Interface::cast(unsigned int id) { return castObject(this, id); }
IBase* Interface::createWindow(IBase*) { return nullptr; }
IBase* Interface::secondWindow() { return nullptr; }
unsigned int Interface::getType() { return typeNumber; }
unsigned int Interface::getSubtype() { return 0; }
bool Interface::canClone() { return false; }
bool Interface::canRemove() { return canClone(); }

IPacker* Interface::getPacker()
{
    static IPacker* packer = nullptr;
    if (!packer) {
        packer = createPacker();
        // This reference is never released, which keeps the shared packer alive between calls.
        packer->acquire();
        addInterfaceFields(packer);
    }
    return packer;
}

string Interface::toString() { return name; }
string Interface::getName() { return name; }
void Interface::getFlags(vector<IFlag*>&) {}
IIcon* Interface::getIcon() { return nullptr; }
Color Interface::getColor() { return Color{0}; }
unsigned int Interface::getParentId() { return 0xFFFFFFFFu; }

void addInterfaceFields(IPacker* packer)
{
    if (!packer)
        return;
    Interface* i = nullptr;
    // Offsets only: the object is never touched.
    alignas(Interface) static char layout[sizeof(Interface)];
    // The buffer has the size and alignment of an Interface, so member addresses taken through it
    // give the offsets memberOf needs without constructing one.
    i = reinterpret_cast<Interface*>(layout);
    packer->addField(fldString(memberOf(i, &i->name, mbr_type_string()), 1), ROLE_ORDINARY);
    packer->addReadOnlyField(fldNumber(memberOf(i, &i->typeNumber, mbr_type_generic(4)), 2), ROLE_ORDINARY);
    packer->addField(fldNumber(memberOf(i, &i->mtu, mbr_type_generic(4)), 3), ROLE_ORDINARY);
    // The three flag bytes take field numbers 4, 5 and 6, one byte each.
    for (unsigned int k = 0; k < 3; ++k)
        packer->addField(fldNumber(memberOf(i, &i->flagBytes[k], mbr_type_generic(1)), 4 + k), ROLE_ORDINARY);
    // The member holds enabled while the field is STD_DISABLED, hence the inverting field type.
    packer->addField(fldInvBool(memberOf(i, &i->enabled, mbr_type_generic(1)), nv::STD_DISABLED), ROLE_DISABLED);
    packer->addField(fldString(memberOf(i, &i->comment, mbr_type_string()), nv::STD_DESCR), ROLE_COMMENT);
}

WAVOR2_END
