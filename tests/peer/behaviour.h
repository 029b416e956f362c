#pragma once
// How the peer delivers what it sends and whether it answers: the switches a
// test sets through the control connection.
#include <stdint.h>

#include <map>
#include <string>

namespace peer {

struct Behaviour {
    enum Delivery { NORMAL, DRIP, SPLIT, COALESCE };
    Delivery delivery = NORMAL;
    size_t splitSize = 7; // SPLIT: bytes per segment
    int pauseMs = 5;      // DRIP, SPLIT: pause between segments; COALESCE: gathering time
    int replyDelayMs = 0; // late replies
    bool silent = false;  // read everything, answer nothing
    uint8_t channel = 6;  // the channel of plain messages
};

// One answer rule for a command (SYS_CMD): an error reply, or no reply.
struct Rule {
    bool mute = false;
    uint32_t status = 1;
    uint32_t errorNumber = 0;
    std::string errorText;
};

// Sets key to value; answers false for an unknown key or a bad value.
bool setBehaviour(Behaviour& behaviour, const std::string& key, const std::string& value);

} // namespace peer
