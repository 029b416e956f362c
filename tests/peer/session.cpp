/*
 * Plays the device for one control connection: text lines set up users, rules, files and tables,
 * and the links accepted on the session's ports are served from that state. Control bytes go
 * through onControl and command to a handler. Link bytes go through onLinkReadable and onFrame to
 * the secure, legacy, block or plain form, and opened messages meet in onMessage. The event loop
 * must keep calling checkWait, which answers waits and runs tickers. Per-link state is keyed by
 * the Link's address, so closed links stay in the list.
 */
#include "tests/peer/session.h"

#include <errno.h>
#include <stdio.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>
#include <sstream>
#include <utility>

#include "foundation/message.h"
#include "tests/peer/generated_tables.h"
#include "tests/peer/hex.h"
#include "tests/peer/script.h"
#include "tests/peer/device_objects.h"
#include "tests/peer/table_control.h"
#include "tests/peer/tools_set.h"

namespace peer {

// Takes over fd, which the destructor closes. The device's own objects enter the tables before a
// control line can add others.
Session::Session(int fd) : control(fd) { makeDeviceObjects(tables); }

Session::~Session()
{
    for (int fd : listeners)
        close(fd);
    for (int fd : fillers)
        close(fd);
    close(control);
}

void Session::reply(const std::string& line)
{
    std::string s = line + "\n";
    sendAll(control, s.data(), s.size());
}

// Runs each whole line in the bytes; a part line waits in lineBuffer for the next call. Given
// "listen" with its newline and then "set si", it runs the first and keeps the second. False means
// that quit was said, and the event loop then ends the whole peer, while gone ends only this
// session.
bool Session::onControl(const char* data, size_t length)
{
    lineBuffer.append(data, length);
    size_t end;
    while ((end = lineBuffer.find('\n')) != std::string::npos) {
        std::string line = lineBuffer.substr(0, end);
        lineBuffer.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!command(line))
            return false;
    }
    // A control line longer than this is no test of ours.
    if (lineBuffer.size() > (1u << 22))
        gone = true;
    return true;
}

// The link accepted last among those still open, or null. Verbs that act on a link use this one,
// so with two open links a test reaches only the later.
Link* Session::newest()
{
    for (auto it = links.rbegin(); it != links.rend(); ++it)
        if (!(*it)->closed)
            return it->get();
    return nullptr;
}

// Every control verb of the session, with what follows it on the line; the
// table verbs have a table of their own (tableCommand).
const Session::Verb Session::VERBS[] = {
    {"quit", "", &Session::onQuit},
    {"listen", "", &Session::onListen},
    {"full", "", &Session::onFull},
    {"set", "KEY VALUE", &Session::onSet},
    {"user", "NAME PASSWORD [SALTHEX]", &Session::onUser},
    {"legacyfirst", "", &Session::onLegacyFirst},
    {"seal", "HEX [HEX...]", &Session::onSeal},
    {"rule", "CMD STATUS ERRNO [ERRSTR]", &Session::onRule},
    {"mute", "CMD", &Session::onRule},
    {"send", "CH HEX", &Session::onSend},
    {"plain", "HEX", &Session::onSend},
    {"raw", "HEX", &Session::onSend},
    {"closemid", "", &Session::onSend},
    {"close", "", &Session::onClose},
    {"received", "", &Session::onReceived},
    {"messages", "", &Session::onMessages},
    {"wait", "bytes|messages|links|closed N MS", &Session::onWait},
    {"file", "NAME HEX [VERSION]", &Session::onFile},
    {"filetext", "NAME VERSION TEXT...", &Session::onFile},
    {"filecrc", "NAME CRC", &Session::onFileMark},
    {"fileversion", "NAME VERSION", &Session::onFileMark},
    {"fileset", "clear|dir PATH|generate SEED [COUNT]|tools|write PATH", &Session::onFileSet},
    {"filefault", "NAME KIND [ARG]", &Session::onFileFault},
    {"filestore", "put NAME SIZE SEED|mkdir NAME|dir PATH|sum NAME|log|open|fault NAME KIND [ARG]|object ID HEX|seed",
     &Session::onFileStore},
    {"counters", "[requests]", &Session::onCounters},
    {"resetcounters", "", &Session::onResetCounters},
    {"loginreply", "KEY VALUE", &Session::onLoginReply},
    {"tables", "", &Session::onTables},
    {"reply", "PATH CMD HEX|error CODE [TEXT]|none", &Session::onPathReply},
    {"asked", "PATH CMD", &Session::onPathReply},
    {"lastasked", "PATH CMD", &Session::onPathReply},
    {"push", "PATH CMD [HEX]", &Session::onPathReply},
    {"terminals", "", &Session::onTerminal},
    {"termsend", "ID HEX", &Session::onTerminal},
    {"termburst", "ID N HEX", &Session::onTerminal},
    {"termend", "ID", &Session::onTerminal},
    {"sinkport", "", &Session::onSinkPort},
    {"crash", "", &Session::onCrash},
    {"vinex", "start|enabled|route|neighbour|clear|loginreply|runs|routes ...", &Session::onVinex},
};

// Hands the rest of the line to the verb's handler, which also gets the verb because several verbs
// share one handler. What VERBS lacks is offered to the table commands, and what they do not take
// is answered with an error. Only quit makes this return false.
bool Session::command(const std::string& line)
{
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    for (const Verb& v : VERBS)
        if (verb == v.name)
            return (this->*v.handler)(verb, in);
    std::vector<std::string> lines;
    std::vector<nv::message> notes;
    if (tableCommand(tables, verb, in, lines, notes)) {
        for (const std::string& l : lines)
            reply(l);
        sendToClient(notes);
        return true;
    }
    reply("error unknown " + verb);
    return true;
}

bool Session::onQuit(const std::string&, std::istringstream&)
{
    reply("ok");
    return false;
}

// Port 0 lets the kernel choose a free port, which is read back for the answer. The event loop
// polls every entry of listeners, so a session may have several ports open.
bool Session::onListen(const std::string&, std::istringstream&)
{
    int fd = listenOn(0, 16);
    if (fd < 0) {
        reply("error listen");
        return true;
    }
    listeners.push_back(fd);
    reply("port " + std::to_string(localPort(fd)));
    return true;
}

bool Session::onFull(const std::string&, std::istringstream&)
{
    // A port whose accept queue is full: the kernel drops further SYNs,
    // so a client's connect stays pending until it gives up.
    int fd = listenOn(0, 0);
    if (fd < 0) {
        reply("error listen");
        return true;
    }
    uint16_t port = localPort(fd);
    // Kept in fillers and not in listeners, so the event loop never accepts from this port and its
    // queue stays full.
    fillers.push_back(fd);
    for (int i = 0; i < 3; ++i) {
        int c = connectTo(port);
        if (c >= 0)
            fillers.push_back(c);
        usleep(20000);
    }
    reply("port " + std::to_string(port));
    return true;
}

// Apart from ticker and termwindow, a key finds its owner by trial: behaviour, then the side
// switches, then the file server. The first to accept it ends the search, so a key known to two of
// them would reach only the earlier one.
bool Session::onSet(const std::string&, std::istringstream& in)
{
    std::string key, value;
    in >> key >> value;
    if (key == "ticker")
        return setTicker(in, value);
    if (key == "termwindow") {
        char* end = nullptr;
        unsigned long bytes = strtoul(value.c_str(), &end, 10);
        // The whole word must be a decimal number of at most 32 bits: 4294967295 passes, while 12x
        // stops at the x and is refused.
        bool number = !value.empty() && *end == '\0' && bytes <= 0xFFFFFFFFul;
        if (number)
            terminals.setWindow(static_cast<uint32_t>(bytes));
        reply(number ? "ok" : "error termwindow");
        return true;
    }
    bool known =
        setBehaviour(behaviour, key, value) || setSideSwitch(sides, key, value) || fileServer.setSwitch(key, value);
    reply(known ? "ok" : "error " + key);
    return true;
}

bool Session::onUser(const std::string&, std::istringstream& in)
{
    // The device's user table; the salt is random unless given.
    std::string name, password, saltHex;
    in >> name >> password >> saltHex;
    Bytes salt(16);
    if (saltHex.empty()) {
        std::random_device device;
        for (uint8_t& b : salt)
            b = static_cast<uint8_t>(device());
    } else if (!peerParseHex(saltHex, salt) || salt.size() != 16) {
        reply("error salt");
        return true;
    }
    if (name.empty() || password.empty()) {
        reply("error user");
        return true;
    }
    // Appended without a look for the same name, so a repeated name adds a second entry. A secure
    // side copies this table when it is made, so a user added after the link's first channel 6
    // frame is unknown to that link.
    users.push_back(makeLoginUser(name, password, salt));
    reply("ok");
    return true;
}

// Makes the link's legacy side if it has none, whatever the legacy switch says; from then on
// onFrame gives that side the link's channel 5 frames.
bool Session::onLegacyFirst(const std::string&, std::istringstream&)
{
    Link* link = newest();
    if (link)
        legacySide(*link).sendValueFirst();
    reply(link ? "ok" : "error no link");
    return true;
}

// All words are parsed before anything is sent, so one bad word sends nothing. A link with neither
// side, or whose secure login does not hold yet, gets the "no session" error.
bool Session::onSeal(const std::string&, std::istringstream& in)
{
    // Messages sealed as records of the newest link's secure side, all in
    // one piece.
    Link* link = newest();
    std::vector<Bytes> m2s;
    std::string hex;
    while (in >> hex) {
        Bytes m2;
        if (!peerParseHex(hex, m2)) {
            reply("error hex");
            return true;
        }
        m2s.push_back(m2);
    }
    bool sent = false;
    if (link && secureSides.count(link))
        sent = secureSides[link]->sendMessages(m2s);
    else if (link && legacySides.count(link))
        sent = legacySides[link]->sendMessages(m2s);
    reply(sent ? "ok" : "error no session");
    return true;
}

// The first three verbs are answered by pathReplies alone. The last, push, also builds a message,
// which goes to the client before the test gets its answer.
bool Session::onPathReply(const std::string& verb, std::istringstream& in)
{
    if (verb == "reply") {
        reply(pathReplies.reply(in));
    } else if (verb == "asked") {
        reply(pathReplies.asked(in));
    } else if (verb == "lastasked") {
        reply(pathReplies.lastAsked(in));
    } else {
        nv::message note;
        std::string answer;
        if (pathReplies.push(in, note, answer))
            sendToClient(std::vector<nv::message>(1, note));
        reply(answer);
    }
    return true;
}

// A later line for the same command replaces the earlier rule whole. An entry here also keeps the
// command from the file, terminal, path and login services in onMessage, so it gets the scripted
// answer unless the agent or a table takes it first.
bool Session::onRule(const std::string& verb, std::istringstream& in)
{
    uint32_t cmd = 0;
    in >> cmd;
    Rule r;
    if (verb == "mute") {
        r.mute = true;
    } else {
        in >> r.status >> r.errorNumber;
        std::getline(in >> std::ws, r.errorText);
    }
    rules[cmd] = r;
    reply("ok");
    return true;
}

// Sends at different depths on the newest link: raw puts the bytes on the stream as they are, send
// frames them on the given channel, plain makes them a message on the plain channel, and closemid
// breaks off inside a frame.
bool Session::onSend(const std::string& verb, std::istringstream& in)
{
    Link* link = newest();
    if (!link) {
        reply("error no link");
        return true;
    }
    int channel = behaviour.channel;
    std::string hex;
    if (verb == "send")
        in >> channel;
    in >> hex;
    Bytes bytes;
    if (verb != "closemid" && !peerParseHex(hex, bytes)) {
        reply("error hex");
        return true;
    }
    if (verb == "send")
        link->send(frame(static_cast<uint8_t>(channel), bytes), behaviour, 0);
    else if (verb == "plain")
        link->send(frame(behaviour.channel, plainMessage(bytes)), behaviour, 0);
    else if (verb == "raw")
        link->send(bytes, behaviour, 0);
    else {
        // A frame that promises 200 bytes and brings 10.
        Bytes half = {200, behaviour.channel};
        half.insert(half.end(), 10, 0x55);
        // Queued sends go out first, so that the half frame is the last thing on the stream; the
        // pause leaves 50 ms between it and the close.
        link->drain();
        link->sendNow(half);
        usleep(50000);
        link->closeNow();
    }
    reply("ok");
    return true;
}

bool Session::onClose(const std::string&, std::istringstream&)
{
    // What was sent before the close still goes out, then the FIN.
    Link* link = newest();
    if (link) {
        link->drain();
        link->closeNow();
    }
    reply(link ? "ok" : "error no link");
    return true;
}

bool Session::onReceived(const std::string&, std::istringstream&)
{
    if (!recording.whole()) {
        reply("error the record of received bytes passed its bound");
        return true;
    }
    reply("bytes " + peerHex(recording.bytes()));
    return true;
}

bool Session::onMessages(const std::string&, std::istringstream&)
{
    if (!recording.whole()) {
        reply("error the record of messages passed its bound");
        return true;
    }
    reply("messages " + std::to_string(recording.messages().size()));
    for (const Bytes& m : recording.messages())
        reply(peerHex(m));
    return true;
}

// Returns at once; the answer line comes from checkWait. Totals run from the session's start, so a
// wait already met is answered immediately. A new wait replaces an open one, which then gets no
// answer. With 2 messages recorded, "wait messages 3 500" gives "ok 3" if one more comes within
// 500 ms, else "timeout 2".
bool Session::onWait(const std::string&, std::istringstream& in)
{
    long ms = 0;
    wait = Wait();
    in >> wait.what >> wait.count >> ms;
    wait.deadline = Clock::now() + std::chrono::milliseconds(ms);
    checkWait(Clock::now());
    return true;
}

// Pushes messages through the reply path that the newest link's last readable message left in
// tableReplies, so they take the form that link uses. A link that has sent no such message has no
// entry, and the notes are dropped.
void Session::sendToClient(const std::vector<nv::message>& notes)
{
    Link* l = newest();
    // With no link, found is the end, so the test below stops before it reads l->closed.
    auto found = l ? tableReplies.find(l) : tableReplies.end();
    if (found == tableReplies.end() || l->closed)
        return;
    for (const nv::message& m : notes) {
        vector<unsigned char> bytes = m.flatten();
        found->second(Bytes(bytes.begin(), bytes.end()), 0);
    }
}

// Unlike sendToClient, this needs no earlier message from the client, and it passes all the
// messages on in one call, so that one read by the client may bring several. The form follows the
// side the link has: secure, then legacy, else plain.
void Session::sendTogether(const std::vector<nv::message>& notes)
{
    Link* l = newest();
    if (!l || notes.empty())
        return;
    std::vector<Bytes> m2s;
    for (const nv::message& m : notes) {
        vector<unsigned char> bytes = m.flatten();
        m2s.push_back(Bytes(bytes.begin(), bytes.end()));
    }
    if (secureSides.count(l)) {
        secureSides[l]->sendMessages(m2s);
    } else if (legacySides.count(l)) {
        legacySides[l]->sendMessages(m2s);
    } else {
        Bytes all;
        for (const Bytes& m2 : m2s) {
            Bytes f = frame(behaviour.channel, plainMessage(m2));
            all.insert(all.end(), f.begin(), f.end());
        }
        l->send(all, behaviour, 0);
    }
}

// For file, a line without a version leaves the preset 1 in place; a dash stores an empty version.
// filetext takes the rest of the line as contents, so they may hold spaces.
bool Session::onFile(const std::string& verb, std::istringstream& in)
{
    std::string name, data, version = "1";
    in >> name;
    Bytes bytes;
    if (verb == "file") {
        in >> data >> version;
        if (!peerParseHex(data, bytes) || name.empty()) {
            reply("error file");
            return true;
        }
    } else {
        in >> version;
        std::getline(in >> std::ws, data);
        bytes.assign(data.begin(), data.end());
    }
    fileServer.files.put(name, bytes, version == "-" ? std::string() : version);
    reply("ok");
    return true;
}

// Both verbs mark a file already in the set. The CRC is read in C notation, so 0x1F and 31 are the
// same.
bool Session::onFileMark(const std::string& verb, std::istringstream& in)
{
    std::string name, value;
    in >> name >> value;
    bool ok = verb == "filecrc"
                  ? fileServer.files.setCrc(name, static_cast<uint32_t>(strtoul(value.c_str(), nullptr, 0)))
                  : fileServer.files.setVersion(name, value);
    reply(ok ? "ok" : "error no file " + name);
    return true;
}

// Each argument is one word, so a folder path cannot hold spaces. On success the answer gives the
// number of files and their total bytes, and after generate also the services and map types.
// Without a count, generate gets 60.
bool Session::onFileSet(const std::string&, std::istringstream& in)
{
    std::string how, arg, count;
    in >> how >> arg >> count;
    bool ok = true;
    if (how == "clear")
        fileServer.files.clear();
    else if (how == "dir")
        ok = fileServer.files.readFolder(arg);
    else if (how == "write")
        ok = fileServer.files.writeServed(arg, fileServer.gzip);
    else if (how == "generate")
        fileServer.files.generate(static_cast<uint32_t>(strtoul(arg.c_str(), nullptr, 10)),
                                  count.empty() ? 60 : strtoul(count.c_str(), nullptr, 10));
    else if (how == "tools") {
        // The Tools service joins the set, and the device answers its paths.
        const std::string text = toolsDescriptorText();
        fileServer.files.put(TOOLS_FILE, Bytes(text.begin(), text.end()), "7.1");
        makeToolsTables(tables);
    } else
        ok = false;
    // A generated set also tells its service nodes and map types, and the
    // device keeps a table for each map type.
    if (ok && how == "generate")
        makeGeneratedTables(tables, fileServer.files.generatedTables());
    std::string counts;
    if (ok && how == "generate")
        counts = " " + std::to_string(fileServer.files.generated().services) + " " +
                 std::to_string(fileServer.files.generated().mapTypes);
    reply(ok ? "ok " + std::to_string(fileServer.files.size()) + " " + std::to_string(fileServer.files.totalBytes()) +
                   counts
             : "error fileset");
    return true;
}

bool Session::onFileFault(const std::string&, std::istringstream& in)
{
    std::string name, kind, arg;
    in >> name >> kind;
    std::getline(in >> std::ws, arg);
    reply(fileServer.setFault(name, kind, arg) ? "ok" : "error filefault");
    return true;
}

bool Session::onFileStore(const std::string&, std::istringstream& in)
{
    std::vector<std::string> lines;
    std::vector<nv::message> notes;
    fileStore.control(in, lines, notes);
    for (const std::string& l : lines)
        reply(l);
    sendToClient(notes);
    return true;
}

bool Session::onCounters(const std::string&, std::istringstream& in)
{
    std::string what;
    in >> what;
    if (what == "requests") {
        const std::vector<std::string> lines = pathReplies.counterLines();
        reply("counters " + std::to_string(lines.size()));
        for (const std::string& line : lines)
            reply(line);
        return true;
    }
    reply("counters " + std::to_string(fileServer.counts.size()));
    for (const auto& c : fileServer.counts)
        reply(c.first + " " + std::to_string(c.second.opens) + " " + std::to_string(c.second.firstBlocks));
    return true;
}

// Clears only the file server's and the path replies' counts; the totals that wait compares go on
// from the session's start.
bool Session::onResetCounters(const std::string&, std::istringstream&)
{
    fileServer.counts.clear();
    pathReplies.resetCounts();
    reply("ok");
    return true;
}

// One line for every link accepted, closed ones included, in the order they came. The text goes
// out in hex, so that a line break in a report cannot split the answer.
bool Session::onCrash(const std::string&, std::istringstream&)
{
    reply("crash " + std::to_string(links.size()));
    for (const auto& l : links) {
        const CrashCapture& c = l->crash;
        reply(std::string("leadin ") + (c.leadIn() ? "1" : "0") + " frames " + std::to_string(c.frames()) + " end " +
              (c.ended() ? "1" : "0") + " text " +
              peerHex(reinterpret_cast<const uint8_t*>(c.report().data()), c.report().size()));
    }
    return true;
}

bool Session::onVinex(const std::string&, std::istringstream& in)
{
    std::vector<std::string> lines;
    vinex.control(in, lines);
    for (const std::string& l : lines)
        reply(l);
    return true;
}

bool Session::onLoginReply(const std::string&, std::istringstream& in)
{
    std::string key, value;
    in >> key;
    std::getline(in >> std::ws, value);
    reply(deviceReplies.set(key, value) ? "ok" : "error loginreply");
    return true;
}

bool Session::onSinkPort(const std::string&, std::istringstream&)
{
    // 0 stands for a failed open, so it becomes the error answer.
    uint16_t port = sink.open();
    reply(port ? "port " + std::to_string(port) : std::string("error sinkport"));
    return true;
}

bool Session::onTerminal(const std::string& verb, std::istringstream& in)
{
    if (verb == "terminals") {
        for (const std::string& line : terminals.list())
            reply(line);
        return true;
    }
    std::vector<nv::message> out;
    std::string answer = verb == "termsend"    ? terminals.send(in, out)
                         : verb == "termburst" ? terminals.burst(in, out)
                                               : terminals.end(in, out);
    // The output is passed on before the test gets its answer, so a test that has read the answer
    // need not wait for the sending to begin.
    sendTogether(out);
    reply(answer);
    return true;
}

bool Session::onTables(const std::string&, std::istringstream&)
{
    std::vector<std::string> lines = listGeneratedTables(tables, fileServer.files.generatedTables());
    reply("tables " + std::to_string(lines.size()));
    for (const std::string& line : lines)
        reply(line);
    return true;
}

// "set ticker PATH MS" (MS 0 stops it): only a generated table has counters
// the device knows of.
bool Session::setTicker(std::istringstream& in, const std::string& pathText)
{
    // Stays -1 when the line ends before MS, and is then refused.
    long ms = -1;
    in >> ms;
    Path path;
    // The path is a comma list in C notation: 4,0x10 becomes 4 and 16.
    std::stringstream parts(pathText);
    std::string part;
    while (std::getline(parts, part, ','))
        path.push_back(static_cast<uint32_t>(strtoul(part.c_str(), nullptr, 0)));
    const TableSpec* spec = nullptr;
    for (const TableSpec& s : fileServer.files.generatedTables())
        if (s.path == path)
            spec = &s;
    if (!spec || ms < 0 || ms > 3600000) {
        reply("error ticker");
        return true;
    }
    // The path's old ticker goes before a new one is added, so there is at most one to find and
    // the loop misses nothing after the erase. With MS 0 the work ends here.
    for (size_t i = 0; i < tickers.size(); ++i)
        if (tickers[i].spec.path == path)
            tickers.erase(tickers.begin() + static_cast<long>(i));
    if (ms > 0) {
        Ticker t;
        t.spec = *spec;
        t.period = std::chrono::milliseconds(ms);
        t.next = Clock::now() + t.period;
        tickers.push_back(t);
    }
    reply("ok");
    return true;
}

// The next tick is set from now, not from the time that was missed, so a late round brings one
// tick and no burst: with a period of 100 ms and a round 350 ms late, the counters advance once.
// The tables advance even when there is no client to tell.
void Session::runTickers(Clock::time_point now)
{
    for (Ticker& t : tickers) {
        if (now < t.next)
            continue;
        t.next = now + t.period;
        std::vector<nv::message> notes;
        advanceCounters(tables, t.spec, ++t.ticks, notes);
        sendToClient(notes);
    }
}

// The event loop calls this every round, also when no wait is open, because the tickers run from
// here. The count is tested before the deadline, so a wait met in its last round is still ok. An
// unknown word counts as 0 and times out unless N is 0.
void Session::checkWait(Clock::time_point now)
{
    runTickers(now);
    if (wait.what.empty())
        return;
    size_t have = wait.what == "bytes"      ? recording.byteCount()
                  : wait.what == "messages" ? recording.messageCount()
                  : wait.what == "links"    ? accepted
                  : wait.what == "closed"   ? closedByClient
                                            : 0;
    if (have >= wait.count) {
        reply("ok " + std::to_string(have));
        wait = Wait();
    } else if (now >= wait.deadline) {
        reply("timeout " + std::to_string(have));
        wait = Wait();
    }
}

// The latest time at which the event loop must wake for this session. With no wait and no ticker
// it is the maximum, which the loop cuts to one second.
Clock::time_point Session::nextDeadline() const
{
    Clock::time_point due = wait.what.empty() ? Clock::time_point::max() : wait.deadline;
    for (const Ticker& t : tickers)
        if (t.next < due)
            due = t.next;
    return due;
}

// accepted only grows, so "wait links" counts closed links too. A failed accept is passed over and
// the listener stays in use.
void Session::accept(int listenerFd)
{
    int fd = ::accept(listenerFd, nullptr, nullptr);
    if (fd < 0)
        return;
    links.push_back(std::unique_ptr<Link>(new Link(fd)));
    ++accepted;
}

void Session::onLinkReadable(Link& link)
{
    // Room for a whole large record at once: each read is a trip through
    // poll and the system.
    if (receiveRoom.empty())
        receiveRoom.resize(RECEIVE_ROOM);
    uint8_t* buffer = receiveRoom.data();
    ssize_t n = recv(link.fd, buffer, receiveRoom.size(), 0);
    // End of stream or a real error counts as a close by the client; EAGAIN and EINTR only mean
    // that there is nothing to read this round.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        fprintf(stderr, "peer: link closed by the client (%zd, errno %d) after %zu bytes\n", n, n < 0 ? errno : 0,
                recording.byteCount());
        link.peerClosed = true;
        link.closeNow();
        // Counted only here, so a link that the peer closes itself does not meet "wait closed".
        ++closedByClient;
        return;
    }
    if (n < 0)
        return;
    recording.addBytes(buffer, static_cast<size_t>(n));
    link.deframer.feed(buffer, static_cast<size_t>(n),
                       [&](uint32_t channel, uint32_t raw, const uint8_t* d, size_t len) {
                           // The crash capture gets each frame first, also those on channels that
                           // onFrame ignores.
                           link.crash.onFrame(channel, raw, d, len);
                           onFrame(link, channel, d, len);
                       });
}

// Sorts a frame by its channel. A link that already has a secure or legacy side keeps it when
// login or legacy is switched off in mid-session; legacyOnly, though, silences channel 6 even
// then. Frames on channels without a use are ignored.
void Session::onFrame(Link& link, uint32_t channel, const uint8_t* data, size_t length)
{
    // One read can bring several frames, and an earlier one may have closed the link.
    if (link.closed)
        return;
    if (channel == 6 && sides.legacyOnly) {
        // A device without the secure login: the first message goes
        // unanswered and the link stays open.
        return;
    }
    if (channel == 6 && (sides.login != SideSwitches::OFF || secureSides.count(&link))) {
        secureSide(link).onFrame(data, length);
        return;
    }
    if (channel == 5 && (sides.legacy || legacySides.count(&link))) {
        legacySide(link).onFrame(data, length);
        return;
    }
    // When the plain channel is itself 2, its frames go on to the plain stream below.
    if (channel == 2 && behaviour.channel != 2) {
        // The block protocol of file transfers.
        Link* l = &link;
        FileServer::Out out;
        out.send = [l, this](const Bytes& framed, int delayMs) { l->send(framed, behaviour, delayMs); };
        out.close = [l]() {
            l->drain();
            l->closeNow();
        };
        out.reply = [](const nv::message&, int) {};
        fileServer.onBlockRequest(data, length, out);
        return;
    }
    if (channel != behaviour.channel)
        return;
    // Bytes gather in link.plain across frames, and the loop then takes out every message that is
    // whole, since one frame may complete several.
    link.plain.append(data, length);
    Bytes m2;
    int got;
    while ((got = link.plain.next(m2)) == 1)
        onMessage(link, m2, [&](const Bytes& answer, int delayMs) {
            link.send(frame(behaviour.channel, plainMessage(answer)), behaviour, delayMs);
        });
    if (got < 0) {
        // A stream that no longer makes sense: a device drops such a client.
        fprintf(stderr, "peer: plain stream unreadable, link dropped\n");
        link.closeNow();
    }
}

// All opened messages meet here, and reply sends an answer back in the form the request came in.
// Recording comes first, so a message counts even when the device is silent or cannot read it. The
// first service to take a request ends the search: the agent, the tables, then for commands
// without a rule the file store, file server, terminals, path replies and login replies, and last
// the scripted answer.
void Session::onMessage(Link& link, const Bytes& m2, const Reply& reply)
{
    recording.addMessage(m2);
    if (behaviour.silent)
        return;
    nv::message request;
    if (!request.unflatten(m2.data(), static_cast<uint32_t>(m2.size())))
        return;
    // A message routed through the agent is the target's: answered by the
    // same services, its replies sent back through the route.
    uint32_t route = 0;
    const bool routed = vinex.unwrap(request, route);
    // The services need not know of the route: they fill a plain message, and for a routed request
    // a copy of it is wrapped again here.
    auto send = [&](const nv::message& m, int delayMs) {
        vector<unsigned char> bytes;
        if (routed) {
            nv::message out = m;
            VinexAgent::rewrap(out, route);
            bytes = out.flatten();
        } else {
            bytes = m.flatten();
        }
        reply(Bytes(bytes.begin(), bytes.end()), delayMs);
    };
    // The device's tables answer the requests on their paths; rules, mutes
    // and late replies apply to them too.
    tableReplies[&link] = reply;
    pathReplies.seen(request);
    nv::message answerMessage;
    if (!routed && vinex.answer(request, answerMessage)) {
        // An answer without fields means that the agent took the request but sends nothing back.
        if (answerMessage.fieldCount())
            send(answerMessage, behaviour.replyDelayMs);
        return;
    }
    std::vector<nv::message> tableOut;
    if (tables.handle(request, rules, tableOut)) {
        for (const nv::message& m : tableOut)
            send(m, behaviour.replyDelayMs);
        return;
    }
    // Requests are told apart by their path and command.
    vector<uint32_t> to = request.getU32Array(nv::FIELD_U32_ARRAY | SYS_TO);
    if (rules.count(request.getU32(nv::FIELD_U32 | SYS_CMD, 0)) == 0) {
        if (to.size() == 2 && to[0] == 2 && to[1] == 2) {
            // The device's own files first; the descriptor files after.
            bool replied = false;
            int delayMs = 0;
            std::vector<nv::message> storeNotes;
            if (fileStore.onRequest(request, replied, answerMessage, delayMs, storeNotes)) {
                if (replied)
                    send(answerMessage, delayMs + behaviour.replyDelayMs);
                sendToClient(storeNotes);
                return;
            }
            Link* l = &link;
            FileServer::Out out;
            out.reply = send;
            out.send = [l, this](const Bytes& framed, int delayMs) { l->send(framed, behaviour, delayMs); };
            out.close = [l]() {
                l->drain();
                l->closeNow();
            };
            if (fileServer.onRequest(request, out))
                return;
        }
        // The terminal service answers its path and sends its sessions'
        // output behind the answer.
        std::vector<nv::message> terminalOut;
        if (terminals.handle(request, users, terminalOut)) {
            for (const nv::message& m : terminalOut)
                send(m, behaviour.replyDelayMs);
            return;
        }
        if (pathReplies.answer(request, answerMessage)) {
            send(answerMessage, behaviour.replyDelayMs);
            return;
        }
        // A routed request gets the target's replies, not those of the device that carried it.
        DeviceReplies& device = routed ? vinex.target() : deviceReplies;
        if (device.answer(request, users, answerMessage)) {
            send(answerMessage, behaviour.replyDelayMs);
            return;
        }
    }
    if (!answer(request, rules, answerMessage))
        return;
    send(answerMessage, 0);
}

// Gives a side its way out: send joins all payloads into one buffer, so they leave in one piece,
// and fail lets queued data out before it closes. message is left unset; the caller must fill it
// before making the side, which is handed its events then.
SideEvents Session::sideEvents(Link& link, uint8_t channel)
{
    SideEvents e;
    Link* l = &link;
    e.send = [this, l, channel](const std::vector<Bytes>& payloads, int delayMs) {
        Bytes all;
        for (const Bytes& p : payloads)
            appendFrames(channel, p.data(), p.size(), all);
        if (!l->closed)
            l->send(std::move(all), behaviour, delayMs);
    };
    e.fail = [l](const std::string& why) {
        fprintf(stderr, "peer: %s, link dropped\n", why.c_str());
        l->drain();
        l->closeNow();
    };
    return e;
}

// Makes the side at the link's first use and returns the same one afterwards, so the login state
// and record keys last from frame to frame.
SecureSide& Session::secureSide(Link& link)
{
    std::unique_ptr<SecureSide>& side = secureSides[&link];
    if (!side) {
        SideEvents e = sideEvents(link, 6);
        Link* l = &link;
        // The side does not exist yet when this is set, so it is looked up again for each answer,
        // which goes back sealed.
        e.message = [this, l](const Bytes& m2) {
            onMessage(*l, m2,
                      [this, l](const Bytes& answer, int delayMs) { secureSides[l]->sendMessages({answer}, delayMs); });
        };
        side.reset(new SecureSide(users, sides, e));
    }
    return *side;
}

// Works as secureSide does, on channel 5; onLegacyFirst may make the side before the client has
// sent anything.
LegacySide& Session::legacySide(Link& link)
{
    std::unique_ptr<LegacySide>& side = legacySides[&link];
    if (!side) {
        SideEvents e = sideEvents(link, 5);
        Link* l = &link;
        e.message = [this, l](const Bytes& m2) {
            onMessage(*l, m2,
                      [this, l](const Bytes& answer, int delayMs) { legacySides[l]->sendMessages({answer}, delayMs); });
        };
        side.reset(new LegacySide(sides, e));
    }
    return *side;
}

} // namespace peer
