// The object windows of the networks and stations the snooper hears:
// every row read-only. Frequencies have no window of their own.
#include "plugins/host_older/older_convertors.h"
#include "plugins/host_older/older_object_window.h"
#include "plugins/wavor2/band_names.h"
#include "plugins/wavor2/rate_columns.h"
#include "plugins/wavor2/snooper_records.h"

// Builds the detail window for one heard network or one heard station. Each createWindow() opens
// an object window on the record itself, adds the views tab by tab, calls finish() and returns the
// window. The views are bound to the addresses of the record's own fields. The small helpers of
// the unnamed namespace pair a kind of value with its format and make the view read-only, so the
// long lists below hold little more than caption, field and name table.
WAVOR2_BEGIN

namespace {

// The closing entry repeats the key 0, which is also the real value "none". Only the null name
// marks the end, so a new entry goes before it and needs a name.
const MapEntry SSID_SOURCES[] = {
    {0, "none"}, {1, "association discussion"}, {2, "probe response"}, {3, "beacon"}, {0, nullptr},
};
const MapEntry FREQUENCY_SOURCES[] = {{0, "seen frame on freq."}, {1, "network on freq."}, {0, nullptr}};
const MapEntry NETWORK_SOURCES[] = {
    {0, "none"},          {1, "seen data frame"}, {2, "seen successful auth."}, {3, "seen successful assoc."},
    {4, "forms network"}, {0, nullptr},
};
// Bit numbers.
const MapEntry CAPABILITIES[] = {
    {0, "ess"},     {1, "ibss"},           {2, "cf-pollable"}, {3, "cf-pollreq"},
    {4, "privacy"}, {5, "short-preamble"}, {6, "pbcc"},        {7, "channel-agility"},
    {0, nullptr},
};
// These keys are bit positions too, because the table is used through bits(): a value of 5 has
// bits 0 and 2 set and shows "tandrel" and "doing-wds".
const MapEntry DEVICE_INFO[] = {
    {0, "tandrel"},         {1, "fast-frames"},          {2, "doing-wds"},
    {3, "without-polling"}, {4, "dynamic-packing-size"}, {0, nullptr},
};
// Plain values, not bits: this table goes through named().
const MapEntry FRAMING_MODES[] = {
    {0, "none"}, {1, ""}, {2, "best fit"}, {3, "exact size"}, {4, "dynamic size"}, {0, nullptr},
};

// As the upper limit, with 0 as the lower one, this lets the full range of an unsigned int
// through, so no reported number falls outside its view's limits.
const unsigned int ANY = 0xFFFFFFFFu;
// Shares are held in tenths of a percent: a stored 453 shows as 45.3%. The tables' ratio columns
// use the same scale.
const unsigned int TENTHS = 10;
// Times are held in hundredths of a second: 250 stands for 2.5 s.
const unsigned int HUNDREDTHS = 100;

IView* shown(IView* view) { return readOnlyView(view); }
// For a field that holds one value out of a list. A field whose bits each mean something belongs
// in bits(), which reads the table's keys as bit positions.
IView* named(unsigned int* value, const MapEntry* names) { return shown(enumView(value, createEnum(names))); }
// Bits without names (the association sets) show as their numbers.
IView* bits(unsigned int* value, const MapEntry* names)
{
    // A null table must stay null here and not reach createEnum(), since it selects the display by
    // number.
    return shown(setView(value, names ? createEnum(names) : nullptr, nullptr, 0));
}
IView* number(unsigned int* value, const char* unit, bool optional)
{
    return shown(numberView(value, 10, 0, ANY, unit, optional));
}
IView* percent(unsigned int* value) { return shown(fixedPointView(value, TENTHS, "%")); }
// No shown() around this one: roTextView() already gives a view that can't be edited.
IView* bitrate(unsigned int* value) { return roTextView(value, bitrateConvertor(), 0, 0); }
IView* text(string* value) { return shown(stringView(value, 0, ANY)); }
IView* yesNo(unsigned char* value) { return shown(booleanView(value)); }
IView* seconds(unsigned int* value) { return shown(scaledIntervalView(value, HUNDREDTHS, 0, ANY, "s")); }

} // namespace

IBase* SnooperNetwork::createWindow(IBase* parent)
{
    // The record is handed over as the window's object. Without a window the method leaves before
    // a view is made, so nothing has to be undone.
    IObjectWindow* w = createObjectWindow(parent, this, true);
    if (!w)
        return nullptr;
    // The views that follow belong to the tab added last, so moving a line across an addTab() call
    // moves it to another tab.
    w->addTab("General");
    w->addView("Band", named(&band, TABLE_BAND_NAMES), NO_GROUP);
    w->addView("Frequency", number(&frequency, "MHz", false), NO_GROUP);
    w->addView("Address", shown(macAddressView(&address, false)), NO_GROUP);
    w->addView("SSID", text(&ssid), NO_GROUP);
    w->addView("SSID source", named(&ssidSource, SSID_SOURCES), NO_GROUP);
    w->addBreak();
    w->addView("Stations", number(&stationCount, "", false), NO_GROUP);
    w->addView("Use of Freq.", percent(&useOfFreq), NO_GROUP);
    w->addView("Use of Traf.", percent(&useOfTraf), NO_GROUP);
    w->addView("Bandwidth", bitrate(&bandwidth), NO_GROUP);
    w->addBreak();
    // Only the first word of each rate set is shown. RATE_NAMES gives names to bit positions here,
    // while Beacon Rate further down uses the same table for a single value.
    w->addView("Supported Rates", bits(&supportedRates[0], RATE_NAMES), NO_GROUP);
    w->addView("Basic Rates", bits(&basicRates[0], RATE_NAMES), NO_GROUP);
    w->addView("Capabilities", bits(&capabilities, CAPABILITIES), NO_GROUP);

    w->addTab("Beacon");
    w->addView("Beacon Seen", yesNo(&beaconSeen), NO_GROUP);
    w->addView("Beacon Hides SSID", yesNo(&beaconHidesSsid), NO_GROUP);
    w->addView("Beacon Interval", number(&beaconInterval, "", false), NO_GROUP);
    w->addView("Beacon Rate", named(&beaconRate, RATE_NAMES), NO_GROUP);
    // Levels in dBm are usually below zero. number() works on unsigned values from 0 up and would
    // show -60 as 4294967236, hence the integer view.
    w->addView("Beacon Strength", roIntegerView(&beaconStrength, "dBm"), NO_GROUP);
    w->addView("Last Beacon", seconds(&lastBeacon), NO_GROUP);

    w->addTab("Halvaris");
    w->addView("HV Network", yesNo(&deviceNetwork), NO_GROUP);
    w->addView("Info", bits(&deviceInfo, DEVICE_INFO), NO_GROUP);
    w->addView("Name", text(&name), NO_GROUP);
    w->addView("MRU", number(&mru, "", true), NO_GROUP);
    w->addView("Framing Mode", named(&framingMode, FRAMING_MODES), NO_GROUP);
    w->finish();
    return w;
}

IBase* SnooperStation::createWindow(IBase* parent)
{
    IObjectWindow* w = createObjectWindow(parent, this, true);
    if (!w)
        return nullptr;
    w->addTab("General");
    w->addView("Frequency", number(&frequency, "MHz", true), NO_GROUP);
    w->addView("Frequency Source", named(&frequencySource, FREQUENCY_SOURCES), NO_GROUP);
    w->addView("Address", shown(macAddressView(&address, false)), NO_GROUP);
    w->addView("Signal Strength", roIntegerView(&signalStrength, "dBm"), NO_GROUP);
    // A station can be heard before its network is known, so this address has the optional view,
    // while the station's own address above is a plain one.
    w->addView("Network", roOptMACAddressView(&network), NO_GROUP);
    w->addView("Network Source", named(&networkSource, NETWORK_SOURCES), NO_GROUP);
    w->addView("SSID", text(&ssid), NO_GROUP);
    w->addView("Seen WEP", yesNo(&seenWep), NO_GROUP);
    w->addView("Rates", bits(&rates[0], RATE_NAMES), NO_GROUP);
    w->addView("Capabilities", bits(&capabilities, CAPABILITIES), NO_GROUP);
    w->addView("Assoc. Cap.", bits(&assocCapabilities, nullptr), NO_GROUP);
    w->addView("Assoc. Id", number(&assocId, "", false), NO_GROUP);
    w->addBreak();
    w->addView("Last Seen", seconds(&lastSeen), NO_GROUP);
    w->addView("Use of Freq.", percent(&useOfFreq), NO_GROUP);
    w->addView("Use of Traf.", percent(&useOfTraf), NO_GROUP);
    w->addView("Bandwidth", bitrate(&bandwidth), NO_GROUP);

    w->addTab("Halvaris");
    w->addView("HV Station", yesNo(&deviceStation), NO_GROUP);
    w->addView("Info", bits(&deviceInfo, DEVICE_INFO), NO_GROUP);
    w->addView("Assoc. Info", bits(&assocInfo, nullptr), NO_GROUP);
    w->addView("Name", text(&name), NO_GROUP);
    w->addView("Quendrix Version", text(&softwareVersion), NO_GROUP);
    w->addView("MRU", number(&mru, "", true), NO_GROUP);
    w->addBreak();
    w->addView("AP Tx. Limit", number(&apTxLimit, "", true), NO_GROUP);
    w->addView("Client Tx. Limit", number(&clientTxLimit, "", true), NO_GROUP);
    w->addBreak();
    w->addView("Framing Mode", named(&framingMode, FRAMING_MODES), NO_GROUP);
    w->addView("Framing Limit", number(&framingLimit, "", true), NO_GROUP);
    w->finish();
    return w;
}

WAVOR2_END
