#pragma once
// Replies with fields of their own per device path and command, the
// notifications a test pushes from a path, and the count of requests per
// path and command. Control lines:
//   reply PATH CMD HEX          the reply carries the fields of the M2 message
//   reply PATH CMD error CODE [TEXT]   an error reply
//   reply PATH CMD none         back to the plain answer
//   asked PATH CMD              → "asked N": requests seen at the path
//   lastasked PATH CMD          → "lastasked HEX": the last such request
//                               (its M2 bytes), or "lastasked none"
//   counters requests           → "counters N", then "PATH CMD COUNT" for
//                               each path and command asked
// resetcounters forgets the counts and the last requests.
//   push PATH CMD [HEX]         a notification from PATH with the command
//                               and the fields, to the route of the last
//                               request to PATH's first handler
// PATH is like "17" or "24,8"; CMD is decimal or 0x-hexadecimal.
#include <stdint.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/message.h"

namespace peer {

class PathReplies {
public:
    // Counts the request and remembers its route back.
    void seen(const nv::message& request);
    // True with the reply when one is set for the request's path and command
    // and the request expects a reply.
    bool answer(const nv::message& request, nv::message& reply) const;

    // The control verbs: each answers its line.
    std::string reply(std::istringstream& in);
    std::string asked(std::istringstream& in);
    std::string lastAsked(std::istringstream& in) const;
    // "PATH CMD COUNT" per path and command, in path order.
    std::vector<std::string> counterLines() const;
    void resetCounts();
    // Builds the notification of a "push" line; false with the error line.
    bool push(std::istringstream& in, nv::message& note, std::string& answer) const;

private:
    typedef std::pair<std::vector<uint32_t>, uint32_t> Key;
    struct Body {
        nv::message fields;
        bool error = false;
        uint32_t code = 0;
        std::string text;
    };
    std::map<Key, Body> bodies;
    std::map<Key, size_t> counts;
    std::map<Key, nv::message> lastRequests;
    std::map<uint32_t, std::vector<uint32_t>> routes; // by the path's first id
};

} // namespace peer
