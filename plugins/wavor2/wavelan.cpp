/*
 * Registers the Wavelan interface type with the host and maps its settings and status to numbered
 * record fields. The service's start loads the icon and names createWavelanInterface as the
 * factory for type 13. Each of the two classes builds its packer on the first request and then
 * shares it among its objects, which works because fields are kept as member offsets, not as
 * addresses in the first object.
 */
#include "plugins/wavor2/wavelan.h"

#include "plugins/wavor2/module.h"

WAVOR2_BEGIN

namespace {

ModuleRef<IIcon> wavelanIcon;
ModuleRef<IPacker> interfacePacker;
ModuleRef<IPacker> statusPacker;

} // namespace

void WavelanService::start()
{
    wavelanIcon.set(loadIcon(moduleHandle(), 306));
    registerInterfaceType(13, "Wavelan", createWavelanInterface, false);
}

// Strings and byte vectors start empty by themselves; the numbers need explicit zeros.
WavelanInterface::WavelanInterface() : arp(0), frequency(0), dataRate(0), mode(0), transmitKey(0), encrypt(0) {}

IObject* createWavelanInterface(const nv::message&)
{
    WavelanInterface* object = new WavelanInterface;
    // The type text is set here and not in the constructor, so an object made any other way has to
    // be given it separately.
    object->typeText = "Wavelan";
    return object;
}

IPacker* WavelanInterface::getPacker()
{
    // A finished packer is returned as it is; adding the fields again would list each of them
    // twice.
    if (interfacePacker.get())
        return interfacePacker.get();
    IPacker* p = createPacker();
    interfacePacker.set(p);
    addInterfaceFields(p);
    auto number = [&](unsigned int* place, unsigned int id) {
        p->addField(fldNumber(memberOf(this, place, mbr_type_generic(4)), id), ROLE_ORDINARY);
    };
    auto text = [&](string* place, unsigned int id) {
        p->addField(fldString(memberOf(this, place, mbr_type_string()), id), ROLE_ORDINARY);
    };
    // The MAC address is read only here, in line with its read-only row in the window.
    p->addReadOnlyField(fldRaw(memberOf(this, &macAddress, mbr_type_Raw()), 1001), ROLE_ORDINARY);
    number(&arp, 1002);
    number(&frequency, 2000);
    number(&dataRate, 2001);
    number(&mode, 2004);
    text(&ssid, 2005);
    text(&clientName, 2006);
    // The four keys take consecutive ids: key[0] has 2008 and key[3] has 2011, just below the
    // transmit key's 2012.
    for (unsigned int k = 0; k < 4; ++k)
        text(&key[k], 2008 + k);
    number(&transmitKey, 2012);
    p->addField(fldBool(memberOf(this, &encrypt, mbr_type_generic(1)), 2013), ROLE_ORDINARY);
    return p;
}

IIcon* WavelanInterface::getIcon() { return wavelanIcon.get(); }

WavelanStatus::WavelanStatus() : frequency(0), dataRate(0), signalQuality(0), signalStrength(0), noiseLevel(0) {}

IPacker* WavelanStatus::getPacker()
{
    if (statusPacker.get())
        return statusPacker.get();
    IPacker* p = createPacker();
    statusPacker.set(p);
    // Unlike the settings above, each status value is added as a read-only field.
    auto number = [&](unsigned int* place, unsigned int id) {
        p->addReadOnlyField(fldRstNumber(memberOf(this, place, mbr_type_generic(4)), id), ROLE_ORDINARY);
    };
    number(&frequency, 2031);
    number(&dataRate, 2032);
    p->addReadOnlyField(fldRstString(memberOf(this, &ssid, mbr_type_string()), 2033), ROLE_ORDINARY);
    p->addReadOnlyField(fldRstRaw(memberOf(this, &bssid, mbr_type_Raw()), 2030), ROLE_ORDINARY);
    number(&signalQuality, 2040);
    number(&signalStrength, 2041);
    number(&noiseLevel, 2042);
    return p;
}

WAVOR2_END
