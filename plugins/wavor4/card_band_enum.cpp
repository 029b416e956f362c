/*
 * Offers a card's bands by turning the "bands" bits of its "info" status into a list. values()
 * picks the card, asks the base enumeration which "only" bands it can name, and leaves the listing
 * to listCardBands. Names and listeners go straight to the base.
 */
#include "plugins/wavor4/card_band_enum.h"

#include "plugins/wavor4/card_facts.h"
#include "plugins/wavor4/card_info.h"

PLUGIN_BEGIN

namespace {

const unsigned int BAND_ONLY_G = 100;
const unsigned int BAND_ONLY_2N = 101;
const unsigned int BAND_ONLY_5N = 102;
const unsigned int INTERFACES = 20;

ObjectMapRef& interfaceTable()
{
    static ObjectMapRef table(INTERFACES, 0);
    return table;
}

} // namespace

CardBandEnum::CardBandEnum(IEnum* base, IObject* object, IView* radioEditor)
    : base(base), object(object), radioEditor(radioEditor)
{
}

IObject* CardBandEnum::card()
{
    if (!radioEditor)
        return object.get();
    // The shown value is the id of an interface, looked up anew at each call, so the list follows
    // the radio editor.
    const unsigned int* shown = static_cast<const unsigned int*>(radioEditor->getValue());
    IObjectMap* interfaces = interfaceTable().getObjectMap();
    return shown && interfaces ? interfaces->findObject(*shown) : nullptr;
}

void CardBandEnum::values(vector<unsigned int>& out)
{
    out.clear();
    IObject* chosen = card();
    if (!chosen)
        return;
    // Only whether the base has a name counts here; the text is dropped.
    string ignored;
    CardBandNames named;
    named.onlyG = base && base->name(BAND_ONLY_G, ignored);
    named.only5N = base && base->name(BAND_ONLY_5N, ignored);
    named.only2N = base && base->name(BAND_ONLY_2N, ignored);
    // A card whose "bands" cannot be read gives 0 and so an empty list.
    listCardBands(readU32(cardInfoOf(chosen), "bands"), named, out);
}

bool CardBandEnum::name(unsigned int value, string& out) { return base && base->name(value, out); }

IEnum* CardBandEnum::listenerInterface() { return base ? base->listenerInterface() : nullptr; }

PLUGIN_END
