// The form of the device's alignment settings, one record for the whole
// alignment tool (its path names no interface): the frames sent, the
// filters, and the audio monitor that turns one peer's signal into a tone.
#include "plugins/wavor2/settings_records.h"

WAVOR2_BEGIN

namespace {
const int INT32_LOWEST = -2147483647 - 1;
const int INT32_HIGHEST = 2147483647;
} // namespace

IBase* AlignmentSettings::createWindow(IBase* parent)
{
    IObjectWindow* w = createObjectWindow(parent, this, false);
    if (!w)
        return nullptr;
    w->addView("Frame Size", numberView(&frameSize, 10, 200, 1500, "", false), NO_GROUP);
    w->addView("Active Mode", booleanView(&activeMode), NO_GROUP);
    w->addView("Receive All", booleanView(&receiveAll), NO_GROUP);
    w->addView("Filter MAC Address", macAddressView(&filterAddress, false), NO_GROUP);
    w->addView("SSID All", booleanView(&ssidAll), NO_GROUP);
    w->addView("Frames per Second", numberView(&framesPerSecond, 10, 1, 100, "", false), NO_GROUP);
    w->addBreak();
    w->addView("Audio Monitor", macAddressView(&audioMonitor, false), NO_GROUP);
    w->addView("Audio Min", integerView(&audioMinimum, INT32_LOWEST, INT32_HIGHEST), NO_GROUP);
    w->addView("Audio Max", integerView(&audioMaximum, INT32_LOWEST, INT32_HIGHEST), NO_GROUP);
    w->finish();
    return w;
}

WAVOR2_END
