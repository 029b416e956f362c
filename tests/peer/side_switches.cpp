#include "tests/peer/side_switches.h"

#include <stdlib.h>

namespace peer {

static bool flag(const std::string& value, bool& out)
{
    if (value != "0" && value != "1")
        return false;
    out = value == "1";
    return true;
}

bool setSideSwitch(SideSwitches& s, const std::string& key, const std::string& value)
{
    if (key == "login") {
        if (value == "off")
            s.login = SideSwitches::OFF;
        else if (value == "ec")
            s.login = SideSwitches::EC;
        else if (value == "chap")
            s.login = SideSwitches::CHAP;
        else
            return false;
        return true;
    }
    struct Number {
        const char* key;
        int SideSwitches::*field;
        long low, high;
    };
    static const Number numbers[] = {
        {"late", &SideSwitches::challengeDelayMs, 0, 60000},
        {"prooflate", &SideSwitches::proofDelayMs, 0, 60000},
        {"paritybyte", &SideSwitches::parityByte, -1, 255},
    };
    for (const Number& n : numbers) {
        if (key != n.key)
            continue;
        char* end = nullptr;
        long v = strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != 0 || v < n.low || v > n.high)
            return false;
        s.*n.field = static_cast<int>(v);
        return true;
    }
    struct Named {
        const char* key;
        bool SideSwitches::*field;
    };
    static const Named flags[] = {
        {"wrongproof", &SideSwitches::wrongProof},     {"shortreply", &SideSwitches::shortReply},
        {"invalidpoint", &SideSwitches::invalidPoint}, {"smallorder", &SideSwitches::smallOrderPoint},
        {"flip", &SideSwitches::flipRecord},           {"legacy", &SideSwitches::legacy},
        {"noproof", &SideSwitches::noProof},           {"closeafteranswer", &SideSwitches::closeAfterAnswer},
        {"legacyshort", &SideSwitches::legacyShort},   {"legacyflip", &SideSwitches::legacyFlip},
        {"legacyonly", &SideSwitches::legacyOnly},
    };
    for (const Named& n : flags)
        if (key == n.key)
            return flag(value, s.*n.field);
    return false;
}

} // namespace peer
