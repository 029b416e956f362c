/*
 * Answers two button presses by opening a window from a producer, and does nothing when there is
 * none; the settings object is refreshed before its producer is asked for.
 */
#include "plugins/wavor4/sniffer_buttons.h"

#include "plugins/host/host_windows.h"
#include "plugins/wavor4/packets_producer.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

void openSnifferSettings(void*)
{
    IObjectHolder* holder = getObjectHolder(SNIFFER_PATH);
    if (!holder)
        return;
    holder->refresh();
    if (IWindowProducer* producer = holder->producer())
        openWindow(producer, nullptr);
}

void openSniffedPackets(void*)
{
    if (IWindowProducer* producer = packetsProducer())
        openWindow(producer, nullptr);
}

PLUGIN_END
