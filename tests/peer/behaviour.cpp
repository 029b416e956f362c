#include "tests/peer/behaviour.h"

#include <stdlib.h>

namespace peer {

static bool number(const std::string& text, long max, long& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    out = strtol(text.c_str(), &end, 10);
    return *end == 0 && out >= 0 && out <= max;
}

bool setBehaviour(Behaviour& b, const std::string& key, const std::string& value)
{
    long n = 0;
    if (key == "delivery") {
        if (value == "normal")
            b.delivery = Behaviour::NORMAL;
        else if (value == "drip")
            b.delivery = Behaviour::DRIP;
        else if (value == "split")
            b.delivery = Behaviour::SPLIT;
        else if (value == "coalesce")
            b.delivery = Behaviour::COALESCE;
        else
            return false;
        return true;
    }
    if (key == "split" && number(value, 65536, n) && n > 0) {
        b.splitSize = static_cast<size_t>(n);
        return true;
    }
    if (key == "pause" && number(value, 5000, n)) {
        b.pauseMs = static_cast<int>(n);
        return true;
    }
    if (key == "delay" && number(value, 60000, n)) {
        b.replyDelayMs = static_cast<int>(n);
        return true;
    }
    if (key == "silent" && number(value, 1, n)) {
        b.silent = n != 0;
        return true;
    }
    if (key == "channel" && number(value, 255, n)) {
        b.channel = static_cast<uint8_t>(n);
        return true;
    }
    return false;
}

} // namespace peer
