/*
 * Adds the Aironet card as an interface type and describes its settings and its status. Starting
 * the service loads the icon and registers the type with its factory; from then on the factory
 * turns a device record into an interface object and labels it from two strings in that record.
 * Separate packers link the settings and the status values to their field numbers. Each is built
 * on first use and shared by the objects of its class, while the icon is shared through a
 * module-level reference that start fills.
 */
#include "plugins/wavor2/aironet.h"

#include "plugins/wavor2/module.h"

WAVOR2_BEGIN

namespace {

ModuleRef<IIcon> aironetIcon;
ModuleRef<IPacker> interfacePacker;
ModuleRef<IPacker> statusPacker;

byte_vector zeroAddress() { return byte_vector(6, 0); }

} // namespace

void AironetService::start()
{
    // Loaded before the type is registered, so that interfaces made by the factory find their icon
    // in place.
    aironetIcon.set(loadIcon(moduleHandle(), 300));
    registerInterfaceType(5, "Aironet PC", createAironetInterface, false);
}

AironetInterface::AironetInterface()
    : arp(0), mode(0), dataRate(0), frequency(0), modulation(0), transmitPower(0), longRetryLimit(0),
      shortRetryLimit(0), fragmentationThreshold(0), receiveAntenna(0), transmitAntenna(0), beaconPeriod(0),
      rtsThreshold(0), joinNet(0), worldMode(0)
{
    // The addresses are an array of byte vectors, so they are filled here and not in the
    // initializer list. Each starts as six zero bytes, the length of a MAC address, instead of
    // empty.
    for (byte_vector& ap : accessPoint)
        ap = zeroAddress();
}

IObject* createAironetInterface(const nv::message& record)
{
    AironetInterface* object = new AironetInterface;
    // Two strings from the record are joined into the label: "A" and "B" give "Aironet (A B)". A
    // missing string counts as empty, and the space and brackets remain.
    string text("Aironet (");
    text += record.getString(nv::TYPE_STRING | 2100, string());
    text += " ";
    text += record.getString(nv::TYPE_STRING | 2101, string());
    text += ")";
    object->typeText = text;
    return object;
}

IPacker* AironetInterface::getPacker()
{
    if (interfacePacker.get())
        return interfacePacker.get();
    IPacker* p = createPacker();
    interfacePacker.set(p);
    // The fields common to interfaces go in first; the ones below are specific to this card.
    addInterfaceFields(p);
    auto number = [&](unsigned int* place, unsigned int id) {
        p->addField(fldNumber(memberOf(this, place, mbr_type_generic(4)), id), ROLE_ORDINARY);
    };
    auto text = [&](string* place, unsigned int id) {
        p->addField(fldString(memberOf(this, place, mbr_type_string()), id), ROLE_ORDINARY);
    };
    // Read-only, so the address is displayed but not offered as a setting like the fields that
    // follow.
    p->addReadOnlyField(fldRaw(memberOf(this, &macAddress, mbr_type_Raw()), 1001), ROLE_ORDINARY);
    number(&arp, 1002);
    text(&clientName, 2018);
    text(&ssid1, 2014);
    text(&ssid2, 2015);
    text(&ssid3, 2016);
    number(&mode, 2000);
    number(&dataRate, 2009);
    number(&frequency, 2008);
    number(&modulation, 2017);
    number(&transmitPower, 2003);
    number(&longRetryLimit, 2006);
    number(&shortRetryLimit, 2007);
    number(&fragmentationThreshold, 2002);
    number(&receiveAntenna, 2004);
    number(&transmitAntenna, 2005);
    // The four access point addresses have consecutive fields, 2010 to 2013, so the index gives
    // the number directly.
    for (unsigned int k = 0; k < 4; ++k)
        p->addField(fldRaw(memberOf(this, &accessPoint[k], mbr_type_Raw()), 2010 + k), ROLE_ORDINARY);
    number(&beaconPeriod, 2019);
    number(&rtsThreshold, 2001);
    number(&joinNet, 2020);
    p->addField(fldBool(memberOf(this, &worldMode, mbr_type_generic(1)), 2021), ROLE_ORDINARY);
    return p;
}

IIcon* AironetInterface::getIcon() { return aironetIcon.get(); }

AironetStatus::AironetStatus()
    : frequency(0), dataRate(0), synchronized(0), associated(0), signalQuality(0), signalStrength(0)
{
}

// All status fields are added as read-only, since they report what the card is doing and are not
// settings. The packer is separate from the interface's, with field numbers in the 2200s.
IPacker* AironetStatus::getPacker()
{
    if (statusPacker.get())
        return statusPacker.get();
    IPacker* p = createPacker();
    statusPacker.set(p);
    auto number = [&](unsigned int* place, unsigned int id) {
        p->addReadOnlyField(fldRstNumber(memberOf(this, place, mbr_type_generic(4)), id), ROLE_ORDINARY);
    };
    auto flag = [&](unsigned char* place, unsigned int id) {
        p->addReadOnlyField(fldRstBool(memberOf(this, place, mbr_type_generic(1)), id), ROLE_ORDINARY);
    };
    number(&frequency, 2202);
    number(&dataRate, 2208);
    p->addReadOnlyField(fldRstString(memberOf(this, &ssid, mbr_type_string()), 2206), ROLE_ORDINARY);
    p->addReadOnlyField(fldRstString(memberOf(this, &accessPointName, mbr_type_string()), 2207), ROLE_ORDINARY);
    p->addReadOnlyField(fldRstRaw(memberOf(this, &accessPoint, mbr_type_Raw()), 2205), ROLE_ORDINARY);
    flag(&synchronized, 2203);
    flag(&associated, 2204);
    number(&signalQuality, 2201);
    number(&signalStrength, 2209);
    return p;
}

WAVOR2_END
