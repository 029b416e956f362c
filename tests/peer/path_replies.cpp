/*
 * Answers requests from a table of scripted replies keyed by path and command, which control lines
 * fill. Incoming requests are recorded by seen, apart from answer, and the sender path stored
 * there becomes the destination of a later push, so a push needs an earlier request. The control
 * verbs share small parsers that turn down a malformed path or number before a table is looked up
 * or changed.
 */
#include "tests/peer/path_replies.h"

#include <stdlib.h>

#include "tests/peer/hex.h"

namespace peer {

namespace {

// Base 0 lets the prefix choose the notation: "24,0x8" gives {24, 8}, and "010" gives 8. An empty
// part, as in "24,,8", or trailing characters fail, and path may then hold the ids read so far.
bool readPath(const std::string& text, std::vector<uint32_t>& path)
{
    path.clear();
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        char* end = nullptr;
        const unsigned long id = strtoul(part.c_str(), &end, 0);
        if (part.empty() || *end != '\0')
            return false;
        path.push_back(static_cast<uint32_t>(id));
    }
    return !path.empty();
}

bool readNumber(const std::string& text, uint32_t& number)
{
    char* end = nullptr;
    number = static_cast<uint32_t>(strtoul(text.c_str(), &end, 0));
    return !text.empty() && *end == '\0';
}

// Empty text is valid and gives a message without fields, which lets a push line leave out its
// hex.
bool readFields(const std::string& hex, nv::message& fields)
{
    fields = nv::message();
    if (hex.empty())
        return true;
    std::vector<uint8_t> bytes;
    return peerParseHex(hex, bytes) && fields.unflatten(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

std::vector<uint32_t> toVector(const vector<uint32_t>& v)
{
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < v.size(); ++i)
        out.push_back(v[i]);
    return out;
}

vector<uint32_t> fromVector(const std::vector<uint32_t>& v)
{
    vector<uint32_t> out;
    for (uint32_t id : v)
        out.push_back(id);
    return out;
}

} // namespace

void PathReplies::seen(const nv::message& request)
{
    const std::vector<uint32_t> to = toVector(request.getU32Array(nv::FIELD_U32_ARRAY | SYS_TO));
    if (to.empty())
        return;
    const Key key(to, request.getU32(nv::FIELD_U32 | SYS_CMD, 0));
    ++counts[key];
    lastRequests[key] = request;
    // Only the first id selects the route, so the latest request to any path below that id decides
    // where pushes go.
    routes[to[0]] = toVector(request.getU32Array(nv::FIELD_U32_ARRAY | SYS_FROM));
}

bool PathReplies::answer(const nv::message& request, nv::message& reply) const
{
    if (!request.getBool(nv::FIELD_BOOL | SYS_REPLYEXP, false))
        return false;
    const uint32_t command = request.getU32(nv::FIELD_U32 | SYS_CMD, 0);
    auto found = bodies.find(Key(toVector(request.getU32Array(nv::FIELD_U32_ARRAY | SYS_TO)), command));
    if (found == bodies.end())
        return false;
    const Body& body = found->second;
    // The scripted fields go in first, so the addressing and status set below replace any
    // same-numbered fields they carry.
    reply = body.fields;
    // A request from {7} to {24,8} gets its reply addressed to {7} from {24,8}.
    reply.setU32Array(nv::FIELD_U32_ARRAY | SYS_TO, request.getU32Array(nv::FIELD_U32_ARRAY | SYS_FROM));
    reply.setU32Array(nv::FIELD_U32_ARRAY | SYS_FROM, request.getU32Array(nv::FIELD_U32_ARRAY | SYS_TO));
    reply.setU32(nv::FIELD_U32 | SYS_TYPE, 2);
    if (request.hasU32(nv::FIELD_U32 | SYS_REQID))
        reply.setU32(nv::FIELD_U32 | SYS_REQID, request.getU32(nv::FIELD_U32 | SYS_REQID, 0));
    reply.setU32(nv::FIELD_U32 | SYS_CMD, command);
    reply.setU32(nv::FIELD_U32 | SYS_STATUS, body.error ? 2 : 1);
    if (body.error) {
        reply.setU32(nv::FIELD_U32 | SYS_ERRNO, body.code);
        if (!body.text.empty())
            reply.setString(nv::FIELD_STRING | SYS_ERRSTR, string(body.text.c_str()));
    }
    return true;
}

std::string PathReplies::reply(std::istringstream& in)
{
    std::string pathText, commandText, what;
    in >> pathText >> commandText >> what;
    Key key;
    if (!readPath(pathText, key.first) || !readNumber(commandText, key.second) || what.empty())
        return "error reply";
    if (what == "none") {
        bodies.erase(key);
        return "ok";
    }
    Body body;
    if (what == "error") {
        std::string code;
        in >> code;
        if (!readNumber(code, body.code))
            return "error reply";
        // The rest of the line is the text, blanks included. Without one it stays empty, and
        // answer then leaves out the error string.
        std::getline(in >> std::ws, body.text);
        body.error = true;
    } else if (!readFields(what, body.fields)) {
        return "error reply";
    }
    bodies[key] = body;
    return "ok";
}

std::string PathReplies::asked(std::istringstream& in)
{
    std::string pathText, commandText;
    in >> pathText >> commandText;
    Key key;
    if (!readPath(pathText, key.first) || !readNumber(commandText, key.second))
        return "error asked";
    // A lookup with find adds no entry, so asking about an unused path does not put a zero line
    // into counterLines.
    auto found = counts.find(key);
    return "asked " + std::to_string(found == counts.end() ? 0 : found->second);
}

std::string PathReplies::lastAsked(std::istringstream& in) const
{
    std::string pathText, commandText;
    in >> pathText >> commandText;
    Key key;
    if (!readPath(pathText, key.first) || !readNumber(commandText, key.second))
        return "error lastasked";
    auto found = lastRequests.find(key);
    if (found == lastRequests.end())
        return "lastasked none";
    const nv::byte_vector bytes = found->second.flatten();
    return "lastasked " + peerHex(bytes.data(), bytes.size());
}

std::vector<std::string> PathReplies::counterLines() const
{
    std::vector<std::string> lines;
    // The map compares ids as numbers, so path 8 is listed before 24, and 24 before 24,8.
    for (const auto& c : counts) {
        std::string path;
        for (uint32_t id : c.first.first)
            path += (path.empty() ? "" : ",") + std::to_string(id);
        lines.push_back(path + " " + std::to_string(c.first.second) + " " + std::to_string(c.second));
    }
    return lines;
}

// Scripted replies and routes are kept, so answers and pushes work as before.
void PathReplies::resetCounts()
{
    counts.clear();
    lastRequests.clear();
}

bool PathReplies::push(std::istringstream& in, nv::message& note, std::string& answer) const
{
    std::string pathText, commandText, hex;
    in >> pathText >> commandText >> hex;
    std::vector<uint32_t> path;
    uint32_t command = 0;
    if (!readPath(pathText, path) || !readNumber(commandText, command) || !readFields(hex, note)) {
        answer = "error push";
        return false;
    }
    // Matching on the first id alone means that a request to 20,0 also opens the way for a push
    // from 20,5.
    auto route = routes.find(path[0]);
    if (route == routes.end()) {
        answer = "error push: nothing asked at that path";
        return false;
    }
    // These are set after the hex has been read into note, so the line's path and command win over
    // any in the hex.
    note.setU32Array(nv::FIELD_U32_ARRAY | SYS_TO, fromVector(route->second));
    note.setU32Array(nv::FIELD_U32_ARRAY | SYS_FROM, fromVector(path));
    note.setU32(nv::FIELD_U32 | SYS_CMD, command);
    answer = "ok";
    return true;
}

} // namespace peer
