/*
 * Runs a bare TCP endpoint from an outside poll loop: the caller opens the listener, gathers the
 * descriptors to watch and hands back each ready one. A connection's first line decides whether it
 * counts what it receives or sends a repeating pattern. The handlers mark a finished connection as
 * done, and a sweep at the end of the ready handler closes and removes it. A call that would block
 * or is interrupted leaves the state alone for the next poll round.
 */
#include "tests/peer/sink_port.h"

#include <errno.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/peer/transport.h"

namespace peer {

namespace {

const size_t MAX_LINE = 64;
// One write or read at most this much: the poll loop serves others too.
const size_t BLOCK = 256 * 1024;

} // namespace

SinkPort::~SinkPort()
{
    for (Connection& c : connections)
        close(c.fd);
    if (listener >= 0)
        close(listener);
}

uint16_t SinkPort::open()
{
    // A second call returns the port found the first time; after a failed listen the descriptor
    // stays negative, so a later call tries again.
    if (listener < 0) {
        listener = listenOn(0, 16);
        if (listener < 0)
            return 0;
        setNonBlocking(listener);
        port = localPort(listener);
    }
    return port;
}

void SinkPort::addPollEntries(std::vector<pollfd>& fds) const
{
    if (listener >= 0)
        fds.push_back({listener, POLLIN, 0});
    for (const Connection& c : connections) {
        // One direction is watched at a time: asking for writability before there is anything to
        // send would wake the poll loop for nothing.
        short events = POLLIN;
        if (c.serving || !c.answer.empty())
            events = POLLOUT;
        fds.push_back({c.fd, events, 0});
    }
}

bool SinkPort::owns(int fd) const
{
    if (fd == listener)
        return true;
    for (const Connection& c : connections)
        if (c.fd == fd)
            return true;
    return false;
}

void SinkPort::onReady(int fd, short revents)
{
    if (fd == listener) {
        if (revents & POLLIN)
            accept();
        return;
    }
    for (Connection& c : connections) {
        if (c.fd != fd)
            continue;
        if (revents & POLLOUT)
            write(c);
        else if (revents & (POLLIN | POLLHUP | POLLERR))
            read(c);
        break;
    }
    // Removal waits until the loop above has ended, because erasing shifts the later elements. The
    // index stays put after an erase, so the element that moved into its place is looked at too.
    for (size_t i = 0; i < connections.size();) {
        if (connections[i].done) {
            close(connections[i].fd);
            connections.erase(connections.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

void SinkPort::accept()
{
    int fd = ::accept(listener, nullptr, nullptr);
    if (fd < 0)
        return;
    setNonBlocking(fd);
    Connection c;
    c.fd = fd;
    connections.push_back(c);
}

void SinkPort::read(Connection& c)
{
    static std::vector<char> buffer(BLOCK);
    ssize_t n = recv(c.fd, buffer.data(), buffer.size(), 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (n < 0) {
        c.done = true;
        return;
    }
    if (n == 0) {
        // The client has sent all: a counting connection answers.
        if (c.lineRead && !c.serving)
            c.answer = std::to_string(c.counted) + "\n";
        else
            c.done = true;
        return;
    }
    // One receive may hold the line and data behind it: for "count\nabc" n is 9 and at stops at 6,
    // so 3 bytes are counted.
    size_t at = 0;
    while (!c.lineRead && at < static_cast<size_t>(n)) {
        char ch = buffer[at++];
        if (ch == '\n') {
            c.lineRead = true;
            startLine(c);
            if (c.done)
                return;
        } else if (c.line.size() >= MAX_LINE) {
            c.done = true;
            return;
        } else {
            c.line += ch;
        }
    }
    if (c.lineRead && !c.serving)
        c.counted += static_cast<size_t>(n) - at;
}

void SinkPort::startLine(Connection& c)
{
    if (c.line == "count")
        return;
    if (c.line.compare(0, 6, "serve ") == 0) {
        char* end = nullptr;
        unsigned long long n = strtoull(c.line.c_str() + 6, &end, 10);
        // The number must have digits and reach the end of the line: "serve 12" passes, while
        // "serve " and "serve 12x" close the connection.
        if (end && *end == '\0' && end != c.line.c_str() + 6) {
            c.serving = true;
            c.toServe = n;
            return;
        }
    }
    c.done = true;
}

void SinkPort::write(Connection& c)
{
    if (!c.answer.empty()) {
        ssize_t n = send(c.fd, c.answer.data(), c.answer.size(), MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (n <= 0) {
            c.done = true;
            return;
        }
        c.answer.erase(0, static_cast<size_t>(n));
        c.done = c.answer.empty();
        return;
    }
    // The pattern repeats every 251 bytes: a block that starts at a multiple
    // of 251 is the same block.
    static std::vector<char> pattern;
    if (pattern.empty()) {
        // The extra 251 bytes let a full block start at any offset from 0 to 250 without running
        // past the end.
        pattern.resize(BLOCK + 251);
        for (size_t i = 0; i < pattern.size(); ++i)
            pattern[i] = static_cast<char>(i % 251);
    }
    uint64_t left = c.toServe - c.served;
    if (left == 0) {
        c.done = true;
        return;
    }
    size_t length = left < BLOCK ? static_cast<size_t>(left) : BLOCK;
    // After 262144 bytes served the offset is 100, so the stream goes on where it stopped, however
    // short a send was.
    ssize_t n = send(c.fd, pattern.data() + c.served % 251, length, MSG_NOSIGNAL);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (n <= 0) {
        c.done = true;
        return;
    }
    c.served += static_cast<uint64_t>(n);
    if (c.served == c.toServe) {
        shutdown(c.fd, SHUT_WR);
        c.done = true;
    }
}

} // namespace peer
