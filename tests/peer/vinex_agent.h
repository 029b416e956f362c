#pragma once
// The device as a Vinex agent with devices behind it, on the client's one
// link: the agent's Vinex handler [127, 2] (command 9 starts Vinex, CMD_GET
// reads whether it runs, bool 1), its discovery [127, 4] (CMD_START gives a
// run id in STD_ID, CMD_GETALL with that id serves the neighbours the test
// put, command 5 ends the run), and routes: command 2001 to [2] gives a
// route id (STD_ID) and bool 6 for a secure target, and messages to
// [2, route, ...] are the target's, answered with its own login reply.
// Inert until a "vinex" line sets it up. Control lines (each answers one
// line):
//   vinex start ok|notallowed|failed   the answer to command 9
//   vinex enabled 0|1                  bool 1 of CMD_GET at [127, 2]
//   vinex route secure|legacy|notallowed|failed   the answer to 2001
//   vinex neighbour HEX                a neighbour's fields → "ok ID"
//   vinex clear                        no neighbours
//   vinex loginreply KEY VALUE         the target's login reply
//   vinex runs                         → "runs N", then per run
//                                      "ID polls P ended 0|1"
//   vinex routes                       → "routes N IDS..." (granted routes)
#include <stdint.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/message.h"
#include "tests/peer/device_replies.h"

namespace peer {

class VinexAgent {
public:
    // A "vinex" control line; the answer lines go to `lines`.
    void control(std::istringstream& in, std::vector<std::string>& lines);
    // True with the reply when the request is one of the agent's own
    // (reply empty when none is expected).
    bool answer(const nv::message& request, nv::message& reply);
    // A message to [2, route, ...] over a granted route loses those two
    // ids, so that the device answers it as the target; false for others.
    bool unwrap(nv::message& request, uint32_t& route) const;
    // The target's reply names its sender through the route again.
    static void rewrap(nv::message& reply, uint32_t route);
    // The target's own login reply.
    DeviceReplies& target() { return targetReplies; }

private:
    enum Answer { OK, LEGACY, NOT_ALLOWED, FAILED };
    struct Run {
        uint32_t polls = 0;
        bool ended = false;
    };
    void replyTo(const nv::message& request, nv::message& reply, uint32_t code) const;

    bool on = false;
    Answer startAnswer = OK;
    bool enabled = true;
    Answer routeAnswer = OK;
    std::vector<nv::message> neighbours;
    uint32_t nextNeighbour = 1;
    std::map<uint32_t, Run> runs;
    uint32_t nextRun = 0x40;
    std::vector<uint32_t> routes;
    uint32_t nextRoute = 0x100;
    DeviceReplies targetReplies;
};

} // namespace peer
