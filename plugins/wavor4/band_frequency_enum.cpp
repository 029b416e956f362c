/*
 * Lists the frequencies of the band shown in the band editor, read from the card's "info" status
 * and cached. values() rebuilds the cache and name() answers from it. A change of the band or the
 * status clears the cache and resets the listeners, while a change of the object leads at most to
 * a refresh of the status. The listener list decides when the subscriptions start and end.
 */
#include "plugins/wavor4/band_frequency_enum.h"

#include <stdio.h>

#include "plugins/wavor4/card_facts.h"
#include "plugins/wavor4/card_info.h"
#include "plugins/wavor4/member_listener.h"

PLUGIN_BEGIN

namespace {
const int EMPTY_REMOVAL_LINE = 751;
const unsigned int NO_BAND = 0xFFFFFFFFu;
} // namespace

BandFrequencyEnum::BandFrequencyEnum(IObject* object, IView* bandEditor)
    : object(object), info(cardInfoOf(object)), bandEditor(bandEditor), listeners(EMPTY_REMOVAL_LINE),
      bandOrInfoListener(createListener(this, &BandFrequencyEnum::bandOrInfoChanged)),
      objectListener(createListener(this, &BandFrequencyEnum::objectChanged)),
      frequencyMode(readU32(object, "Frequency Mode")), country(readU32(object, "Country"))
{
}

// Listeners bind this object without holding it: a host that lets the
// enumeration go with listeners left gets its subscriptions back here.
BandFrequencyEnum::~BandFrequencyEnum()
{
    if (!listeners.empty())
        unsubscribe();
}

void BandFrequencyEnum::values(vector<unsigned int>& out)
{
    // Without an editor or a shown value the band becomes NO_BAND, which has no list, so the
    // answer is empty.
    const unsigned int* shown = bandEditor ? static_cast<const unsigned int*>(bandEditor->getValue()) : nullptr;
    const char* list = bandFrequencyList(shown ? *shown : NO_BAND);
    const vector<unsigned int>* pairs = list ? readNumbers(info.get(), list) : nullptr;
    if (pairs)
        listPairFirsts(pairs->data(), pairs->size(), cache);
    else
        cache.clear();
    out = cache;
}

bool BandFrequencyEnum::name(unsigned int value, string& out)
{
    // An empty cache is filled on demand, so a name can be asked for before values() or right
    // after a change.
    if (cache.empty()) {
        vector<unsigned int> listed;
        values(listed);
    }
    for (uint32_t i = 0; i < cache.size(); ++i) {
        if (cache[i] == value) {
            // Room for the ten digits of 4294967295 and the terminator.
            char text[12];
            snprintf(text, sizeof text, "%u", value);
            out = text;
            return true;
        }
    }
    return false;
}

void BandFrequencyEnum::addListener(EventListener* listener)
{
    if (listeners.add(listener))
        subscribe();
}

void BandFrequencyEnum::removeListener(EventListener* listener)
{
    if (listeners.remove(listener))
        unsubscribe();
}

void BandFrequencyEnum::subscribe()
{
    // unsubscribe() must mirror each step here: a subscription left behind would call into a
    // destroyed enumeration.
    if (bandEditor)
        bandEditor->addValueListener(bandOrInfoListener.get());
    if (IObjectOwner* owner = ownerOf(info.get()))
        owner->subscribe(info.get(), bandOrInfoListener.get());
    if (IObjectOwner* owner = ownerOf(object.get()))
        owner->subscribe(object.get(), objectListener.get());
}

void BandFrequencyEnum::unsubscribe()
{
    if (bandEditor)
        bandEditor->removeValueListener(bandOrInfoListener.get());
    if (IObjectOwner* owner = ownerOf(info.get()))
        owner->unsubscribe(info.get(), bandOrInfoListener.get());
    if (IObjectOwner* owner = ownerOf(object.get()))
        owner->unsubscribe(object.get(), objectListener.get());
}

void BandFrequencyEnum::bandOrInfoChanged(IBase*)
{
    // Cleared before the listeners are told, so one that asks for a name during the reset gets the
    // new band's list.
    cache.clear();
    listeners.reset();
}

void BandFrequencyEnum::objectChanged(IBase*)
{
    uint32_t mode = readU32(object.get(), "Frequency Mode");
    uint32_t now = readU32(object.get(), "Country");
    if (mode == frequencyMode && now == country)
        return;
    // Stored before the refresh, so a further event with the same two values stops at the test
    // above instead of asking again.
    frequencyMode = mode;
    country = now;
    if (IObjectOwner* owner = ownerOf(info.get()))
        owner->refresh(info.get(), 0);
}

PLUGIN_END
