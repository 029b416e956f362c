#include "api/connection/connection.h"

#include "api/connection/activity_event.h"
#include "api/connection/connection_event.h"
#include "foundation/event.h"
#include "foundation/stream.h"
#include "kwt/timer/timer_manager.h"

static const unsigned int ACTIVITY_TICK_MS = 200;

const char NO_NOTIFICATION_WINDOW[] = "could not create the window for network events";

Connection::Connection() : tickListener(createListener(this, &Connection::onTick)) {}

Connection::~Connection()
{
    logStream << "~Connection" << endl;
    stopActivity();
    activityListener = nullptr;
    while (!listeners.empty()) {
        ListenerNode* n = static_cast<ListenerNode*>(listeners.begin());
        listeners.erase(n);
        n->listener->release();
        delete n;
    }
}

bool Connection::hasSession()
{
    for (uint32_t i = 0; i < channelListeners.size(); ++i) {
        uint32_t c = channelListeners[i].channel;
        if (c == 3 || c == 5 || c == 6)
            return true;
    }
    return false;
}

void Connection::addChannelListener(uint32_t channel, ChannelListener* listener)
{
    ChannelEntry entry = {channel, listener};
    channelListeners.push_back(entry);
}

void Connection::removeChannelListener(uint32_t channel, ChannelListener* listener)
{
    for (uint32_t i = 0; i < channelListeners.size(); ++i) {
        if (channelListeners[i].channel == channel && channelListeners[i].listener == listener) {
            channelListeners.erase(channelListeners.begin() + i);
            return;
        }
    }
}

ChannelListener* Connection::findChannelListener(uint32_t channel)
{
    for (uint32_t i = 0; i < channelListeners.size(); ++i)
        if (channelListeners[i].channel == channel)
            return channelListeners[i].listener;
    return nullptr;
}

void Connection::addListener(EventListener* listener)
{
    if (!listener)
        return;
    listener->addRef();
    ListenerNode* n = new ListenerNode;
    n->listener = listener;
    listeners.push_back(n);
}

void Connection::removeListener(EventListener* listener)
{
    for (list::node* p = listeners.begin(); p != listeners.end(); p = p->next) {
        ListenerNode* n = static_cast<ListenerNode*>(p);
        if (n->listener == listener) {
            listeners.erase(n);
            n->listener->release();
            delete n;
            return;
        }
    }
}

void Connection::notify(uint32_t state, const string& text)
{
    Reference<IEvent> event(new ConnectionEvent(state, text));
    Reference<Connection> self(this);
    // A listener may remove itself or others while it is called (a loader
    // that drops the session proxy with the connection, for one): the walk
    // goes over a copy, and a listener removed meanwhile is not called.
    vector<Reference<EventListener>> called;
    for (list::node* p = listeners.begin(); p != listeners.end(); p = p->next)
        called.add(Reference<EventListener>(static_cast<ListenerNode*>(p)->listener));
    for (uint32_t i = 0; i < called.size(); ++i) {
        bool registered = false;
        for (list::node* p = listeners.begin(); p != listeners.end() && !registered; p = p->next)
            registered = static_cast<ListenerNode*>(p)->listener == called[i].get();
        if (registered)
            called[i]->onEvent(event);
    }
}

void Connection::readFrames()
{
    // The listener may close or release the connection, or a nested message
    // loop may read more bytes: the connection is held for the whole walk,
    // and the inbox hands each frame out once, as a copy.
    Reference<Connection> self(this);
    inbox.walk(*this);
}

void Connection::onFrame(uint32_t channel, uint32_t channelByte, const unsigned char* data, uint32_t length)
{
    ChannelListener* listener = findChannelListener(channel);
    if (!listener)
        return;
    meter.countFrame();
    listener->onData(channelByte, data, length);
}

void Connection::setActivityListener(EventListener* listener)
{
    // A tick may still be pending from an earlier listener: one tick chain only.
    if (!activityListener && !hasTimer(tickListener, nullptr))
        addTimer(ACTIVITY_TICK_MS, tickListener, nullptr, false);
    activityListener = listener;
}

void Connection::refreshActivity(EventListener* listener)
{
    if (listener == activityListener.get())
        meter.setBusy(listener != nullptr);
}

void Connection::stopActivity() { removeTimer(tickListener, nullptr); }

void Connection::onTick(IEvent*)
{
    if (!activityListener)
        return;
    Reference<Connection> self(this);
    uint32_t level = 0;
    if (meter.tick(level)) {
        Reference<EventListener> hold(activityListener);
        Reference<IEvent> event(new ActivityEvent(level));
        hold->onEvent(event);
    }
    if (activityListener)
        addTimer(ACTIVITY_TICK_MS, tickListener, nullptr, false);
}
