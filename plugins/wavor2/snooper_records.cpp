/*
 * Describes the frequencies, networks and stations the snooper reports, and how their rows look.
 * Each create function makes a blank record, and each class's getPacker ties numbered fields to
 * its members, some of them inherited from SnooperRecord. A packer is built once, from the first
 * object that asks, and then reused for its class. Network and station names come from the
 * address, their colour from active, and a station's icon and flag from networkSource, so a row's
 * look follows its current values.
 */
#include "plugins/wavor2/snooper_records.h"

#include "plugins/wavor2/module.h"
#include "plugins/wavor2/packer_fields.h"
#include "plugins/wavor2/row_flags.h"
#include "plugins/wavor2/wireless_icons.h"

WAVOR2_BEGIN

namespace {

ModuleRef<IPacker> frequencyPacker;
ModuleRef<IPacker> networkPacker;
ModuleRef<IPacker> stationPacker;

// The system colour of grey text, for rows no longer active.
const int GREY_TEXT = 17;

Color rowColor(IObject* object, unsigned char active)
{
    // Calls the namespace's function and not object->getColor(), which for networks and stations
    // leads straight back here and would never end.
    if (active)
        return WAVOR2_NS::getColor(object);
    Color grey = {0};
    initSysColor(grey, GREY_TEXT);
    return grey;
}

string addressName(const char* prefix, const byte_vector& address)
{
    // The prefix brings the opening bracket, as in "Wireless Network <"; the closing one is added
    // below.
    string text(prefix);
    text += macAddress2string(address);
    text += ">";
    return text;
}

} // namespace

// No table fills every shared member. The packers leave a frequency's parentId at 0xFFFFFFFF, a
// network's networkCount at 0, and a station's band, networkCount and stationCount at 0.
SnooperRecord::SnooperRecord(SnooperKind kind)
    : kind(kind), band(0), frequency(0), useOfFreq(0), useOfTraf(0), bandwidth(0), networkCount(0), stationCount(0),
      parentId(0xFFFFFFFFu)
{
}

SnooperFrequency::SnooperFrequency() : SnooperRecord(SNOOPER_FREQUENCY) {}

IObject* createSnooperFrequency(const nv::message&) { return new SnooperFrequency; }

IPacker* SnooperFrequency::getPacker()
{
    if (frequencyPacker.get())
        return frequencyPacker.get();
    IPacker* p = createPacker();
    frequencyPacker.set(p);
    PackerFields<SnooperFrequency> f(this, p, true);
    f.number(&band, 2);
    f.number(&frequency, 1);
    // The same base member has another id in each table: useOfFreq is 3 here, 0x71 for a network
    // and 0xce for a station, so the classes cannot share a packer. The value is in tenths of a
    // percent, 125 being 12.5 percent.
    f.number(&useOfFreq, 3);
    f.number(&bandwidth, 6);
    f.number(&networkCount, 4);
    f.number(&stationCount, 5);
    return p;
}

IIcon* SnooperFrequency::getIcon() { return wirelessIcon(ICON_ROW_2); }

SnooperNetwork::SnooperNetwork()
    : SnooperRecord(SNOOPER_NETWORK), beaconInterval(0), lastBeacon(0), beaconRate(0), beaconStrength(0), ssidSource(0),
      capabilities(0), deviceNetwork(0), deviceInfo(0), mru(0), framingMode(0), furtherFlag(0), beaconSeen(0),
      active(0), beaconHidesSsid(0)
{
    // These arrays are not in the initializer list and would otherwise start with indeterminate
    // numbers.
    supportedRates[0] = supportedRates[1] = basicRates[0] = basicRates[1] = 0;
}

IObject* createSnooperNetwork(const nv::message&) { return new SnooperNetwork; }

IPacker* SnooperNetwork::getPacker()
{
    if (networkPacker.get())
        return networkPacker.get();
    IPacker* p = createPacker();
    networkPacker.set(p);
    PackerFields<SnooperNetwork> f(this, p, true);
    f.number(&band, 2);
    f.number(&frequency, 1);
    f.number(&parentId, 0x6f);
    f.number(&beaconInterval, 0x69);
    f.number(&lastBeacon, 0x66);
    f.number(&beaconRate, 0x77);
    // The strength is signed but kept in an unsigned member: -60 dBm lies here as 0xFFFFFFC4 and
    // has to be read back as signed.
    f.number(&beaconStrength, 0x70);
    f.raw(&address, 0x64);
    f.text(&ssid, 0x6e);
    f.number(&ssidSource, 0x6d);
    f.pair(supportedRates, 0x6b);
    f.pair(basicRates, 0x6c);
    f.number(&capabilities, 0x6a);
    f.flag(&deviceNetwork, 0x78);
    f.number(&deviceInfo, 0x79);
    f.text(&name, 0x7a);
    f.text(&furtherText, 0x7b);
    f.number(&mru, 0x7c);
    f.number(&framingMode, 0x7d);
    f.number(&stationCount, 0x73);
    f.number(&useOfFreq, 0x71);
    f.number(&useOfTraf, 0x72);
    f.number(&bandwidth, 0x74);
    f.flag(&furtherFlag, 0x68);
    f.flag(&beaconSeen, 0x65);
    f.flag(&active, 0x75);
    f.flag(&beaconHidesSsid, 0x76);
    return p;
}

string SnooperNetwork::getName() { return addressName("Wireless Network <", address); }

IIcon* SnooperNetwork::getIcon() { return wirelessIcon(ICON_ROW_1); }

// A new record has active 0, so it is grey until that field is filled.
Color SnooperNetwork::getColor() { return rowColor(this, active); }

SnooperStation::SnooperStation()
    : SnooperRecord(SNOOPER_STATION), frequencySource(0), lastSeen(0), signalStrength(0), networkSource(0), seenWep(0),
      capabilities(0), deviceStation(0), deviceInfo(0), mru(0), assocCapabilities(0), assocId(0), assocInfo(0),
      apTxLimit(0), clientTxLimit(0), framingMode(0), framingLimit(0), active(0)
{
    rates[0] = rates[1] = 0;
}

IObject* createSnooperStation(const nv::message&) { return new SnooperStation; }

IPacker* SnooperStation::getPacker()
{
    if (stationPacker.get())
        return stationPacker.get();
    IPacker* p = createPacker();
    stationPacker.set(p);
    PackerFields<SnooperStation> f(this, p, true);
    f.number(&parentId, 0xc9);
    f.number(&frequency, 1);
    f.number(&frequencySource, 0xcc);
    f.raw(&address, 0xc8);
    f.number(&lastSeen, 0xe0);
    f.number(&signalStrength, 0xcd);
    f.number(&useOfFreq, 0xce);
    f.number(&useOfTraf, 0xcf);
    f.number(&bandwidth, 0xd0);
    // Ids 0x64 and 0x6e are the ones a network record uses for its own address and ssid; the
    // station's own address is under 0xc8.
    f.raw(&network, 0x64);
    f.text(&ssid, 0x6e);
    f.number(&networkSource, 0xca);
    f.flag(&seenWep, 0xdf);
    f.pair(rates, 0xd7);
    f.number(&capabilities, 0xd8);
    f.flag(&deviceStation, 0xd2);
    f.number(&deviceInfo, 0xd3);
    f.text(&name, 0xd4);
    f.text(&softwareVersion, 0xd5);
    f.number(&mru, 0xd6);
    f.number(&assocCapabilities, 0xdd);
    f.number(&assocId, 0xde);
    f.number(&assocInfo, 0xe1);
    f.number(&apTxLimit, 0xd9);
    f.number(&clientTxLimit, 0xda);
    f.number(&framingMode, 0xdb);
    f.number(&framingLimit, 0xdc);
    f.flag(&active, 0xd1);
    return p;
}

string SnooperStation::getName() { return addressName("Wireless Station <", address); }

IIcon* SnooperStation::getIcon()
{
    // getFlags makes the same test, and the two must change together or icon and flag would
    // disagree. A new station has networkSource 0 and so gets ICON_ROW_4 and FLAG_BLANK.
    return wirelessIcon(networkSource == NETWORK_SOURCE_FORMS ? ICON_ROW_3 : ICON_ROW_4);
}

void SnooperStation::getFlags(vector<IFlag*>& flags)
{
    // The blank flag is added like the other one; only a null from rowFlag leaves the list as it
    // was.
    if (IFlag* flag = rowFlag(networkSource == NETWORK_SOURCE_FORMS ? FLAG_NETWORK_STATION : FLAG_BLANK))
        flags.push_back(flag);
}

Color SnooperStation::getColor() { return rowColor(this, active); }

WAVOR2_END
