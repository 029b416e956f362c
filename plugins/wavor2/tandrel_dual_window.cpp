// The object window of a Tandrel Dual link: the host's general tab with
// its MAC address and ARP, its radios, bands, frequencies and framer, its
// rate sets, and the status tab over a new status record.
#include "plugins/wavor2/band_names.h"
#include "plugins/wavor2/tandrel_dual.h"

WAVOR2_BEGIN

namespace {

// The entry with a null name ends each of these lists; its 0 is not a further value.
const MapEntry FRAMER_POLICIES[] = {{0, "none"}, {1, "best fit"}, {2, "exact size"}, {0, nullptr}};
const MapEntry RATES_B[] = {{0, "1Mbps"}, {1, "2Mbps"}, {2, "5.5Mbps"}, {3, "11Mbps"}, {0, nullptr}};
// Numbering starts at 8 to match the bits of ratesAG, whose default 0xFF00 selects all eight
// rates.
const MapEntry RATES_AG[] = {
    {8, "6Mbps"},   {9, "9Mbps"},   {10, "12Mbps"}, {11, "18Mbps"}, {12, "24Mbps"},
    {13, "36Mbps"}, {14, "48Mbps"}, {15, "54Mbps"}, {0, nullptr},
};
// Joins the B and A/G lists under the same numbers, because a status rate can be of either kind; 4
// to 7 have no name.
const MapEntry STATUS_RATES[] = {
    {0, "1Mbps"},   {1, "2Mbps"},   {2, "5.5Mbps"}, {3, "11Mbps"},  {8, "6Mbps"},   {9, "9Mbps"}, {10, "12Mbps"},
    {11, "18Mbps"}, {12, "24Mbps"}, {13, "36Mbps"}, {14, "48Mbps"}, {15, "54Mbps"}, {0, nullptr},
};
const unsigned int RADIO_FLAG = 0x1000; // bit 12 of the host's flag word
// The constructor's default limit of 4000 is the upper end of this range.
const unsigned int FRAMER_MIN = 100, FRAMER_MAX = 4000;
const unsigned int SET_VIEW_FLAG = 2;

// Filter for the two radio lists: a null row is refused before its flag word is read.
bool canBeRadio(IObject* row) { return row && (interfaceFlagWord(row) & RADIO_FLAG); }

} // namespace

// Builds the window from top to bottom: views are added after the tab they belong to, so moving an
// addView past an addTab or createStatusTab call moves it to another tab. The views get the
// addresses of this object's members and edit them in place. Returns null when the host makes no
// window.
IBase* TandrelDualInterface::createWindow(IBase* parent)
{
    // An id of 0xFFFFFFFF marks a link that is still new; an existing one keeps its name. The name
    // is set before the window is created from this object.
    if (getID() == 0xFFFFFFFFu)
        name = getUnusedInterfaceName("tandrel");
    IObjectWindow* w = createObjectWindow(parent, this, true);
    if (!w)
        return nullptr;
    createGeneralTab(w, this, false);
    w->addView("MAC Address", roOptMACAddressView(&macAddress), NO_GROUP);
    w->addView("ARP", enumView(&arp, createArpsEnum()), NO_GROUP);

    w->addTab("Tandrel Dual");
    w->addView("Tx Radio", enumView(&txRadio, createFilteredInterfaceEnum(canBeRadio)), NO_GROUP);
    w->addView("Rx Radio", enumView(&rxRadio, createFilteredInterfaceEnum(canBeRadio)), NO_GROUP);
    w->addView("Remote MAC", macAddressView(&remoteMac, false), NO_GROUP);
    w->addBreak();
    w->addView("Tx Band", enumView(&txBand, createEnum(PLAIN_BAND_NAMES)), NO_GROUP);
    // Both frequencies take any 32-bit number in base 10; the form does not check them against the
    // chosen band.
    w->addView("Tx Frequency", numberView(&txFrequency, 10, 0, 0xFFFFFFFFu, "", false), NO_GROUP);
    w->addBreak();
    w->addView("Rx Band", enumView(&rxBand, createEnum(PLAIN_BAND_NAMES)), NO_GROUP);
    w->addView("Rx Frequency", numberView(&rxFrequency, 10, 0, 0xFFFFFFFFu, "", false), NO_GROUP);
    w->addBreak();
    w->addView("Framer Policy", enumView(&framerPolicy, createEnum(FRAMER_POLICIES)), NO_GROUP);
    w->addView("Framer Limit", numberView(&framerLimit, 10, FRAMER_MIN, FRAMER_MAX, "", false), NO_GROUP);

    w->addTab("Data Rates");
    // The view gets the address of the first word of the pair, the one whose default bits match
    // the list's numbers.
    w->addView("Rates B", setView(&ratesB[0], createEnum(RATES_B), nullptr, SET_VIEW_FLAG), NO_GROUP);
    w->addView("Rates A/G", setView(&ratesAG[0], createEnum(RATES_AG), nullptr, SET_VIEW_FLAG), NO_GROUP);

    // This function holds its own reference while the tab and views are built over the status
    // record's fields. The release below must come after the last view that uses them, since from
    // then on only references held elsewhere keep the record alive.
    TandrelDualStatus* status = new TandrelDualStatus;
    status->acquire();
    createStatusTab(w, status);
    w->addView("Rx Signal Strength", roIntegerView(&status->rxSignalStrength, "dBm"), NO_GROUP);
    w->addView("Tx Signal Strength", roIntegerView(&status->txSignalStrength, "dBm"), NO_GROUP);
    w->addBreak();
    // The enum view only turns the rate number into its name; the wrapper keeps the user from
    // choosing another.
    w->addView("Rx Rate", readOnlyView(enumView(&status->rxRate, createEnum(STATUS_RATES))), NO_GROUP);
    w->addView("Tx Rate", readOnlyView(enumView(&status->txRate, createEnum(STATUS_RATES))), NO_GROUP);
    w->addBreak();
    w->addView("Connected", readOnlyView(booleanView(&status->connected)), NO_GROUP);
    status->release();
    createTrafficTab(w, this);
    w->finish();
    return w;
}

WAVOR2_END
