#pragma once
// The device's side of requests: a request expecting a reply is answered to
// its SYS_FROM route with SYS_TYPE 2, its SYS_REQID and the status that the
// rule for its command asks for.
#include <map>

#include "foundation/message.h"
#include "tests/peer/behaviour.h"

namespace peer {

// Answers true with the reply when m asks for one and no rule mutes it.
bool answer(const nv::message& request, const std::map<uint32_t, Rule>& rules, nv::message& reply);

} // namespace peer
