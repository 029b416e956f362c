#pragma once
// The device's answers to the login road: the login information at [13, 4]
// (command 7) with fields a test sets, or an error; and the snapform
// capability word at [120] (command 5).
#include <stdint.h>

#include <string>
#include <vector>

#include "foundation/message.h"
#include "tests/peer/peer_login.h"

namespace peer {

class DeviceReplies {
public:
    DeviceReplies();
    // "minversion", "skin", "board", "arch", "family", "daughter" (texts),
    // "permissions", "capability" (numbers), "defaultconfig", "haspwd",
    // "passwordchange" (bools 19, 28 and 38: 0 or 1), "features" (numbers joined by ","), "field KEY VALUE" (any
    // field by its key in hexadecimal: a text or a number by its type),
    // "error CODE [TEXT]", "ok" (no error); false for a bad line.
    bool set(const std::string& key, const std::string& value);
    // Fills the reply for a request to [13, 4] command 7 or [120] command 5,
    // and for the legacy login at [13, 4]: command 4 gives a fresh challenge,
    // command 1's response is checked against the users with MD5 of a zero
    // byte, the password and the challenge; false for any other request.
    bool answer(const nv::message& request, const std::vector<LoginUser>& users, nv::message& reply);

private:
    void address(const nv::message& request, nv::message& reply) const;
    void refuse(nv::message& reply, uint32_t code, const std::string& text) const;

    Bytes challenge; // the last one given, used once
    nv::message login;
    uint32_t capability = 1;
    uint32_t errorCode = 0; // 0: no error
    std::string errorText;
};

} // namespace peer
