/*
 * Opens loopback TCP sockets and sends bytes over them on a schedule. Link::send only cuts or
 * gathers a message into queued pieces with due times; flush, given the current time, writes the
 * pieces whose time has come, and nextDue and wantsWrite tell the caller when a flush is
 * worthwhile. Only the front of the queue is examined, so send keeps the due times in queue order.
 * sendNow and drain go past the schedule and wait for the socket instead.
 */
#include "tests/peer/transport.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace peer {

static sockaddr_in loopback(uint16_t port)
{
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

int listenOn(uint16_t port, int backlog)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    // Lets a restarted test bind a port that still has old connections in TIME_WAIT.
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a = loopback(port);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, backlog) != 0) {
        close(fd);
        return -1;
    }
    setNonBlocking(fd);
    return fd;
}

// After listenOn(0) this is how the port the system picked is learned; 0 means the query failed.
uint16_t localPort(int fd)
{
    sockaddr_in a = {};
    socklen_t n = sizeof a;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0)
        return 0;
    return ntohs(a.sin_port);
}

int connectTo(uint16_t port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    setNonBlocking(fd);
    sockaddr_in a = loopback(port);
    // EINPROGRESS is the usual result of a non-blocking connect, so the returned socket may still
    // be connecting.
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) {
        close(fd);
        return -1;
    }
    return fd;
}

Link::Link(int f) : fd(f)
{
    setNonBlocking(fd);
    // Each piece its own segment: that is what drip and split are for.
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

Link::~Link() { closeNow(); }

// With fd at -1 a second call, such as the destructor's, closes nothing. Queued pieces are dropped
// unsent.
void Link::closeNow()
{
    if (fd >= 0)
        close(fd);
    fd = -1;
    closed = true;
    out.clear();
}

void Link::send(Bytes bytes, const Behaviour& b, int extraDelayMs)
{
    Clock::time_point due = Clock::now() + std::chrono::milliseconds(b.replyDelayMs + extraDelayMs);
    // Keeps the byte order: after a piece due in 100 ms, a message due in 20 ms waits until 100 ms
    // too.
    if (!out.empty() && out.back().due > due)
        due = out.back().due;
    std::chrono::milliseconds pause(b.pauseMs);
    switch (b.delivery) {
    case Behaviour::NORMAL: out.push_back({std::move(bytes), 0, due, false}); break;
    case Behaviour::DRIP:
    case Behaviour::SPLIT: {
        // splitSize must be at least 1, because the loop advances by it.
        size_t step = b.delivery == Behaviour::DRIP ? 1 : b.splitSize;
        for (size_t at = 0; at < bytes.size(); at += step) {
            // The last piece takes the remainder: 10 bytes with a step of 4 leave as 4, 4 and 2,
            // one pause apart.
            size_t n = bytes.size() - at < step ? bytes.size() - at : step;
            out.push_back({Bytes(bytes.begin() + at, bytes.begin() + at + n), 0, due, false});
            due += pause;
        }
        break;
    }
    case Behaviour::COALESCE:
        // Everything sent within the gathering time leaves in one segment.
        if (!out.empty() && out.back().gathering && out.back().sent == 0) {
            // The joined bytes keep the first message's due time, so later messages do not prolong
            // the wait. A partly written piece is not extended.
            out.back().bytes.insert(out.back().bytes.end(), bytes.begin(), bytes.end());
        } else {
            out.push_back({bytes, 0, due + std::chrono::milliseconds(b.pauseMs < 30 ? 30 : b.pauseMs), true});
        }
        break;
    }
}

void sendAll(int fd, const void* data, size_t length)
{
    const char* bytes = static_cast<const char*>(data);
    size_t at = 0;
    while (at < length) {
        // MSG_NOSIGNAL turns a broken connection into an error return instead of SIGPIPE.
        ssize_t n = ::send(fd, bytes + at, length - at, MSG_NOSIGNAL);
        if (n > 0)
            at += static_cast<size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        else
            usleep(1000);
    }
}

void Link::sendNow(const Bytes& bytes)
{
    if (fd >= 0)
        sendAll(fd, bytes.data(), bytes.size());
}

bool Link::flush(Clock::time_point now)
{
    while (fd >= 0 && !out.empty() && out.front().due <= now) {
        Piece& p = out.front();
        ssize_t n = ::send(fd, p.bytes.data() + p.sent, p.bytes.size() - p.sent, MSG_NOSIGNAL);
        // A full buffer or an interruption is no failure: the piece stays in front, and its sent
        // offset marks where the next flush goes on.
        if (n < 0)
            return errno == EAGAIN || errno == EINTR;
        p.sent += static_cast<size_t>(n);
        if (p.sent < p.bytes.size())
            return true;
        out.pop_front();
    }
    return true;
}

void Link::drain()
{
    while (fd >= 0 && !out.empty()) {
        Piece& p = out.front();
        sendNow(Bytes(p.bytes.begin() + p.sent, p.bytes.end()));
        out.pop_front();
    }
}

Clock::time_point Link::nextDue() const { return out.empty() ? Clock::time_point::max() : out.front().due; }

bool Link::wantsWrite(Clock::time_point now) const { return !out.empty() && out.front().due <= now; }

} // namespace peer
