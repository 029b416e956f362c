/*
 * Talks to the peer over one control connection: a helper formats a text command, command sends it
 * with a newline, and the helper interprets the line that readLine brings back. Connecting,
 * sending and receiving all wait through the same bounded poll. Bytes that arrive beyond a newline
 * stay buffered for the next read, so answers must be consumed completely and in order. open has
 * to succeed before commands can reach the peer.
 */
#include "tests/peer/peer_client.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <stdio.h>
#include <stdlib.h>

// The control socket is non-blocking and polled: under the user-mode
// emulator that runs 32-bit Wine here, a blocking socket wait in a process
// where a thread has already ended brings the emulator down.
namespace {

const DWORD CONNECT_MS = 10000;
// Bounded: a peer that hangs fails the test instead of blocking it.
const DWORD ANSWER_MS = 30000;

// True means only that select reported something, which includes a failed connect, so the caller
// still has to check the outcome. False means the time ran out or select itself failed.
bool awaitSocket(SOCKET s, bool forWrite, DWORD boundMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        // select overwrites the sets, so they are filled again on each pass.
        fd_set ready, failed;
        FD_ZERO(&ready);
        FD_ZERO(&failed);
        FD_SET(s, &ready);
        FD_SET(s, &failed);
        timeval now = {0, 0};
        int n = select(0, forWrite ? nullptr : &ready, forWrite ? &ready : nullptr, &failed, &now);
        if (n != 0)
            return n > 0;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        if (GetTickCount() - start > boundMs)
            return false;
        Sleep(1);
    }
}

bool socketError(SOCKET s)
{
    int code = 0;
    int size = sizeof code;
    return getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&code), &size) != 0 || code != 0;
}

} // namespace

PeerClient::PeerClient() : socket(INVALID_SOCKET) {}

PeerClient::~PeerClient()
{
    if (socket != static_cast<uint64_t>(INVALID_SOCKET))
        closesocket(static_cast<SOCKET>(socket));
}

bool PeerClient::open()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    const char* file = getenv("ZV_PEER_PORT_FILE");
    if (!file) {
        error = "ZV_PEER_PORT_FILE is not set: run the test through ctest";
        return false;
    }
    FILE* f = fopen(file, "r");
    unsigned port = 0;
    if (!f || fscanf(f, "%u", &port) != 1) {
        if (f)
            fclose(f);
        error = std::string("no peer port in ") + file;
        return false;
    }
    fclose(f);
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<u_short>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    u_long nonBlocking = 1;
    bool connected = s != INVALID_SOCKET && ioctlsocket(s, FIONBIO, &nonBlocking) == 0;
    // A non-blocking connect usually reports WSAEWOULDBLOCK first. Once the wait ends, SO_ERROR
    // tells an established connection from a refused one.
    if (connected && ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        connected = WSAGetLastError() == WSAEWOULDBLOCK && awaitSocket(s, true, CONNECT_MS) && !socketError(s);
    if (!connected) {
        error = "cannot connect to the peer on port " + std::to_string(port);
        if (s != INVALID_SOCKET)
            closesocket(s);
        return false;
    }
    socket = static_cast<uint64_t>(s);
    return true;
}

// With "ok\nport 5" buffered it returns "ok" and keeps "port 5" for the next call. On a timeout, a
// close or an error it hands back the unfinished text and empties the buffer, so a failed read
// looks like a short or empty line.
std::string PeerClient::readLine()
{
    for (;;) {
        size_t end = buffered.find('\n');
        if (end != std::string::npos) {
            std::string line = buffered.substr(0, end);
            buffered.erase(0, end + 1);
            return line;
        }
        char chunk[65536];
        SOCKET s = static_cast<SOCKET>(socket);
        int n = awaitSocket(s, false, ANSWER_MS) ? recv(s, chunk, sizeof chunk, 0) : -1;
        if (n <= 0) {
            std::string rest;
            rest.swap(buffered);
            return rest;
        }
        buffered.append(chunk, static_cast<size_t>(n));
    }
}

std::string PeerClient::command(const std::string& line)
{
    std::string s = line + "\n";
    size_t at = 0;
    while (at < s.size()) {
        SOCKET c = static_cast<SOCKET>(socket);
        // The socket may take only part of the line, so each round waits again and goes on from
        // at. The text "error send" matches none of the answers the helpers look for, so they
        // report failure.
        if (!awaitSocket(c, true, ANSWER_MS))
            return "error send";
        int n = ::send(c, s.data() + at, static_cast<int>(s.size() - at), 0);
        if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK)
            continue;
        if (n <= 0)
            return "error send";
        at += static_cast<size_t>(n);
    }
    return readLine();
}

// "port 4711" gives 4711; any other answer gives 0.
static uint16_t portOf(const std::string& answer)
{
    if (answer.compare(0, 5, "port ") != 0)
        return 0;
    return static_cast<uint16_t>(atoi(answer.c_str() + 5));
}

uint16_t PeerClient::listen() { return portOf(command("listen")); }

uint16_t PeerClient::fullPort() { return portOf(command("full")); }

bool PeerClient::set(const std::string& key, const std::string& value)
{
    return command("set " + key + " " + value) == "ok";
}

bool PeerClient::send(uint8_t channel, const std::vector<uint8_t>& payload)
{
    return command("send " + std::to_string(channel) + " " + peerHex(payload)) == "ok";
}

bool PeerClient::sendRaw(const std::vector<uint8_t>& bytes) { return command("raw " + peerHex(bytes)) == "ok"; }

bool PeerClient::sendPlain(const std::vector<uint8_t>& m2) { return command("plain " + peerHex(m2)) == "ok"; }

// The number after the first space is the result, so "links 2" gives 2. Keep ms below ANSWER_MS:
// otherwise readLine can give up first, and the late answer would be taken for that of the next
// command.
size_t PeerClient::wait(const std::string& what, size_t count, int ms)
{
    std::string answer = command("wait " + what + " " + std::to_string(count) + " " + std::to_string(ms));
    size_t space = answer.find(' ');
    return space == std::string::npos ? 0 : static_cast<size_t>(strtoul(answer.c_str() + space + 1, nullptr, 10));
}

std::vector<uint8_t> PeerClient::received()
{
    std::string answer = command("received");
    return answer.compare(0, 6, "bytes ") == 0 ? peerUnhex(answer.substr(6)) : std::vector<uint8_t>();
}

std::vector<std::vector<uint8_t>> PeerClient::messages()
{
    std::string answer = command("messages");
    std::vector<std::vector<uint8_t>> out;
    if (answer.compare(0, 9, "messages ") != 0)
        return out;
    // The count line is followed by one hex line per message. All of them must be read here, or a
    // leftover would pass for the next command's answer.
    size_t n = strtoul(answer.c_str() + 9, nullptr, 10);
    for (size_t i = 0; i < n; ++i)
        out.push_back(peerUnhex(readLine()));
    return out;
}
