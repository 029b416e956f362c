/*
 * Builds the form editors for card settings whose choices come from the card or from another
 * editor in the same form. The editable views work directly on the setting's place in the object's
 * record, which valueOf computes. Band and frequency views are registered in Views, because one
 * editor finds another there and passes it to its enumeration. The functions at the end allocate
 * slots and set their captions.
 */
#include "plugins/wavor4/card_slots.h"

#include <limits.h>

#include "plugins/host/host_convertors.h"

#include "plugins/wavor4/band_frequency_enum.h"
#include "plugins/wavor4/card_band_enum.h"
#include "plugins/wavor4/card_info.h"
#include "plugins/wavor4/chain_enum.h"
#include "plugins/wavor4/power_rows.h"
#include "plugins/wavor4/power_tables.h"
#include "plugins/wavor4/wireless_assertion.h"

PLUGIN_BEGIN

namespace {

const int MISSING_RADIO_SLOT_LINE = 866;
const unsigned int SET_VIEW_LAYOUT = 3;
const unsigned int GRID_COLUMNS = 2;
const int LEAST_TX_POWER = -30;
const int MOST_TX_POWER = 30;

// The slot's value in the object's record.
void* valueOf(Slot& slot, IObject* object)
{
    unsigned char* record = object ? object->editableFields() : nullptr;
    // The record is a byte pointer, so memberOffset counts bytes. A null object or a null record
    // gives null, which callers must be ready to receive.
    return record ? record + slot.memberOffset : nullptr;
}

} // namespace

void BandSlot::realize(SlotMaster* master)
{
    // The base realisation runs even when there is no radio slot name; without a name radioSlot
    // stays null and the band list relies on the object alone.
    SEnum::realize(master);
    if (!radioSlotName)
        return;
    radioSlot = master && master->type ? master->type->slot(radioSlotName) : nullptr;
    if (!radioSlot)
        wirelessAssertion(MISSING_RADIO_SLOT_LINE);
}

IView* BandSlot::createView(IObject* object, bool readOnlyView, Views& views)
{
    IView* view = nullptr;
    if (readOnly || readOnlyView) {
        view = SEnum::createView(object, true, views);
    } else {
        // The lookup finds the radio editor only if its view was added to views before this one;
        // otherwise the enumeration gets null.
        IView* radioEditor = radioSlot ? views.find(radioSlot) : nullptr;
        IEnum* bands = new CardBandEnum(createEnum(enumeration), object, radioEditor);
        view = enumView(caption, valueOf(*this, object), bands, false);
    }
    views.add(this, view);
    return view;
}

IView* FrequencySlot::createView(IObject* object, bool readOnlyView, Views& views)
{
    IView* view = nullptr;
    if (readOnly || readOnlyView) {
        view = ATextSlot::createView(object, true, views);
    } else {
        // The band slot is looked up by the literal name "Band", so renaming that slot in the form
        // would break the link between the two editors.
        ASlotRef band = {"Band", nullptr};
        Slot* bandSlot = band.lookupSlot(object);
        IEnum* frequencies = new BandFrequencyEnum(object, bandSlot ? views.find(bandSlot) : nullptr);
        view = enumView(caption, valueOf(*this, object), frequencies, true);
    }
    views.add(this, view);
    return view;
}

IView* ChainSetSlot::createView(IObject* object, bool readOnlyView, Views&)
{
    IEnum* chains = new ChainEnum(cardInfoOf(object), rx);
    if (readOnly || readOnlyView)
        return setView(caption, valueOf(*this, object), chains, SET_VIEW_LAYOUT);
    return smallSetView(caption, valueOf(*this, object), chains, true);
}

// The user's powers: one number editor per named rate, in rate order.
IView* TxPowerSlot::createView(IObject* object, bool readOnlyView, Views&)
{
    vector<unsigned int>* powers = static_cast<vector<unsigned int>*>(valueOf(*this, object));
    if (readOnly || readOnlyView)
        return new TxPowerTable(caption, powers);
    ref<IEnum> rates(createEnum(rateNameEnum()));
    IObjectGrid* grid = createObjectGrid(object, "Tx Powers", GRID_COLUMNS);
    // A null powers vector or a missing rate enumeration leaves the grid empty. The index is both
    // the rate's value and the position in the vector, so with three powers and no name for rate
    // 1, the two rows edit elements 0 and 2.
    for (uint32_t i = 0; powers && rates && i < powers->size(); ++i) {
        string name;
        if (!rates->name(i, name))
            continue;
        IConvertor* limits = integerConvertor(LEAST_TX_POWER, MOST_TX_POWER, INT_MAX);
        // The editor is given the element's own address, which stays valid only while the vector
        // is not reallocated.
        grid->add(textView(name.c_str(), &(*powers)[i], limits, 0), "dBm");
        grid->endRow();
    }
    return grid;
}

BandSlot& bandSlot(const char* caption)
{
    BandSlot* slot = new BandSlot;
    // A null caption leaves the one set by the slot's constructor.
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
