#include "plugins/wavor4/card_slots.h"

#include "plugins/wavor4/wireless_assertion.h"

PLUGIN_BEGIN

namespace {
const int MISSING_RADIO_SLOT_LINE = 866;
} // namespace

void BandSlot::realize(SlotMaster* master)
{
    SEnum::realize(master);
    if (!radioSlotName)
        return;
    radioSlot = master && master->type ? master->type->slot(radioSlotName) : nullptr;
    if (!radioSlot)
        wirelessAssertion(MISSING_RADIO_SLOT_LINE);
}

BandSlot& bandSlot(const char* caption)
{
    BandSlot* slot = new BandSlot;
    if (caption)
        slot->caption = caption;
    return *slot;
}

FrequencySlot& frequencySlot(const char* caption)
{
    FrequencySlot* slot = new FrequencySlot;
    if (caption)
        slot->caption = caption;
    return *slot;
}

ChainSetSlot& chainSetSlot(const char* caption, bool rx)
{
    ChainSetSlot* slot = new ChainSetSlot;
    if (caption)
        slot->caption = caption;
    slot->rx = rx;
    return *slot;
}

TxPowerSlot& txPowerSlot(const char* caption)
{
    TxPowerSlot* slot = new TxPowerSlot;
    if (caption)
        slot->caption = caption;
    slot->element = &snumber(nullptr);
    return *slot;
}

PLUGIN_END
