#pragma once
// The device's own MD5 (RFC 1321) for the legacy challenge login, written
// apart from the client's so that each checks the other.
#include <stdint.h>

#include <vector>

namespace peer {

std::vector<uint8_t> peerMd5(const std::vector<uint8_t>& data);

} // namespace peer
