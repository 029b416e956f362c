#pragma once
// TCP on 127.0.0.1 for the peer: listening sockets, and data links whose
// outgoing bytes leave in timed pieces, so that a test can have them arrive
// one byte at a time, split, gathered into one segment, or late.
#include <stddef.h>
#include <stdint.h>

#include <chrono>
#include <deque>

#include "tests/peer/crash_capture.h"
#include "tests/peer/behaviour.h"
#include "tests/peer/framing.h"

namespace peer {

typedef std::chrono::steady_clock Clock;

// A listening socket on 127.0.0.1 (port 0: any free port); -1 on failure.
int listenOn(uint16_t port, int backlog);
uint16_t localPort(int fd);
// A non-blocking connection to 127.0.0.1:port, or -1.
int connectTo(uint16_t port);
void setNonBlocking(int fd);
// Writes all of it to a non-blocking socket, waiting out a full buffer;
// stops when the socket fails.
void sendAll(int fd, const void* data, size_t length);

class Link {
public:
    explicit Link(int fd);
    ~Link();

    // Queues bytes shaped by the behaviour; extraDelayMs postpones them.
    void send(Bytes bytes, const Behaviour& behaviour, int extraDelayMs);
    // Sends the raw bytes at once, ahead of anything shaped and still waiting.
    void sendNow(const Bytes& bytes);
    // Writes what is due; answers false when the socket failed.
    bool flush(Clock::time_point now);
    // When the next piece is due, or max() when nothing waits.
    Clock::time_point nextDue() const;
    bool wantsWrite(Clock::time_point now) const;
    void closeNow();
    // Sends everything still queued, due or not.
    void drain();

    int fd;
    bool closed = false;
    bool peerClosed = false;
    Deframer deframer;
    PlainStream plain;
    CrashCapture crash;

private:
    struct Piece {
        Bytes bytes;
        size_t sent;
        Clock::time_point due;
        bool gathering;
    };
    std::deque<Piece> out;
};

} // namespace peer
