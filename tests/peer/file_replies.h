#pragma once
// The replies of the file handler [2, 2], shared by the descriptor files and
// the device's own file store.
#include <stdint.h>

#include <string>

#include "foundation/message.h"

namespace peer {

// A reply to a request: routing reversed, its id and command, status 1.
nv::message fileReplyTo(const nv::message& request);
// An error reply with a code and (when not empty) a text.
nv::message fileErrorTo(const nv::message& request, uint32_t code, const std::string& text);

} // namespace peer
