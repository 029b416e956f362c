/*
 * Counts everything that arrives but keeps contents only while bytes and messages together fit one
 * bound.
 */
#include "tests/peer/recording.h"

namespace peer {

bool Recording::keep(size_t length)
{
    // kept never passes bound, so this subtraction cannot wrap.
    if (dropped || length > bound - kept) {
        dropped = true;
        return false;
    }
    kept += length;
    return true;
}

void Recording::addBytes(const uint8_t* data, size_t length)
{
    bytesSeen += length;
    if (keep(length))
        received.insert(received.end(), data, data + length);
}

void Recording::addMessage(const Bytes& m2)
{
    ++messagesSeen;
    if (keep(m2.size()))
        opened.push_back(m2);
}

} // namespace peer
