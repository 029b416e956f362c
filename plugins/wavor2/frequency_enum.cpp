/*
 * Lists a band's frequencies on demand from the sources and keeps no values of its own. The
 * listener list drives the subscription: it starts when the list gains its first entry and ends
 * when the list empties or the object dies. A hardware or band change becomes one shared reset
 * event, after which a view can ask for the values again.
 */
#include "plugins/wavor2/frequency_enum.h"

#include <stdio.h>

#include "plugins/wavor2/band_list.h"
#include "plugins/wavor2/wireless_assertion.h"

WAVOR2_BEGIN

FrequencyEnum::FrequencyEnum(IFrequencySources& sources) : sources(sources), refcnt(0) {}

FrequencyEnum::~FrequencyEnum()
{
    if (listeners.size() != 0)
        sources.watch(this, false);
    for (unsigned int i = 0; i < listeners.size(); ++i)
        listeners[i]->release();
}

void FrequencyEnum::getValues(vector<unsigned int>& values)
{
    values.clear();
    if (const WirelessHardwareInfo* hardware = sources.hardware())
        bandFrequencies(*hardware, sources.currentBand(), values);
}

bool FrequencyEnum::getName(unsigned int value, string& name)
{
    // Ten digits of 4294967295 and the ending null need 11 bytes, so no 32-bit value is cut.
    char text[12];
    snprintf(text, sizeof text, "%u", value);
    name = text;
    return true;
}

void FrequencyEnum::addListener(IEnumListener* listener)
{
    if (!listener)
        return;
    listener->acquire();
    listeners.push_back(listener);
    if (listeners.size() == 1)
        sources.watch(this, true);
}

void FrequencyEnum::removeListener(IEnumListener* listener)
{
    if (listeners.size() == 0)
        wirelessAssertion("!lstns.empty()");
    for (unsigned int i = 0; i < listeners.size(); ++i) {
        if (listeners[i] != listener)
            continue;
        // Only the first match goes, so a listener added twice stays registered once. Its
        // reference is released last, since that may destroy it.
        listeners.erase(listeners.begin() + i);
        if (listeners.size() == 0)
            sources.watch(this, false);
        listener->release();
        return;
    }
}

void FrequencyEnum::hardwareOrBandChanged()
{
    // One event for every listener. A listener may leave while it is
    // told: tell a held copy of the list.
    if (listeners.size() == 0)
        return;
    IBase* event = createEnumEvent(ENUM_EVENT_RESET, ENUM_EVENT_NO_VALUE, false);
    if (event)
        event->acquire();
    // The copies are all acquired before the first call, so one that leaves meanwhile stays alive
    // and is still told.
    vector<IEnumListener*> told(listeners);
    for (unsigned int i = 0; i < told.size(); ++i)
        told[i]->acquire();
    for (unsigned int i = 0; i < told.size(); ++i)
        told[i]->enumChanged(event);
    for (unsigned int i = 0; i < told.size(); ++i)
        told[i]->release();
    if (event)
        event->release();
}

void FrequencyEnum::interfaceChanged() { sources.fetchHardware(); }

WAVOR2_END
