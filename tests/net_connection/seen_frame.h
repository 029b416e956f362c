#pragma once
// A frame as the readers hand it out, compared whole: the frame tests'
// record of what a walk over the bytes gave.
#include <stdint.h>

#include <ostream>
#include <vector>

struct SeenFrame {
    uint32_t channel;
    uint32_t channelByte;
    std::vector<unsigned char> data;
    bool operator==(const SeenFrame& o) const
    {
        return channel == o.channel && channelByte == o.channelByte && data == o.data;
    }
};

// Short enough to read when a walk goes wrong.
inline void PrintTo(const SeenFrame& f, std::ostream* out)
{
    *out << "{channel " << f.channel << " byte " << f.channelByte << " length " << f.data.size();
    if (!f.data.empty())
        *out << " first " << int(f.data[0]);
    *out << "}";
}
