/*
 * Plays a Vinex agent by answering requests to its own handlers and passing others on to a target
 * behind a route. Control lines set the answers and neighbours and report the runs and routes that
 * requests have left behind; answer reads and updates that same state. A route id granted by
 * answer is what unwrap later looks for: unwrap strips the route from the request, the device
 * answers as the target, and rewrap puts the route back before the reply's sender. Until a first
 * control line arrives, answer and unwrap both return false.
 */
#include "tests/peer/vinex_agent.h"

#include "tests/peer/hex.h"

namespace peer {

namespace {

uint32_t u32(uint32_t id) { return nv::FIELD_U32 | id; }
const uint32_t TO = nv::FIELD_U32_ARRAY | SYS_TO;
const uint32_t FROM = nv::FIELD_U32_ARRAY | SYS_FROM;
const uint32_t OBJS = nv::FIELD_MESSAGE_ARRAY | STD_OBJS;
enum : uint32_t {
    ROUTE_HANDLER = 2,
    CMD_ROUTE = 2001,
    CMD_VINEX_START = 9,
    CMD_END_DISCOVERY = 5,
    VINEX_ENABLED = nv::FIELD_BOOL | 1,
    ROUTE_SECURE = nv::FIELD_BOOL | 6,
};

bool isPath(const vector<uint32_t>& to, uint32_t first, uint32_t second)
{
    return to.size() == 2 && to[0] == first && to[1] == second;
}

} // namespace

void VinexAgent::control(std::istringstream& in, std::vector<std::string>& lines)
{
    // The order follows the Answer enum, because the index is cast straight to it. "secure" is a
    // second word for OK, used for routes.
    static const char* const ANSWERS[] = {"ok", "legacy", "notallowed", "failed"};
    auto answerOf = [&](const std::string& word, Answer& to) {
        for (int i = 0; i < 4; ++i)
            if (word == ANSWERS[i] || (i == OK && word == "secure")) {
                to = static_cast<Answer>(i);
                return true;
            }
        return false;
    };
    std::string key, value;
    in >> key;
    // Any control line turns the agent on, whatever its key.
    on = true;
    if (key == "start" || key == "route") {
        in >> value;
        Answer& to = key == "start" ? startAnswer : routeAnswer;
        // "legacy" describes a kind of route, so it is reported as an error for "start".
        lines.push_back(answerOf(value, to) && !(key == "start" && to == LEGACY) ? "ok" : "error vinex " + key);
    } else if (key == "enabled") {
        in >> value;
        enabled = value == "1";
        lines.push_back("ok");
    } else if (key == "neighbour") {
        in >> value;
        std::vector<uint8_t> bytes;
        nv::message fields;
        if (!peerParseHex(value, bytes) || !fields.unflatten(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
            lines.push_back("error vinex neighbour");
            return;
        }
        // Overwrites any id the hex carried. Ids go on counting after "clear", so a test never
        // sees one reused.
        fields.setU32(u32(STD_ID), nextNeighbour);
        neighbours.push_back(fields);
        lines.push_back("ok " + std::to_string(nextNeighbour++));
    } else if (key == "clear") {
        neighbours.clear();
        lines.push_back("ok");
    } else if (key == "loginreply") {
        in >> key;
        // Skips the blanks before the value, then takes the rest of the line, so that a value may
        // contain spaces.
        std::getline(in >> std::ws, value);
        lines.push_back(targetReplies.set(key, value) ? "ok" : "error vinex loginreply");
    } else if (key == "runs") {
        lines.push_back("runs " + std::to_string(runs.size()));
        for (const auto& r : runs)
            lines.push_back(std::to_string(r.first) + " polls " + std::to_string(r.second.polls) + " ended " +
                            (r.second.ended ? "1" : "0"));
    } else if (key == "routes") {
        std::string line = "routes " + std::to_string(routes.size());
        for (uint32_t id : routes)
            line += " " + std::to_string(id);
        lines.push_back(line);
    } else {
        lines.push_back("error vinex " + key);
    }
}

// Leaves the reply without fields when the request expects none; callers check fieldCount() before
// they add their own.
void VinexAgent::replyTo(const nv::message& request, nv::message& reply, uint32_t code) const
{
    reply = nv::message();
    if (!request.getBool(nv::FIELD_BOOL | SYS_REPLYEXP, false))
        return;
    // Sender and receiver change places, and the request id is copied so the client can match the
    // reply.
    reply.setU32Array(TO, request.getU32Array(FROM));
    reply.setU32Array(FROM, request.getU32Array(TO));
    reply.setU32(u32(SYS_TYPE), 2);
    reply.setU32(u32(SYS_REQID), request.getU32(u32(SYS_REQID), 0));
    reply.setU32(u32(SYS_CMD), request.getU32(u32(SYS_CMD), 0));
    reply.setU32(u32(SYS_STATUS), code ? 2 : 1);
    if (code)
        reply.setU32(u32(SYS_ERRNO), code);
}

bool VinexAgent::answer(const nv::message& request, nv::message& reply)
{
    if (!on)
        return false;
    const vector<uint32_t> to = request.getU32Array(TO);
    const uint32_t command = request.getU32(u32(SYS_CMD), 0);
    auto codeOf = [](Answer a) { return a == NOT_ALLOWED ? uint32_t(ERROR_NOTALLOWED) : uint32_t(ERROR_FAILED); };
    if (isPath(to, 127, 2) && command == CMD_VINEX_START) {
        replyTo(request, reply, startAnswer == OK ? 0 : codeOf(startAnswer));
        return true;
    }
    if (isPath(to, 127, 2) && command == CMD_GET) {
        replyTo(request, reply, 0);
        if (reply.fieldCount())
            reply.setBool(VINEX_ENABLED, enabled);
        return true;
    }
    if (to.size() == 1 && to[0] == ROUTE_HANDLER && command == CMD_ROUTE) {
        // Refusals return before an id is used up. LEGACY still grants a route, but with the
        // secure flag false.
        if (routeAnswer == NOT_ALLOWED || routeAnswer == FAILED) {
            replyTo(request, reply, codeOf(routeAnswer));
            return true;
        }
        // Recorded here for unwrap to accept. The first id is 0x100, so "routes" then prints
        // "routes 1 256".
        routes.push_back(nextRoute);
        replyTo(request, reply, 0);
        if (reply.fieldCount()) {
            reply.setU32(u32(STD_ID), nextRoute);
            reply.setBool(ROUTE_SECURE, routeAnswer == OK);
        }
        ++nextRoute;
        return true;
    }
    if (!isPath(to, 127, 4))
        return false;
    const uint32_t run = request.getU32(u32(STD_ID), 0);
    auto found = runs.find(run);
    if (command == CMD_START) {
        // The first run gets id 0x40 and is listed as "64 polls 0 ended 0".
        runs[nextRun] = Run();
        replyTo(request, reply, 0);
        if (reply.fieldCount())
            reply.setU32(u32(STD_ID), nextRun);
        ++nextRun;
    } else if (command == CMD_END_DISCOVERY) {
        // The run is marked and not erased, so its poll count can still be read and ending it
        // twice succeeds.
        if (found != runs.end())
            found->second.ended = true;
        replyTo(request, reply, found != runs.end() ? 0 : uint32_t(ERROR_UNKNOWNID));
    } else if (command == CMD_GETALL) {
        // Only a live run sees the neighbours; any other id an empty list.
        replyTo(request, reply, 0);
        const bool live = found != runs.end() && !found->second.ended;
        // Polls count after the end as well, which lets a test notice a client that goes on
        // polling.
        if (found != runs.end())
            ++found->second.polls;
        vector<nv::byte_vector>& objs = reply.mutableMessageArray(OBJS);
        for (size_t i = 0; live && i < neighbours.size(); ++i)
            objs.add(neighbours[i].flatten());
        reply.setU32(u32(STD_OBJ_COUNT), live ? static_cast<uint32_t>(neighbours.size()) : 0);
        // The list and count were added without a fieldCount() check, so an unwanted reply is
        // emptied again here.
        if (!request.getBool(nv::FIELD_BOOL | SYS_REPLYEXP, false))
            reply = nv::message();
    } else if (command == CMD_GETPOLICIES) {
        replyTo(request, reply, ERROR_NOTIMP);
    } else {
        // Subscriptions and the rest: accepted, nothing to add.
        replyTo(request, reply, 0);
    }
    return true;
}

bool VinexAgent::unwrap(nv::message& request, uint32_t& route) const
{
    const vector<uint32_t> to = request.getU32Array(TO);
    // At least one id must follow the route: [2, 256, 13, 4] becomes [13, 4] with route 256, while
    // [2, 256] is left alone.
    if (!on || to.size() < 3 || to[0] != ROUTE_HANDLER)
        return false;
    bool granted = false;
    for (uint32_t id : routes)
        granted = granted || id == to[1];
    if (!granted)
        return false;
    route = to[1];
    vector<uint32_t> rest;
    for (uint32_t i = 2; i < to.size(); ++i)
        rest.add(to[i]);
    request.setU32Array(TO, rest);
    return true;
}

// The reverse of unwrap: a reply from [13, 4] over route 256 is sent as from [2, 256, 13, 4].
void VinexAgent::rewrap(nv::message& reply, uint32_t route)
{
    const vector<uint32_t> from = reply.getU32Array(FROM);
    vector<uint32_t> full;
    full.add(ROUTE_HANDLER);
    full.add(route);
    for (uint32_t i = 0; i < from.size(); ++i)
        full.add(from[i]);
    reply.setU32Array(FROM, full);
}

} // namespace peer
