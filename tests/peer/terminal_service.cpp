/*
 * Plays the device's end of terminal sessions by turning request messages into outgoing ones. A
 * request either opens a session, once its password matches one of the given users, or acts on the
 * open session its id names. Typed bytes pass through a small line editor or a plain echo, and the
 * resulting output is cut into pieces and queued on the session. One release step moves queued
 * messages out in order while the unacknowledged count allows; input, acknowledgements and control
 * verbs all go through it. Ended sessions stay in the map so that they can still be listed.
 */
#include "tests/peer/terminal_service.h"

#include <stdlib.h>

#include "foundation/message_fields.h"
#include "tests/peer/hex.h"

namespace peer {

namespace {

enum : uint32_t {
    CMD_OPEN = 0xA0065,
    CMD_END = 0xA0066,
    CMD_DATA = 0xA0067,
    CMD_SIZE = 0xA0068,
    KEY_ID = 0x08FE0001,
    KEY_PASSWORD = 0x20000001,
    KEY_BYTES = 0x30000002,
    KEY_RECEIVED = 0x08000003,
    KEY_COLUMNS = 0x08000005,
    KEY_ROWS = 0x08000006,
    KEY_KIND = 0x08000008,
    KEY_ADDRESS = 0x20000009,
    KEY_USER = 0x2000000A,
    // Output leaves in messages of at most this many bytes, as a device
    // writes its terminal's buffer.
    OUTPUT_PIECE = 1024,
    // "flood N" stops here: a test asks for megabytes, not gigabytes.
    FLOOD_LIMIT = 64u << 20,
};

const char PROMPT[] = "[admin@peer] > ";

std::string text(const string& s) { return std::string(s.c_str(), s.length()); }

nv::message replyTo(const nv::message& request)
{
    nv::message reply;
    // Sender and receiver swap places, so the reply goes back the way the request came.
    reply.setU32Array(nv::FIELD_U32_ARRAY | SYS_TO, request.getU32Array(nv::FIELD_U32_ARRAY | SYS_FROM));
    reply.setU32Array(nv::FIELD_U32_ARRAY | SYS_FROM, request.getU32Array(nv::FIELD_U32_ARRAY | SYS_TO));
    reply.setU32(nv::FIELD_U32 | SYS_TYPE, 2);
    if (request.hasU32(nv::FIELD_U32 | SYS_REQID))
        reply.setU32(nv::FIELD_U32 | SYS_REQID, request.getU32(nv::FIELD_U32 | SYS_REQID, 0));
    reply.setU32(nv::FIELD_U32 | SYS_CMD, request.getU32(nv::FIELD_U32 | SYS_CMD, 0));
    reply.setU32(nv::FIELD_U32 | SYS_STATUS, 1);
    return reply;
}

// Text, colour changes, line feeds and line drawing in a fixed cycle, so a
// flood looks the same on every run.
std::string floodBytes(size_t n)
{
    static const char* const pieces[] = {"flood text ",
                                         "\x1b[31m",
                                         "0123456789",
                                         "\x1b[1;44m",
                                         "\r\n",
                                         "\x0e"
                                         "lqk\x0f",
                                         "\x1b[0m",
                                         "abcdefghijklmnopqrstuvwxyz",
                                         "\t",
                                         "\r\n"};
    std::string out;
    out.reserve(n);
    // The last piece may overshoot and is cut by the resize. For n = 15 the first two pieces make
    // 11 + 5 = 16 bytes, so the result ends inside an escape sequence.
    for (size_t i = 0; out.size() < n; ++i)
        out += pieces[i % (sizeof pieces / sizeof pieces[0])];
    out.resize(n);
    return out;
}

bool readNumber(std::istringstream& in, uint32_t& n)
{
    std::string word;
    in >> word;
    char* end = nullptr;
    n = static_cast<uint32_t>(strtoul(word.c_str(), &end, 0));
    // The whole word must be a number: "12x" and a missing word are refused, though n is written
    // either way.
    return !word.empty() && *end == '\0';
}

} // namespace

std::string terminalTestScreen()
{
    std::string s;
    // Something in the alternate buffer first: leaving it must bring the
    // main screen back as it was.
    s += "\x1b[?47h\x1b[2J\x1b[Halternate buffer\x1b[?47l";
    s += "\x1b[2J\x1b[H\x1b[1mterminal test screen\x1b[0m\r\n";
    for (int c = 0; c < 8; ++c)
        s += "\x1b[3" + std::to_string(c) + "m fg" + std::to_string(c);
    s += "\x1b[0m\r\n";
    for (int c = 0; c < 8; ++c)
        s += "\x1b[4" + std::to_string(c) + "m bg" + std::to_string(c);
    s += "\x1b[0m\r\n\x1b[4munderline\x1b[0m \x1b[7mreverse\x1b[0m \x1b[1;32mbold green\x1b[0m\r\n";
    // A box in the line-drawing set, through G0 and through SO/SI.
    s += "\x1b(0lqqqqqqqqqqk\x1b(B\r\n";
    // G1 is given the line-drawing set here, so that SO (0x0e) switches to it and SI (0x0f) back
    // to G0.
    s += "\x1b)0\x0ex\x0f line set \x0ex\x0f\r\n";
    s += "\x1b(0mqqqqqqqqqqj\x1b(B\r\n";
    // A region of lines 10-14 that scrolls five lines of its own.
    s += "\x1b[10;14r\x1b[10;1H";
    for (int i = 1; i <= 8; ++i)
        s += "region line " + std::to_string(i) + (i < 8 ? "\r\n" : "");
    s += "\x1b[r\x1b[16;1Hbelow the region";
    s += "\x1b[18;1H";
    return s;
}

TerminalService::Terminal* TerminalService::find(uint32_t id)
{
    auto found = terminals.find(id);
    return found == terminals.end() ? nullptr : &found->second;
}

TerminalService::Terminal* TerminalService::findArgument(std::istringstream& in)
{
    uint32_t id = 0;
    if (!readNumber(in, id))
        return nullptr;
    Terminal* t = find(id);
    // The control verbs treat an ended session like an unknown one, although the map still has it.
    return t && !t->ended ? t : nullptr;
}

nv::message TerminalService::toClient(const Terminal& t, uint32_t command) const
{
    nv::message m;
    // The route saved at opening leads to the client, since output may arise without a request to
    // answer.
    m.setU32Array(nv::FIELD_U32_ARRAY | SYS_TO, t.route);
    vector<uint32_t> from;
    from.push_back(PATH);
    m.setU32Array(nv::FIELD_U32_ARRAY | SYS_FROM, from);
    m.setU32(nv::FIELD_U32 | SYS_CMD, command);
    return m;
}

bool TerminalService::handle(const nv::message& request, const std::vector<LoginUser>& users,
                             std::vector<nv::message>& out)
{
    vector<uint32_t> to = request.getU32Array(nv::FIELD_U32_ARRAY | SYS_TO);
    // False is for requests addressed elsewhere. Past this point every request is consumed, even
    // one for an unknown or ended session, which gets no answer.
    if (to.size() != 1 || to[0] != PATH)
        return false;
    uint32_t command = request.getU32(nv::FIELD_U32 | SYS_CMD, 0);
    if (command == CMD_OPEN) {
        open(request, users, out);
        return true;
    }
    Terminal* t = find(request.getU32(KEY_ID, 0));
    if (!t || t->ended)
        return true;
    if (command == CMD_END) {
        t->ended = true;
        // An end from the client drops the held output and sends nothing back.
        t->held.clear();
    } else if (command == CMD_SIZE) {
        t->columns = request.getU32(KEY_COLUMNS, t->columns);
        t->rows = request.getU32(KEY_ROWS, t->rows);
    } else if (command == CMD_DATA) {
        if (request.hasU32(KEY_RECEIVED)) {
            // The field is the client's total so far, not an increment, so it replaces the old
            // value.
            t->acked = request.getU32(KEY_RECEIVED, 0);
            ++t->acks;
        }
        // Older held output goes first, using the room the acknowledgement made; output caused by
        // the bytes below queues behind it.
        release(*t, out);
        if (request.hasField(KEY_BYTES)) {
            const nv::byte_vector& bytes = request.rawValue(KEY_BYTES);
            input(*t, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), out);
        }
    }
    return true;
}

void TerminalService::open(const nv::message& request, const std::vector<LoginUser>& users,
                           std::vector<nv::message>& out)
{
    nv::message reply = replyTo(request);
    const std::string password = text(request.getString(KEY_PASSWORD, string()));
    const LoginUser* user = nullptr;
    // An empty password matches nobody. When several users have the same password, the last in the
    // list is taken.
    for (const LoginUser& u : users)
        if (!password.empty() && u.password == password)
            user = &u;
    if (!user) {
        reply.setU32(nv::FIELD_U32 | SYS_STATUS, 2);
        reply.setU32(nv::FIELD_U32 | SYS_ERRNO, ERROR_NOTALLOWED);
        reply.setString(nv::FIELD_STRING | SYS_ERRSTR, string("not allowed"));
        out.push_back(reply);
        return;
    }
    Terminal t;
    // Ids start at 1, so a request without an id, which is read as 0, finds no session.
    t.id = nextId++;
    t.kind = request.getU32(KEY_KIND, 0);
    t.address = text(request.getString(KEY_ADDRESS, string()));
    t.user = text(request.getString(KEY_USER, string(user->name.c_str())));
    t.columns = request.getU32(KEY_COLUMNS, 0);
    t.rows = request.getU32(KEY_ROWS, 0);
    t.route = request.getU32Array(nv::FIELD_U32_ARRAY | SYS_FROM);
    reply.setU32(KEY_ID, t.id);
    // The reply with the id goes out ahead of the greeting, so the client knows its session before
    // the first output.
    out.push_back(reply);
    // The greeting must work on the copy in the map: its sent count and held messages have to
    // outlast this call.
    Terminal& kept = terminals[t.id] = t;
    if (kept.kind == 0)
        output(kept, std::string("Quendrix test device console\r\n\r\n") + PROMPT, out);
    else
        output(kept, "connected to " + kept.address + " as " + kept.user + "\r\n", out);
}

void TerminalService::input(Terminal& t, const std::string& bytes, std::vector<nv::message>& out)
{
    if (t.kind != 0) {
        // The remote side echoes; a return comes back as a line end.
        std::string echo;
        for (char c : bytes)
            echo += c == '\r' ? std::string("\r\n") : std::string(1, c);
        output(t, echo, out);
        return;
    }
    std::string echo;
    for (char c : bytes) {
        // A line such as "exit" can end the session in the middle of the input; the bytes after it
        // are dropped.
        if (t.ended)
            break;
        if (c == '\r' || c == '\n') {
            // The echo goes out before the line runs, so the typed text stands ahead of the
            // command's output. Both characters end a line: "size\r\n" prints the size, then runs
            // an empty line that brings a second prompt.
            output(t, echo + "\r\n", out);
            echo.clear();
            runLine(t, out);
        } else if (c == 0x7f || c == 0x08) {
            // With nothing typed there is no echo either, so a backspace can't eat into the
            // prompt.
            if (!t.line.empty()) {
                t.line.pop_back();
                echo += "\b \b";
            }
        } else if (c == 0x04) {
            if (t.line.empty()) {
                output(t, echo, out);
                echo.clear();
                finish(t, out);
            }
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            t.line += c;
            echo += c;
        }
    }
    if (!echo.empty() && !t.ended)
        output(t, echo, out);
}

void TerminalService::runLine(Terminal& t, std::vector<nv::message>& out)
{
    std::istringstream in(t.line);
    t.line.clear();
    std::string word;
    in >> word;
    if (word.empty()) {
    } else if (word == "vt") {
        output(t, terminalTestScreen(), out);
    } else if (word == "size") {
        output(t, std::to_string(t.columns) + "x" + std::to_string(t.rows) + "\r\n", out);
    } else if (word == "flood") {
        uint32_t n = 0;
        if (readNumber(in, n))
            output(t, floodBytes(n < FLOOD_LIMIT ? n : FLOOD_LIMIT), out);
        else
            output(t, "flood needs a number\r\n", out);
    } else if (word == "exit") {
        finish(t, out);
        // Returning here keeps a prompt from following the end message.
        return;
    } else {
        output(t, "bad command name " + word + "\r\n", out);
    }
    output(t, PROMPT, out);
}

void TerminalService::output(Terminal& t, const std::string& bytes, std::vector<nv::message>& out)
{
    // 2500 bytes become pieces of 1024, 1024 and 452; empty output queues nothing.
    for (size_t at = 0; at < bytes.size(); at += OUTPUT_PIECE) {
        std::string piece = bytes.substr(at, OUTPUT_PIECE);
        nv::message m = toClient(t, CMD_DATA);
        m.setRaw(KEY_BYTES, nv::byte_vector(piece.data(), piece.size()));
        t.held.push_back(m);
    }
    release(t, out);
}

void TerminalService::release(Terminal& t, std::vector<nv::message>& out)
{
    // The acknowledged count is the client's running total, modulo 2^32 as
    // the field is.
    size_t i = 0;
    for (; i < t.held.size(); ++i) {
        // The test looks at what is already out, so one message may overshoot: with a window of
        // 1000 and nothing acknowledged, a first piece of 1024 goes and the next waits. Unsigned
        // subtraction keeps the difference right when the total wraps: 5 - 4294967290 gives 11.
        uint32_t unacknowledged = static_cast<uint32_t>(t.sent) - t.acked;
        if (window != 0 && unacknowledged > window)
            break;
        t.sent += t.held[i].rawValue(KEY_BYTES).size();
        out.push_back(t.held[i]);
    }
    t.held.erase(t.held.begin(), t.held.begin() + static_cast<long>(i));
}

void TerminalService::finish(Terminal& t, std::vector<nv::message>& out)
{
    // What the window still allows goes out first and the rest is dropped, so the end message
    // comes last.
    release(t, out);
    t.held.clear();
    t.ended = true;
    out.push_back(toClient(t, CMD_END));
}

std::vector<std::string> TerminalService::list() const
{
    std::vector<std::string> lines;
    // The count includes ended sessions, as each of them has a line below.
    lines.push_back("terminals " + std::to_string(terminals.size()));
    for (const auto& entry : terminals) {
        const Terminal& t = entry.second;
        lines.push_back(std::to_string(t.id) + " kind " + std::to_string(t.kind) + " address " +
                        (t.address.empty() ? "-" : t.address) + " user " + (t.user.empty() ? "-" : t.user) + " size " +
                        std::to_string(t.columns) + "x" + std::to_string(t.rows) + " sent " + std::to_string(t.sent) +
                        " acks " + std::to_string(t.acks) + " acked " + std::to_string(t.acked) +
                        (t.ended ? " ended" : " open"));
    }
    return lines;
}

std::string TerminalService::send(std::istringstream& in, std::vector<nv::message>& out)
{
    Terminal* t = findArgument(in);
    std::string hex;
    in >> hex;
    std::vector<uint8_t> bytes;
    if (!t || !peerParseHex(hex, bytes))
        return "error termsend";
    nv::message m = toClient(*t, CMD_DATA);
    m.setRaw(KEY_BYTES, nv::byte_vector(bytes.data(), bytes.size()));
    // The bytes stay one message however long they are, unlike shell output, so the test decides
    // the message size.
    t->held.push_back(m);
    release(*t, out);
    return "ok";
}

std::string TerminalService::burst(std::istringstream& in, std::vector<nv::message>& out)
{
    Terminal* t = findArgument(in);
    uint32_t count = 0;
    std::string hex;
    // The count stands before the hexadecimal word on the line, so it is read here and judged with
    // the rest below.
    bool counted = readNumber(in, count);
    in >> hex;
    std::vector<uint8_t> bytes;
    if (!t || !counted || count == 0 || count > 10000 || !peerParseHex(hex, bytes))
        return "error termburst";
    for (uint32_t i = 0; i < count; ++i) {
        nv::message m = toClient(*t, CMD_DATA);
        m.setRaw(KEY_BYTES, nv::byte_vector(bytes.data(), bytes.size()));
        t->held.push_back(m);
    }
    // The whole burst is queued before a single release, so what the window holds back stays
    // queued in order.
    release(*t, out);
    return "ok";
}

std::string TerminalService::end(std::istringstream& in, std::vector<nv::message>& out)
{
    Terminal* t = findArgument(in);
    if (!t)
        return "error termend";
    finish(*t, out);
    return "ok";
}

} // namespace peer
