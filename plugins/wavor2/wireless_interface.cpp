/*
 * Implements the object for a physical wireless card and the factory that chooses between it and a
 * virtual access point. Construction fixes the type text, creates one tool producer per kind and
 * starts the request for the card's hardware record. Card and producers can hold references to
 * each other, so release looks for the moment when nobody else holds the card and then breaks the
 * cycle. getPacker maps the settings to their field ids, once for all cards.
 */
#include "plugins/wavor2/wireless_interface.h"

#include <string.h>

#include "plugins/wavor2/module.h"
#include "plugins/wavor2/packer_fields.h"
#include "plugins/wavor2/virtual_ap.h"
#include "plugins/wavor2/wireless_card_records.h"
#include "plugins/wavor2/wireless_icons.h"

WAVOR2_BEGIN

namespace {

ModuleRef<IPacker> cardPacker;

const unsigned int CARD_TYPE_FIELD = nv::TYPE_U32 | 0x7d1;
const unsigned int CMD_GETOBJ = 0xfe0002;
const unsigned int HARDWARE_PATH[] = {88, 3, OLDER_PATH_END};

// The index is the card type, which isAtherosCard relies on as well; keep the order.
const char* const CARD_TYPES[] = {"virtual AP", "Atheros AR5212", "Atheros AR5211", "Atheros AR5210",
                                  "Prism",      "Atheros AR5213", "Atheros AR5413"};

} // namespace

const char* cardTypeName(unsigned int cardType)
{
    // The bound follows the table's size: 6 gives "Atheros AR5413", 7 and above give an empty
    // text.
    return cardType < sizeof CARD_TYPES / sizeof CARD_TYPES[0] ? CARD_TYPES[cardType] : "";
}

// Leaves out 0, the virtual access point, 4, the Prism card, and any type past the table.
bool isAtherosCard(unsigned int cardType)
{
    return cardType == 1 || cardType == 2 || cardType == 3 || cardType == 5 || cardType == 6;
}

WirelessInterface::WirelessInterface(const nv::message& record)
    : cardType(record.getU32(CARD_TYPE_FIELD, 0)), mode(0), maxStationCount(0), frequencyMode(0), country(0),
      antennaGain(0), frequency(0), band(0), prismCardType(0), rateSelection(0), ackTimeout(0), noiseFloorThreshold(0),
      periodicCalibration(0), calibrationInterval(0), burstTime(0), dfsMode(0), antennaMode(0), compression(0),
      statsInterval(0), disconnectTimeout(0), onFailRetryTime(0), preambleMode(0), tandrel(0), polling(0),
      framerPolicy(0), framerLimit(0), txPowerMode(0), txPower(0), hardware(nullptr)
{
    typeNumber = 35;
    // Card type 5 gives "Wireless (Atheros AR5213)"; an unknown type leaves the brackets empty.
    typeText = "Wireless (";
    typeText += cardTypeName(cardType);
    typeText += ")";
    unsigned int* pairs[] = {supportedRatesB, supportedRatesAG, basicRatesB, basicRatesAG, furtherSettings};
    for (unsigned int* pair : pairs)
        pair[0] = pair[1] = 0;
    memset(txPowers, 0, sizeof txPowers);
    for (int k = 0; k < TOOL_COUNT; ++k) {
        producers[k] = new ToolProducer(static_cast<ToolKind>(k), this);
        producers[k]->acquire();
    }
    IObjectHolder* holder = createObjectHolder(new WirelessHardwareInfo, HARDWARE_PATH);
    // Without a holder, `hardware` stays null, which the destructor allows for.
    if (holder) {
        holder->acquire();
        hardware = holder;
        hardware->setCommand(CMD_GETOBJ, 1);
        // The id comes from the record, since this object cannot have been unpacked while it is
        // still being constructed.
        hardware->addRequestField(nv::STD_ID, record.getU32(nv::TYPE_U32 | nv::STD_ID, 0xFFFFFFFFu));
        hardware->start(0);
    }
}

WirelessInterface::~WirelessInterface()
{
    // Producers already let go by release are null here and are skipped, so none is released
    // twice.
    for (ToolProducer* producer : producers)
        if (producer)
            producer->release();
    if (hardware)
        hardware->release();
}

bool WirelessInterface::heldOnlyByOwnProducers() const
{
    int inCycle = 0;
    for (ToolProducer* producer : producers) {
        // The card's own reference accounts for a count of 1. More means that someone else holds
        // the producer, and the card must stay whole for them.
        if (!producer || producer->getRefcnt() != 1)
            return false;
        inCycle += producer->cardReferencesInCycle();
    }
    return refcnt == inCycle;
}

void WirelessInterface::release()
{
    // The upper bound allows two references per producer plus the one being released; with more,
    // somebody else must hold the card and the closer check is skipped.
    if (refcnt > 1 && refcnt <= 2 * TOOL_COUNT + 1) {
        --refcnt; // as if released: is the rest only the producers'?
        bool cycleOnly = heldOnlyByOwnProducers();
        ++refcnt;
        if (cycleOnly) {
            // Example: the count is 5 and the producers account for 4. Less the caller's reference
            // that leaves 4, so the cycle is all that remains. This acquire makes 6, the producers
            // give back 4, and the two releases below take the last 2.
            acquire(); // alive until every producer has let go
            for (ToolProducer*& producer : producers) {
                ToolProducer* p = producer;
                // Cleared before the release, because a producer that goes may release the card
                // and enter this method again; the null entry makes heldOnlyByOwnProducers answer
                // false, so the teardown does not start twice.
                producer = nullptr;
                p->release();
            }
            Interface::release();
        }
    }
    Interface::release();
}

void* WirelessInterface::cast(unsigned int id)
{
    // The cast to the base matters: the result travels as a void pointer, and the ToolProducers
    // part may lie at another address than the object.
    return id == TOOL_PRODUCERS_CAST ? static_cast<ToolProducers*>(this) : Interface::cast(id);
}

IObject* createType35Interface(const nv::message& record)
{
    // A record without a card type counts as a virtual access point, because that is the default
    // given here.
    if (record.getU32(CARD_TYPE_FIELD, CARD_VIRTUAL_AP) == CARD_VIRTUAL_AP)
        return new VirtualApInterface;
    return new WirelessInterface(record);
}

IPacker* WirelessInterface::getPacker()
{
    if (cardPacker.get())
        return cardPacker.get();
    IPacker* p = createPacker();
    cardPacker.set(p);
    addWirelessBaseFields(p, this);
    PackerFields<WirelessInterface> f(this, p, false);
    // Read only, since the card type already decided the object's class and type text when it was
    // created.
    p->addReadOnlyField(fldNumber(memberOf(this, &cardType, mbr_type_generic(4)), 0x7d1), ROLE_ORDINARY);
    f.text(&radioName, 0x89a);
    f.number(&mode, 0x7d2);
    f.number(&maxStationCount, 0x7f9);
    f.number(&frequencyMode, 0x8ac);
    f.number(&country, 0x8ad);
    f.number(&antennaGain, 0x8ae);
    f.number(&frequency, 0x7d4);
    f.number(&band, 0x7d5);
    f.array(&scanList, 0x7f8);
    f.number(&prismCardType, 0x8a2);
    f.number(&rateSelection, 0x838);
    f.pair(supportedRatesB, 0x7d8);
    f.pair(supportedRatesAG, 0x7da);
    f.pair(basicRatesB, 0x7d9);
    f.pair(basicRatesAG, 0x7db);
    f.number(&ackTimeout, 0x7d6);
    f.number(&noiseFloorThreshold, 0x816);
    f.number(&periodicCalibration, 0x839);
    f.number(&calibrationInterval, 0x83f);
    f.number(&burstTime, 0x836);
    f.number(&dfsMode, 0x806);
    f.number(&antennaMode, 0x834);
    f.flag(&compression, 0x8b4);
    f.number(&statsInterval, 0x89b);
    f.number(&furtherSettings[0], 0x7f0);
    f.number(&furtherSettings[1], 0x7f1);
    f.number(&disconnectTimeout, 0x83a);
    f.number(&onFailRetryTime, 0x83b, 10);
    f.number(&preambleMode, 0x83c);
    f.flag(&tandrel, 0x807);
    f.flag(&polling, 0x809);
    f.number(&framerPolicy, 0x89c);
    f.number(&framerLimit, 0x89d);
    f.number(&txPowerMode, 0x8af);
    f.number(&txPower, 0x7d7);
    // The power table is handed over by its offset, so the shared field finds it in each card.
    f.add(createRateTableField(memberOf(this, txPowers, mbr_type_generic(4)).offset, 0x8b0));
    return p;
}

IIcon* WirelessInterface::getIcon() { return wirelessIcon(ICON_INTERFACE); }

WAVOR2_END
