#pragma once
// One test's control connection and everything it owns: its data ports, the
// links the client made to them, what arrived on them, and the behaviour and
// answer rules it set. Commands are text lines; each gets one answer line.
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/peer/behaviour.h"
#include "tests/peer/device_tables.h"
#include "tests/peer/device_replies.h"
#include "tests/peer/file_server.h"
#include "tests/peer/file_store.h"
#include "tests/peer/path_replies.h"
#include "tests/peer/legacy_side.h"
#include "tests/peer/peer_login.h"
#include "tests/peer/recording.h"
#include "tests/peer/secure_side.h"
#include "tests/peer/side_switches.h"
#include "tests/peer/sink_port.h"
#include "tests/peer/terminal_service.h"
#include "tests/peer/transport.h"
#include "tests/peer/vinex_agent.h"

namespace peer {

class Session {
public:
    explicit Session(int controlFd);
    ~Session();

    // Control bytes arrived; answers false when the peer is to stop.
    bool onControl(const char* data, size_t length);
    void accept(int listenerFd);
    void onLinkReadable(Link& link);
    // Answers waits that are met or out of time.
    void checkWait(Clock::time_point now);
    Clock::time_point nextDeadline() const;

    int control;
    bool gone = false;
    std::vector<int> listeners;
    std::vector<std::unique_ptr<Link>> links;
    // Plain TCP for benchmarks, opened by "sinkport".
    SinkPort sink;

private:
    bool command(const std::string& line);
    // One control verb: its word, what follows it on the line, and its
    // handler, which answers the line and says false when the peer is to stop.
    typedef bool (Session::*VerbHandler)(const std::string& verb, std::istringstream& in);
    struct Verb {
        const char* name;
        const char* arguments;
        VerbHandler handler;
    };
    static const Verb VERBS[];
    bool onQuit(const std::string& verb, std::istringstream& in);
    bool onListen(const std::string& verb, std::istringstream& in);
    bool onFull(const std::string& verb, std::istringstream& in);
    bool onSet(const std::string& verb, std::istringstream& in);
    bool onUser(const std::string& verb, std::istringstream& in);
    bool onLegacyFirst(const std::string& verb, std::istringstream& in);
    bool onSeal(const std::string& verb, std::istringstream& in);
    bool onRule(const std::string& verb, std::istringstream& in);
    bool onPathReply(const std::string& verb, std::istringstream& in);
    bool onSend(const std::string& verb, std::istringstream& in);
    bool onClose(const std::string& verb, std::istringstream& in);
    bool onReceived(const std::string& verb, std::istringstream& in);
    bool onMessages(const std::string& verb, std::istringstream& in);
    bool onWait(const std::string& verb, std::istringstream& in);
    bool onFile(const std::string& verb, std::istringstream& in);
    bool onFileMark(const std::string& verb, std::istringstream& in);
    bool onFileSet(const std::string& verb, std::istringstream& in);
    bool onFileFault(const std::string& verb, std::istringstream& in);
    bool onFileStore(const std::string& verb, std::istringstream& in);
    bool onCounters(const std::string& verb, std::istringstream& in);
    bool onResetCounters(const std::string& verb, std::istringstream& in);
    bool onLoginReply(const std::string& verb, std::istringstream& in);
    bool onTables(const std::string& verb, std::istringstream& in);
    bool onTerminal(const std::string& verb, std::istringstream& in);
    bool onSinkPort(const std::string& verb, std::istringstream& in);
    bool onVinex(const std::string& verb, std::istringstream& in);
    // "crash": per link, what a dying program sent (lead-in, report, end).
    bool onCrash(const std::string& verb, std::istringstream& in);
    bool setTicker(std::istringstream& in, const std::string& path);
    void reply(const std::string& line);
    Link* newest();
    void onFrame(Link& link, uint32_t channel, const uint8_t* data, size_t length);
    // Records the message and answers it through reply (the link's form),
    // delayMs late; the device's services answer by path and command.
    typedef std::function<void(const Bytes& m2, int delayMs)> Reply;
    void onMessage(Link& link, const Bytes& m2, const Reply& reply);
    // Sends notifications of the device's tables to the newest link, in the
    // form its last request came in.
    void sendToClient(const std::vector<nv::message>& notes);
    // The same, all in one write to the newest link.
    void sendTogether(const std::vector<nv::message>& notes);
    SideEvents sideEvents(Link& link, uint8_t channel);
    SecureSide& secureSide(Link& link);
    LegacySide& legacySide(Link& link);

    struct Wait {
        std::string what;
        size_t count = 0;
        Clock::time_point deadline;
    };

    std::string lineBuffer;
    Behaviour behaviour;
    std::map<uint32_t, Rule> rules;
    FileServer fileServer;
    DeviceReplies deviceReplies;
    VinexAgent vinex;
    DeviceTables tables;
    FileStore fileStore{tables};
    PathReplies pathReplies;
    TerminalService terminals;
    std::map<Link*, Reply> tableReplies;
    SideSwitches sides;
    std::vector<LoginUser> users;
    std::map<Link*, std::unique_ptr<SecureSide>> secureSides;
    std::map<Link*, std::unique_ptr<LegacySide>> legacySides;
    std::vector<int> fillers;
    Recording recording;
    enum : size_t { RECEIVE_ROOM = 1u << 16 };
    Bytes receiveRoom;
    size_t accepted = 0;
    size_t closedByClient = 0;
    Wait wait;
    // "set ticker PATH MS": the generated table whose counters advance.
    struct Ticker {
        TableSpec spec;
        std::chrono::milliseconds period{0};
        Clock::time_point next;
        uint32_t ticks = 0;
    };
    std::vector<Ticker> tickers;
    void runTickers(Clock::time_point now);
};

} // namespace peer
