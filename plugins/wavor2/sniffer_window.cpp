/*
 * Builds the sniffer's window, the form that saves packets and the form for the sniffer settings.
 * createSnifferWindow takes the counters from the action's result and gives the window views on
 * their members, so display and action share one object. Each button has its own listener, which
 * finds a producer at the moment of the click and opens it. The three builders return null when
 * the host makes no window, and call finish after the last view or button.
 */
#include "plugins/wavor2/sniffer_window.h"

#include "plugins/host_older/older_object_window.h"
#include "plugins/wavor2/settings_records.h"
#include "plugins/wavor2/sniffed_packets.h"
#include "plugins/wavor2/sniffer_records.h"
#include "plugins/wavor2/wireless_service.h"

WAVOR2_BEGIN

namespace {

enum SnifferButton { SNIFFER_SAVE_BUTTON, SNIFFER_SETTINGS_BUTTON, SNIFFER_PACKETS_BUTTON };

// A button of the window. It holds the save doit rather than pointing at
// the producer: the host's window may outlive the card and its producers.
class SnifferButtonListener : public Counted<IEventListener> {
public:
    // save may be null; a given one is acquired here and released in the destructor, so a click
    // can use it for as long as the listener exists.
    SnifferButtonListener(SnifferButton button, IDoit* save) : button(button), save(save)
    {
        if (save)
            save->acquire();
    }
    ~SnifferButtonListener() override
    {
        if (save)
            save->release();
    }
    void onEvent(IEvent*) override
    {
        // The service is looked up on every click and not kept. A missing service, doit or
        // producer leaves the click without effect.
        WirelessService* service = currentWirelessService();
        IWindowProducer* producer = nullptr;
        if (button == SNIFFER_SAVE_BUTTON)
            producer = save ? save->producer() : nullptr;
        else if (button == SNIFFER_SETTINGS_BUTTON)
            producer = service ? service->snifferSettingsProducer() : nullptr;
        else
            producer = service ? service->packetsProducer() : nullptr;
        if (producer)
            openWindow(producer, nullptr);
    }

private:
    SnifferButton button;
    IDoit* save;
};

// Reads a single byte, so it fits only conditions on unsigned char members such as
// streamingEnabled.
bool isSet(const void* value) { return *static_cast<const unsigned char*>(value) != 0; }

} // namespace

IBase* createSnifferWindow(IBase* parent, IObjectAction* action, IDoit* save, IObject* interface)
{
    // The cast is unchecked: the action's result has to be a SnifferCounters.
    SnifferCounters* c = action ? static_cast<SnifferCounters*>(action->result()) : nullptr;
    if (!c)
        return nullptr;
    // The id tells the action which card it is for; without a card it is 0xFFFFFFFF.
    action->setId(interface ? interface->getID() : 0xFFFFFFFFu);
    IActionWindow* w = createActionWindow(parent, action, false, true);
    if (!w)
        return nullptr;
    w->setShown(c);
    w->addView("Processed Packets", roNumberView(&c->processedPackets, 10, ""), NO_GROUP);
    w->addBreak();
    w->addView("Memory Size", roTextView(&c->memorySize, bytesConvertor(), 0, 0), NO_GROUP);
    w->addView("Memory Saved Packets", roNumberView(&c->memorySavedPackets, 10, ""), NO_GROUP);
    w->addView("Memory Over Limit Packets", roNumberView(&c->memoryOverLimitPackets, 10, ""), NO_GROUP);
    w->addBreak();
    w->addView("File Size", roTextView(&c->fileSize, bytesConvertor(), 0, 0), NO_GROUP);
    w->addView("File Saved Packets", roNumberView(&c->fileSavedPackets, 10, ""), NO_GROUP);
    w->addView("File Overlimit Packets", roNumberView(&c->fileOverLimitPackets, 10, ""), NO_GROUP);
    w->addBreak();
    w->addView("Stream Dropped Packets", roNumberView(&c->streamDroppedPackets, 10, ""), NO_GROUP);
    w->addView("Stream Sent Packets", roNumberView(&c->streamSentPackets, 10, ""), NO_GROUP);
    w->addBreak();
    // The limits are in KiB while the sizes above are in bytes: a limit of 64 corresponds to a
    // size of 65536.
    w->addView("File Limit", roNumberView(&c->fileLimit, 10, "KiB"), NO_GROUP);
    w->addView("Memory Limit", roNumberView(&c->memoryLimit, 10, "KiB"), NO_GROUP);
    w->addButton("Save...", new SnifferButtonListener(SNIFFER_SAVE_BUTTON, save));
    w->addButton("Settings...", new SnifferButtonListener(SNIFFER_SETTINGS_BUTTON, save));
    w->addButton("Packets...", new SnifferButtonListener(SNIFFER_PACKETS_BUTTON, save));
    w->finish();
    return w;
}

IBase* PacketSaveRequest::createWindow(IBase* parent)
{
    IObjectWindow* w = createDoitWindow(parent, this, "Save", false, "");
    if (!w)
        return nullptr;
    // A file needs a name: an empty one is refused.
    w->addView("File Name", stringView(&fileName, 1, 0xFFFFFFFFu), NO_GROUP);
    w->finish();
    return w;
}

IBase* SnifferSettings::createWindow(IBase* parent)
{
    IObjectWindow* w = createObjectWindow(parent, this, false);
    if (!w)
        return nullptr;
    w->addView("Multiple Channels", booleanView(&multipleChannels), NO_GROUP);
    w->addView("Only Headers", booleanView(&onlyHeaders), NO_GROUP);
    w->addView("Receive Errors", booleanView(&receiveErrors), NO_GROUP);
    // The packer applies no factor to this member, unlike the snooper's channel time, so scaling
    // by 100 to seconds is left to the view.
    w->addView("Channel Time", scaledIntervalView(&channelTime, 100, 0, 0xFFFFFFFFu, "s"), NO_GROUP);
    w->addBreak();
    w->addView("Memory Limit", numberView(&memoryLimit, 10, 0, 0xFFFFFFFFu, "KiB", false), NO_GROUP);
    w->addBreak();
    // The least length is 0, so the name may stay empty; the save form asks for at least 1.
    w->addView("File Name", optStringView(&fileName, 0, 0xFFFFFFFFu), NO_GROUP);
    w->addView("File Limit", numberView(&fileLimit, 10, 0, 0xFFFFFFFFu, "KiB", false), NO_GROUP);
    w->addBreak();
    // The server and rate show while streaming is on; their values stay.
    unsigned int streaming = w->addConditionGroup();
    // The view is kept in a variable because the condition below needs the same one. It stays
    // outside the streaming group, or it would vanish with streaming off and could not be switched
    // on again.
    IView* enabled = booleanView(&streamingEnabled);
    w->addView("Streaming Enabled", enabled, NO_GROUP);
    w->addCondition(streaming, enabled, isSet);
    w->addView("Streaming Server", ipAddressView(&streamingServer, true), streaming);
    w->addView("Streaming Max. Rate", numberView(&streamingMaxRate, 10, 0, 0xFFFFFFFFu, "p/s", true), streaming);
    w->finish();
    return w;
}

WAVOR2_END
