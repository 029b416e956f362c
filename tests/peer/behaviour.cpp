/*
 * Maps a switch's key and text value onto one field of a Behaviour, through a table whose rows
 * each carry the lambda that casts and stores the number.
 */
#include "tests/peer/behaviour.h"

#include "tests/peer/switch_table.h"

namespace peer {

namespace {

// The number stored for a word is cast straight to Delivery, so "split" must stay at index 2,
// where SPLIT is.
const char* const deliveries[] = {"normal", "drip", "split", "coalesce", nullptr}; // Behaviour::Delivery's order

const Switch<Behaviour> switches[] = {
    {"delivery", 0, 0, deliveries, [](Behaviour& b, long v) { b.delivery = static_cast<Behaviour::Delivery>(v); }},
    {"split", 1, 65536, nullptr, [](Behaviour& b, long v) { b.splitSize = static_cast<size_t>(v); }},
    {"pause", 0, 5000, nullptr, [](Behaviour& b, long v) { b.pauseMs = static_cast<int>(v); }},
    {"delay", 0, 60000, nullptr, [](Behaviour& b, long v) { b.replyDelayMs = static_cast<int>(v); }},
    {"silent", 0, 1, nullptr, [](Behaviour& b, long v) { b.silent = v != 0; }},
    {"channel", 0, 255, nullptr, [](Behaviour& b, long v) { b.channel = static_cast<uint8_t>(v); }},
};

} // namespace

bool setBehaviour(Behaviour& b, const std::string& key, const std::string& value)
{
    return setSwitch(switches, b, key, value);
}

} // namespace peer
