/*
 * Runs the device's half of one legacy link in two phases: until the server is keyed an incoming
 * frame is taken as the client's public value, and after that as record bytes. Replies leave
 * through events.send, and the first failure ends the handling of further frames.
 */
#include "tests/peer/legacy_side.h"

namespace peer {

LegacySide::LegacySide(SideSwitches& s, SideEvents e) : switches(s), events(std::move(e)) {}

void LegacySide::sendValueFirst()
{
    if (!valueSent && !server.keyed())
        sendValue();
}

void LegacySide::sendValue()
{
    server.switches.shortValue = switches.legacyShort;
    valueSent = true;
    events.send({server.publicValue()}, 0);
}

void LegacySide::onFrame(const uint8_t* data, size_t length)
{
    if (failed)
        return;
    if (!server.keyed()) {
        if (!server.acceptClientValue(Bytes(data, data + length))) {
            failed = true;
            events.fail("client value refused");
            return;
        }
        if (!valueSent)
            sendValue();
        return;
    }
    std::vector<std::vector<uint8_t>> opened;
    bool whole = server.receive(data, length, opened);
    for (const Bytes& m2 : opened) {
        events.message(m2);
        if (failed)
            return;
    }
    // Records opened ahead of the mismatch have been delivered by now, so the failure is reported
    // after them.
    if (!whole) {
        failed = true;
        events.fail("check value mismatch");
    }
}

bool LegacySide::sendMessages(const std::vector<Bytes>& m2s, int delayMs)
{
    if (!established())
        return false;
    std::vector<Bytes> records;
    for (const Bytes& m2 : m2s) {
        if (m2.size() > 0xFFFF)
            return false;
        // The switch is copied for this seal and then cleared, so one request spoils one record.
        server.switches.flipCheck = switches.legacyFlip;
        switches.legacyFlip = false;
        records.push_back(server.seal(m2));
    }
    events.send(records, delayMs);
    return true;
}

} // namespace peer
