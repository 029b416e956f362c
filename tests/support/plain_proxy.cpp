#include "tests/support/plain_proxy.h"

#include "api/connection/ilooper.h"
#include <string.h>

#include "foundation/stream.h"

IProxy* createPlainProxy(ILooper* looper, IConnection* connection) { return new PlainProxy(looper, connection); }

PlainProxy::PlainProxy(ILooper* l, IConnection* c) : connection(c), looper(l), peerId(0xFFFFFFFFu)
{
    if (connection)
        connection->addChannelListener(CHANNEL, this);
}

PlainProxy::~PlainProxy()
{
    if (connection)
        connection->removeChannelListener(CHANNEL, this);
}

void PlainProxy::send(nv::message& msg)
{
    if (!msg.hasArray(SYS_TO | nv::FIELD_U32_ARRAY)) {
        logStream << "message to me - I don't whant to handle it" << endl;
        msg.dump(logStream, "", 0);
        return;
    }
    if (!connection)
        return;
    nv::byte_vector m2 = msg.flatten();
    uint32_t n = m2.size();
    vector<unsigned char> out(4 + n);
    out[0] = static_cast<unsigned char>(n);
    out[1] = static_cast<unsigned char>(n >> 8);
    out[2] = static_cast<unsigned char>(n >> 16);
    out[3] = static_cast<unsigned char>(n >> 24);
    memcpy(out.data() + 4, m2.data(), n);
    connection->write(CHANNEL, out.data(), out.size());
}

// Invariants: a length is read only once its four bytes are there and is
// believed only up to MAX_MESSAGE; a message is cut only when all its bytes
// have arrived. A message that does not read is dropped with a log line; a
// length beyond any message ends the session, since nothing after it can be
// found again.
void PlainProxy::onData(uint32_t, const unsigned char* data, uint32_t length)
{
    buffer.insert(buffer.end(), data, data + length);
    Reference<PlainProxy> self(this);
    uint32_t pos = 0;
    while (buffer.size() - pos >= 4) {
        const unsigned char* p = buffer.data() + pos;
        uint32_t n = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        if (n > MAX_MESSAGE) {
            buffer.clear();
            if (connection)
                connection->close(false, string("received garbage"));
            return;
        }
        if (buffer.size() - pos - 4 < n)
            break;
        nv::message msg;
        bool readable = msg.unflatten(p + 4, n);
        pos += 4 + n;
        if (!readable) {
            logStream << "ERROR: unreadable message dropped, size=" << n << endl;
            continue;
        }
        looper->receive(msg);
    }
    buffer.erase(buffer.begin(), buffer.begin() + pos);
}
