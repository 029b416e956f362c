#pragma once
// The shared part of every transport: frame delivery to channel listeners,
// connection listeners and the activity indicator.
#include <stdint.h>

#include "api/connection/activity_meter.h"
#include "api/connection/frame_inbox.h"
#include "api/connection/iconnection.h"
#include "foundation/list.h"
#include "foundation/vector.h"

class IEvent;

// Why a connect fails at once when the window that receives the socket
// events could not be made (a system without a display, for one).
extern const char NO_NOTIFICATION_WINDOW[];

class Connection : public IConnection, private IFrameReceiver {
public:
    Connection();
    ~Connection() override;

    bool hasSession() override;
    void addChannelListener(uint32_t channel, ChannelListener* listener) override;
    void removeChannelListener(uint32_t channel, ChannelListener* listener) override;
    void addListener(EventListener* listener) override;
    void removeListener(EventListener* listener) override;
    void setActivityListener(EventListener* listener) override;
    void refreshActivity(EventListener* listener) override;

    uint32_t getFrameCount() const { return meter.getFrameCount(); }

protected:
    // Delivers every whole frame received (inbox) and keeps the rest.
    void readFrames();
    void notify(uint32_t state, const string& text);
    void stopActivity();

    struct ChannelEntry {
        uint32_t channel;
        ChannelListener* listener;
    };
    struct ListenerNode : list::node {
        EventListener* listener;
    };

    vector<ChannelEntry> channelListeners;
    ActivityMeter meter;
    list listeners;
    Reference<EventListener> tickListener;
    Reference<EventListener> activityListener;
    FrameInbox inbox; // received bytes; reset when a new stream starts
    vector<unsigned char> txBuffer;

private:
    void onTick(IEvent* event);
    void onFrame(uint32_t channel, uint32_t channelByte, const unsigned char* data, uint32_t length) override;
    ChannelListener* findChannelListener(uint32_t channel);
};
