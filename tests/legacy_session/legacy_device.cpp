/*
 * Plays the device side of the session by working through the connection's recorded writes on
 * channel 5. Until the server is keyed, a write is taken as the client's public value and answered
 * with B; after that, writes are opened as records and requests in them get sealed replies. A
 * failure sets broken, after which later writes are skipped.
 */
#include "tests/legacy_session/legacy_device.h"

#include "api/connection/route.h"
#include "foundation/message_fields.h"

void LegacyDevice::sendMessage(const nv::message& msg)
{
    nv::byte_vector m2 = msg.flatten();
    connection->deliver(5, server.seal(std::vector<uint8_t>(m2.begin(), m2.end())));
}

void LegacyDevice::pump()
{
    while (handled < connection->writes.size()) {
        // Counted as handled before any check, so a refused write is not tried again.
        MemoryConnection::Write w = connection->writes[handled++];
        if (w.channel != 5 || broken)
            continue;
        if (!server.keyed()) {
            if (!server.acceptClientValue(w.bytes)) {
                broken = true;
                continue;
            }
            sendB();
            continue;
        }
        std::vector<std::vector<uint8_t>> messages;
        if (!server.receive(w.bytes.data(), w.bytes.size(), messages)) {
            broken = true;
            continue;
        }
        for (auto& m2 : messages) {
            nv::message msg;
            if (!msg.unflatten(m2.data(), uint32_t(m2.size()))) {
                broken = true;
                continue;
            }
            received.push_back(msg);
            if (!answerRequests || !msg.getBool(SYS_REPLYEXP, false))
                continue;
            nv::message reply;
            // The request's sender becomes the reply's target, and the other way round.
            reply.setU32Array(routeKey(SYS_TO), msg.getU32Array(routeKey(SYS_FROM)));
            reply.setU32Array(routeKey(SYS_FROM), msg.getU32Array(routeKey(SYS_TO)));
            reply.setU32(SYS_TYPE | nv::FIELD_U32, TYPE_REPLY);
            reply.setU32(SYS_STATUS | nv::FIELD_U32, 1);
            // The requester matches the reply to its request by this echoed id.
            reply.setU32(SYS_REQID | nv::FIELD_U32, msg.getU32(SYS_REQID | nv::FIELD_U32, 0));
            if (replyPadding)
                reply.setRaw(1 | nv::FIELD_RAW, nv::byte_vector(replyPadding, 0x5A));
            sendMessage(reply);
        }
    }
}

std::vector<uint32_t> routeOf(const nv::message& m, uint32_t field)
{
    vector<uint32_t> r = m.getU32Array(routeKey(field));
    return std::vector<uint32_t>(r.begin(), r.end());
}
