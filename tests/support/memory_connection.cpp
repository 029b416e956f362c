/*
 * Records writes and close reasons, and plays incoming bytes to the registered channel listeners
 * without a network. Listeners sit in one list in the order they were added; deliver and frame
 * look up the newest for the channel and call its onData before they return.
 */
#include "tests/support/memory_connection.h"

#include <algorithm>

void MemoryConnection::close(bool, const string& reason)
{
    // isOpen looks at this list, so the first reason, even an empty one, marks the connection
    // closed.
    closeReasons.push_back(std::string(reason.c_str(), reason.size()));
}

void MemoryConnection::addChannelListener(uint32_t channel, ChannelListener* listener)
{
    listeners.push_back(Entry{channel, listener});
}

void MemoryConnection::removeChannelListener(uint32_t channel, ChannelListener* listener)
{
    for (auto i = listeners.begin(); i != listeners.end(); ++i)
        if (i->channel == channel && i->listener == listener) {
            // One entry goes per call, the oldest match; a listener added twice stays registered
            // once.
            listeners.erase(i);
            return;
        }
}

void MemoryConnection::write(uint8_t channel, const unsigned char* data, uint32_t length)
{
    writes.push_back(Write{channel, std::vector<unsigned char>(data, data + length)});
}

void MemoryConnection::describeState(const char* texts[4], bool) { texts[0] = texts[1] = texts[2] = texts[3] = ""; }

ChannelListener* MemoryConnection::listener(uint32_t channel) const
{
    ChannelListener* found = nullptr;
    // No early exit: the last match is the newest.
    for (const Entry& e : listeners)
        if (e.channel == channel)
            found = e.listener;
    return found;
}

size_t MemoryConnection::listenerCount(uint32_t channel) const
{
    size_t n = 0;
    for (const Entry& e : listeners)
        n += e.channel == channel;
    return n;
}

void MemoryConnection::deliver(uint32_t channel, const std::vector<unsigned char>& bytes)
{
    ChannelListener* target = listener(channel);
    if (!target)
        return;
    // The listener may drop itself from the connection while it reads.
    Reference<ChannelListener> hold(target);
    size_t at = 0;
    // Runs at least once, so an empty message still arrives as one frame of length 0. 600 bytes go
    // out as 255, 255 and 90, the first on the channel, the others on CONTINUATION.
    do {
        size_t n = std::min<size_t>(FRAME, bytes.size() - at);
        target->onData(at == 0 ? channel : CONTINUATION, bytes.data() + at, static_cast<uint32_t>(n));
        at += n;
    } while (at < bytes.size());
}

void MemoryConnection::frame(uint32_t channel, uint32_t channelByte, const unsigned char* data, uint32_t length)
{
    ChannelListener* target = listener(channel);
    if (!target)
        return;
    Reference<ChannelListener> hold(target);
    target->onData(channelByte, data, length);
}

std::vector<unsigned char> MemoryConnection::lastWrite() const
{
    return writes.empty() ? std::vector<unsigned char>() : writes.back().bytes;
}
