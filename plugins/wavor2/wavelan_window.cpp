// The object window of a Wavelan card: the host's general tab with its MAC
// address and ARP, the radio settings, the four WEP keys (masked, checked
// as hexadecimal text), its status record's rows and the host's traffic
// tab.
#include "plugins/wavor2/channel_list.h"
#include "plugins/wavor2/wavelan.h"
#include "plugins/wavor2/wep_key_convertor.h"

WAVOR2_BEGIN

namespace {

const unsigned int ANY_LENGTH = 0xFFFFFFFFu;
const MapEntry MODES[] = {{0, ""}, {1, "ad-hoc"}, {2, "infrastructure"}, {0, nullptr}};
const MapEntry DATA_RATES[] = {{0, "auto"},      {2, "1 Mbps"},   {4, "2 Mbps"},
                               {11, "5.5 Mbps"}, {22, "11 Mbps"}, {0, nullptr}};
// The status has no 0 entry: 0 shows empty.
const MapEntry STATUS_DATA_RATES[] = {{0, ""},          {2, "1 Mbps"},   {4, "2 Mbps"},
                                      {11, "5.5 Mbps"}, {22, "11 Mbps"}, {0, nullptr}};
const MapEntry TRANSMIT_KEYS[] = {{0, ""}, {1, "key 1"}, {2, "key 2"}, {3, "key 3"}, {4, "key 4"}, {0, nullptr}};

IView* roText(string* value) { return readOnlyView(stringView(value, 0, ANY_LENGTH)); }

} // namespace

IBase* WavelanInterface::createWindow(IBase* parent)
{
    IObjectWindow* w = createObjectWindow(parent, this, true);
    if (!w)
        return nullptr;
    createGeneralTab(w, this, false);
    w->addView("MAC Address", readOnlyView(macAddressView(&macAddress, false)), NO_GROUP);
    w->addView("ARP", enumView(&arp, createArpsEnum()), NO_GROUP);

    w->addTab("Radio");
    w->addView("Mode", enumView(&mode, createEnum(MODES)), NO_GROUP);
    w->addView("Frequency", enumView(&frequency, createChannelEnum("")), NO_GROUP);
    w->addView("Data Rate", enumView(&dataRate, createEnum(DATA_RATES)), NO_GROUP);
    w->addView("SSID", optStringView(&ssid, 0, ANY_LENGTH), NO_GROUP);
    w->addView("Client Name", optStringView(&clientName, 0, ANY_LENGTH), NO_GROUP);

    w->addTab("Encryption");
    w->addView("Encrypt", booleanView(&encrypt), NO_GROUP);
    const char* const keyCaptions[] = {"Key 1", "Key 2", "Key 3", "Key 4"};
    for (int i = 0; i < 4; ++i) {
        // Keys never show: the row is masked, typing replaces the key. The
        // convertor finds the key in the object by its member offset.
        WepKeyConvertor* convertor = new WepKeyConvertor(memberOf(this, &key[i], mbr_type_string()));
        w->addView(keyCaptions[i], textView(this, convertor, 0, true), NO_GROUP);
    }
    w->addView("Transmit Key", enumView(&transmitKey, createEnum(TRANSMIT_KEYS)), NO_GROUP);

    WavelanStatus* status = new WavelanStatus;
    status->acquire();
    createStatusTab(w, status);
    w->addView("Frequency", readOnlyView(enumView(&status->frequency, createChannelEnum(""))), NO_GROUP);
    w->addView("Data Rate", readOnlyView(enumView(&status->dataRate, createEnum(STATUS_DATA_RATES))), NO_GROUP);
    w->addView("SSID", roText(&status->ssid), NO_GROUP);
    w->addView("BSSID", roOptMACAddressView(&status->bssid), NO_GROUP);
    w->addView("Signal Quality", roNumberView(&status->signalQuality, 10, ""), NO_GROUP);
    w->addView("Signal Strenght", roIntegerView(&status->signalStrength, ""), NO_GROUP);
    w->addView("Noise Level", roIntegerView(&status->noiseLevel, ""), NO_GROUP);
    status->release();
    createTrafficTab(w, this);
    w->finish();
    return w;
}

WAVOR2_END
