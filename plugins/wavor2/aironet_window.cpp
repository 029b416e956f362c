// The object window of an Aironet PC card: the host's general tab with its
// MAC address and ARP, the card's system, network and advanced settings,
// its status record's rows and the host's traffic tab.
#include "plugins/wavor2/aironet.h"
#include "plugins/wavor2/channel_list.h"

// The rows take pointers to the interface's and the status record's own fields, so both objects
// must live as long as the views that edit or show them.
WAVOR2_BEGIN

namespace {

// The largest unsigned value, passed as the upper length bound so that the text rows set no
// practical limit of their own.
const unsigned int ANY_LENGTH = 0xFFFFFFFFu;
// The null name ends a table, not the number 0, which is a real code here ("ad-hoc").
const MapEntry MODES[] = {{0, "ad-hoc"}, {1, "infrastructure"}, {0, nullptr}};
// "1 Mpbs" is the card's own text.
const MapEntry DATA_RATES[] = {{0, "auto"},      {2, "1 Mpbs"},   {4, "2 Mbps"},
                               {11, "5.5 Mbps"}, {22, "11 Mbps"}, {0, nullptr}};
// The codes count half megabits: 2 is 1 Mbps, 11 is 5.5 and 22 is 11. Code 0 is left out because
// roOptEnum supplies it as an empty text.
const MapEntry STATUS_DATA_RATES[] = {{2, "1 Mpbs"}, {4, "2 Mbps"}, {11, "5.5 Mbps"}, {22, "11 Mbps"}, {0, nullptr}};
const MapEntry MODULATIONS[] = {{0, "default"}, {1, "MBOK"}, {2, "CCK"}, {0, nullptr}};
// The code is the power itself in milliwatts, so the names need no conversion.
const MapEntry TRANSMIT_POWERS[] = {{1, "1 mW"},   {5, "5 mW"},     {20, "20 mW"},
                                    {50, "50 mW"}, {100, "100 mW"}, {0, nullptr}};
const MapEntry ANTENNAS[] = {{0, "default"}, {1, "right"}, {2, "left"}, {3, "both"}, {0, nullptr}};

IView* roBoolean(unsigned char* value) { return readOnlyView(booleanView(value)); }
IView* roText(string* value) { return readOnlyView(stringView(value, 0, ANY_LENGTH)); }
// A value whose 0 shows empty.
IView* roOptEnum(unsigned int* value, IEnum* names)
{
    // The wrapper adds 0 with an empty text in front of the given names: a data rate of 22 reads
    // "11 Mbps", one of 0 reads as blank.
    return readOnlyView(enumView(value, createDefaultEnum(names, 0, "")));
}

} // namespace

IBase* AironetInterface::createWindow(IBase* parent)
{
    // Without a window the method ends before any view or status record exists, so nothing has to
    // be given back.
    IObjectWindow* w = createObjectWindow(parent, this, true);
    if (!w)
        return nullptr;
    createGeneralTab(w, this, false);
    w->addView("MAC Address", readOnlyView(macAddressView(&macAddress, false)), NO_GROUP);
    w->addView("ARP", enumView(&arp, createArpsEnum()), NO_GROUP);

    // Rows go to the tab added last, so moving an addTab call moves the rows that follow it.
    w->addTab("System");
    w->addView("Client Name", optStringView(&clientName, 0, ANY_LENGTH), NO_GROUP);
    w->addView("SSID1", optStringView(&ssid1, 0, ANY_LENGTH), NO_GROUP);
    w->addView("SSID2", optStringView(&ssid2, 0, ANY_LENGTH), NO_GROUP);
    w->addView("SSID3", optStringView(&ssid3, 0, ANY_LENGTH), NO_GROUP);
    w->addView("Mode", enumView(&mode, createEnum(MODES)), NO_GROUP);

    w->addTab("Network");
    w->addView("Data Rate", enumView(&dataRate, createEnum(DATA_RATES)), NO_GROUP);
    w->addView("Frequency", enumView(&frequency, createChannelEnum("default")), NO_GROUP);
    w->addView("Modulation", enumView(&modulation, createEnum(MODULATIONS)), NO_GROUP);
    w->addView("Transmit Power", enumView(&transmitPower, createEnum(TRANSMIT_POWERS)), NO_GROUP);
    // Caption i belongs to accessPoint[i]; the loop bound of 4 has to match both arrays.
    const char* const accessPointCaptions[] = {"Access Point 1", "Access Point 2", "Access Point 3", "Access Point 4"};
    for (int i = 0; i < 4; ++i)
        w->addView(accessPointCaptions[i], macAddressView(&accessPoint[i], true), NO_GROUP);

    w->addTab("Advanced");
    w->addView("Transmit Antenna", enumView(&transmitAntenna, createEnum(ANTENNAS)), NO_GROUP);
    w->addView("Receive Antenna", enumView(&receiveAntenna, createEnum(ANTENNAS)), NO_GROUP);
    // In these rows 10 is the number base and the next two numbers are the lowest and highest
    // value accepted, here 20 to 976 ms.
    w->addView("Beacon Period", numberView(&beaconPeriod, 10, 20, 976, "ms", false), NO_GROUP);
    w->addView("Long Retry Limit", numberView(&longRetryLimit, 10, 0, 128, "", false), NO_GROUP);
    w->addView("Short Retry Limit", numberView(&shortRetryLimit, 10, 0, 128, "", false), NO_GROUP);
    w->addView("RTS Threshold", numberView(&rtsThreshold, 10, 0, 2312, "", false), NO_GROUP);
    w->addView("Fragmentation Threshold", numberView(&fragmentationThreshold, 10, 256, 2312, "", false), NO_GROUP);
    w->addView("Join Net", numberView(&joinNet, 10, 0, 0xFFFFFFFFu, "ms", false), NO_GROUP);
    w->addView("World Mode", booleanView(&worldMode), NO_GROUP);

    // A new status record, held by this method while the tab and its rows are being built on it.
    AironetStatus* status = new AironetStatus;
    status->acquire();
    createStatusTab(w, status);
    w->addView("Syncrhonized", roBoolean(&status->synchronized), NO_GROUP);
    w->addView("Associated", roBoolean(&status->associated), NO_GROUP);
    w->addView("Frequency", roOptEnum(&status->frequency, createEnum(CHANNEL_FREQUENCIES)), NO_GROUP);
    w->addView("Data Rate", roOptEnum(&status->dataRate, createEnum(STATUS_DATA_RATES)), NO_GROUP);
    w->addView("SSID", roText(&status->ssid), NO_GROUP);
    w->addView("Access Point", readOnlyView(macAddressView(&status->accessPoint, true)), NO_GROUP);
    w->addView("Access Point Name", roText(&status->accessPointName), NO_GROUP);
    w->addView("Signal Quality", roIntegerView(&status->signalQuality, ""), NO_GROUP);
    w->addView("Signal Strength", roIntegerView(&status->signalStrength, ""), NO_GROUP);
    // Gives up this method's own hold once the rows are in place; from here the record lives by
    // the references the window's parts took.
    status->release();
    createTrafficTab(w, this);
    // Called after the last tab, when the window has its full set of rows.
    w->finish();
    return w;
}

WAVOR2_END
