#pragma once
// The device's secure sides on a link and how they misbehave: the login on
// channel 6 and the legacy session on channel 5, switched on and shaped by
// the control connection's "set" lines. Sides read them live, so that a
// switch set after the link came up applies to what the side does next.
#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

namespace peer {

typedef std::vector<uint8_t> Bytes;

struct SideSwitches {
    enum Login { OFF, EC, CHAP };
    Login login = OFF;             // channel 6: the login, then sealed records
    int challengeDelayMs = 0;      // the reply to the first message leaves this late
    bool wrongProof = false;       // the proof has one byte changed
    bool shortReply = false;       // a 32-byte reply to the first message
    bool invalidPoint = false;     // a public value whose u has no curve point
    bool smallOrderPoint = false;  // a public value of order 4 or 8
    bool flipRecord = false;       // the next sealed record has one byte changed (once)
    int proofDelayMs = 0;          // the proof leaves this late
    bool noProof = false;          // the client's answer is never answered; the link stays open
    bool closeAfterAnswer = false; // the link is closed on the client's answer
    int parityByte = -1;           // 0-255: the last byte of the device's public value

    bool legacy = false;      // channel 5: the legacy exchange, then its records
    bool legacyShort = false; // B one byte short
    bool legacyFlip = false;  // the next legacy record's check value is wrong (once)
    bool legacyOnly = false;  // channel 6 is not answered at all: no secure login
};

// Sets key to value; answers false for a key that is not a side switch or a
// bad value.
bool setSideSwitch(SideSwitches& switches, const std::string& key, const std::string& value);

// What a side hands back to the session that owns its link.
struct SideEvents {
    // Payloads of the side's channel, each framed on its own, all leaving in
    // one piece after delayMs.
    std::function<void(const std::vector<Bytes>& payloads, int delayMs)> send;
    // A message ("M2" bytes) that the client sent and the side opened.
    std::function<void(const Bytes& m2)> message;
    // The client broke the protocol: the link is dropped.
    std::function<void(const std::string& why)> fail;
};

} // namespace peer
