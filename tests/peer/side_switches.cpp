/*
 * Turns a key and value, both text, into a change of one SideSwitches field, by way of a table
 * that pairs each key with its bounds or word list and a small setter.
 */
#include "tests/peer/side_switches.h"

#include "tests/peer/switch_table.h"

namespace peer {

namespace {

// The login setter casts its number straight to the enum, so "chap" at index 2 must line up with
// CHAP = 2; a word added here needs its enumerator at the same position.
const char* const logins[] = {"off", "ec", "chap", nullptr}; // SideSwitches::Login's order

// A switch of 0 or 1 for a flag of the sides.
#define SIDE_FLAG(key, field)                                                                                          \
    {                                                                                                                  \
        key, 0, 1, nullptr, [](SideSwitches& s, long v) { s.field = v != 0; }                                          \
    }

// Delays are in milliseconds, up to one minute; paritybyte starts at -1 so that a test can return
// to the field's default, since 0 is itself a byte value.
const Switch<SideSwitches> switches[] = {
    {"login", 0, 0, logins, [](SideSwitches& s, long v) { s.login = static_cast<SideSwitches::Login>(v); }},
    {"late", 0, 60000, nullptr, [](SideSwitches& s, long v) { s.challengeDelayMs = static_cast<int>(v); }},
    {"prooflate", 0, 60000, nullptr, [](SideSwitches& s, long v) { s.proofDelayMs = static_cast<int>(v); }},
    {"paritybyte", -1, 255, nullptr, [](SideSwitches& s, long v) { s.parityByte = static_cast<int>(v); }},
    SIDE_FLAG("wrongproof", wrongProof),
    SIDE_FLAG("shortreply", shortReply),
    SIDE_FLAG("invalidpoint", invalidPoint),
    SIDE_FLAG("smallorder", smallOrderPoint),
    SIDE_FLAG("flip", flipRecord),
    SIDE_FLAG("legacy", legacy),
    SIDE_FLAG("noproof", noProof),
    SIDE_FLAG("closeafteranswer", closeAfterAnswer),
    SIDE_FLAG("legacyshort", legacyShort),
    SIDE_FLAG("legacyflip", legacyFlip),
    SIDE_FLAG("legacyonly", legacyOnly),
};

#undef SIDE_FLAG

} // namespace

bool setSideSwitch(SideSwitches& s, const std::string& key, const std::string& value)
{
    return setSwitch(switches, s, key, value);
}

} // namespace peer
