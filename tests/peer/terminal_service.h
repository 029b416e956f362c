#pragma once
// The device's terminal service at path 76: sessions that a client opens with
// its login password, a small shell on the device's console (kind 0) and an
// echo for the remote kinds (1-4), output held while too much of it is
// unacknowledged, and the control verbs that look into the sessions or send
// output of a test's own. No sockets: what goes to the client comes back as
// messages for the caller to send.
//
// Messages: 0xA0065 opens (a reply with STD_ID, or an error when no user has
// the password), 0xA0066 ends a session either way, 0xA0067 carries the
// client's bytes and its count of bytes received (an acknowledgement), and
// the device's output, 0xA0068 the window size.
//
// Shell lines: "vt" (a fixed screen: colours, line drawing, a scroll region,
// the alternate buffer), "size" (the last size told), "flood N" (N mixed
// bytes), "exit"; Ctrl+D on an empty line ends the session.
//
// The password never leaves this file: no line of the control port or the
// log carries it.
#include <stdint.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/message.h"
#include "tests/peer/peer_login.h"

namespace peer {

class TerminalService {
public:
    enum : uint32_t { PATH = 76 };

    // Answers true when the request is the terminal service's; out then
    // holds what goes to the client, in order.
    bool handle(const nv::message& request, const std::vector<LoginUser>& users, std::vector<nv::message>& out);

    // "set termwindow N": output waits while more than N bytes are
    // unacknowledged (0: never).
    void setWindow(uint32_t bytes) { window = bytes; }

    // The control verbs; each answers its lines (the first says how many
    // follow for "terminals").
    std::vector<std::string> list() const;
    std::string send(std::istringstream& in, std::vector<nv::message>& out);
    std::string burst(std::istringstream& in, std::vector<nv::message>& out);
    std::string end(std::istringstream& in, std::vector<nv::message>& out);

private:
    struct Terminal {
        uint32_t id = 0;
        uint32_t kind = 0;
        std::string address;
        std::string user;
        uint32_t columns = 0;
        uint32_t rows = 0;
        vector<uint32_t> route;
        std::string line;
        uint64_t sent = 0;
        uint32_t acked = 0;
        uint32_t acks = 0;
        bool ended = false;
        std::vector<nv::message> held;
    };

    void open(const nv::message& request, const std::vector<LoginUser>& users, std::vector<nv::message>& out);
    void input(Terminal& t, const std::string& bytes, std::vector<nv::message>& out);
    void runLine(Terminal& t, std::vector<nv::message>& out);
    void output(Terminal& t, const std::string& bytes, std::vector<nv::message>& out);
    void release(Terminal& t, std::vector<nv::message>& out);
    void finish(Terminal& t, std::vector<nv::message>& out);
    nv::message toClient(const Terminal& t, uint32_t command) const;
    Terminal* find(uint32_t id);
    Terminal* findArgument(std::istringstream& in);

    std::map<uint32_t, Terminal> terminals;
    uint32_t nextId = 1;
    uint32_t window = 0;
};

// The bytes of the shell's "vt" screen.
std::string terminalTestScreen();

} // namespace peer
