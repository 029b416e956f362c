#pragma once
// A plain TCP port beside the device's, for benchmarks that weigh the
// program's transfers against the same bytes over a bare socket. Each
// connection first sends one line:
//   "count\n"    the peer reads until the client shuts its sending side,
//                then answers the number of bytes after the line, in
//                decimal and a newline, and closes;
//   "serve N\n"  the peer sends N bytes (byte i is i mod 251) and closes.
// Anything else closes the connection. The line is at most 64 bytes.
#include <poll.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace peer {

class SinkPort {
public:
    SinkPort() {}
    ~SinkPort();

    // Listens on a free port of 127.0.0.1 (once); 0 on failure.
    uint16_t open();
    // This port's descriptors to watch, with what for.
    void addPollEntries(std::vector<pollfd>& fds) const;
    bool owns(int fd) const;
    // Handles what poll said of one of this port's descriptors.
    void onReady(int fd, short revents);

private:
    struct Connection {
        int fd;
        std::string line;
        bool lineRead = false;
        bool serving = false;
        uint64_t counted = 0;
        uint64_t toServe = 0;
        uint64_t served = 0;
        std::string answer; // the count, while it is being sent
        bool done = false;
    };
    void accept();
    void read(Connection& c);
    void write(Connection& c);
    void startLine(Connection& c);

    int listener = -1;
    uint16_t port = 0;
    std::vector<Connection> connections;
};

} // namespace peer
