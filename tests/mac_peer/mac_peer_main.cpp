// The device's side of the layer-2 transport for tests, across network
// namespaces: the datagram socket on UDP 20561 lives in the device's
// namespace, the control port on 127.0.0.1 in the client's, and the relay of
// the stream to the scripted peer (zv_peer) in the namespace this program was
// started in. Control lines that begin with "mac " are answered here; every
// other line goes to zv_peer's control port and its answers come back.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/mac_peer/mac_station.h"

namespace {

int openNamespace(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fprintf(stderr, "mac_peer: cannot open namespace %s\n", path.c_str());
    return fd;
}

// Makes a socket in the namespace fd and comes back to home.
int socketIn(int ns, int home, int type)
{
    // A socket belongs to the network namespace its thread is in when socket() runs and stays
    // there for life, so the program enters ns just for that call. A negative ns means the
    // starting namespace, and a failed entry returns -1 before any socket is made.
    if (ns >= 0 && setns(ns, CLONE_NEWNET) != 0)
        return -1;
    int s = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (ns >= 0)
        setns(home, CLONE_NEWNET);
    return s;
}

// One accepted control client. fd turns -1 when the client has gone, which marks the entry for
// removal at the end of the pass; zvPeer stays -1 until a line has to be passed on.
struct Control {
    int fd = -1;
    int zvPeer = -1; // this control connection's own session on zv_peer
    std::string in;
};

void writeAll(int fd, const std::string& s)
{
    // write() may take just a part of the bytes, so the loop goes on from where it stopped. On an
    // error the rest is dropped and the caller isn't told.
    size_t at = 0;
    while (at < s.size()) {
        ssize_t n = ::write(fd, s.data() + at, s.size() - at);
        if (n <= 0)
            return;
        at += static_cast<size_t>(n);
    }
}

// Returns 0 for a file that is missing or doesn't start with a number.
int readPortFile(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "r");
    unsigned port = 0;
    if (!f)
        return 0;
    if (fscanf(f, "%u", &port) != 1)
        port = 0;
    fclose(f);
    return static_cast<int>(port);
}

int connectLoopback(int port)
{
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s < 0 || ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (s >= 0)
            ::close(s);
        return -1;
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    std::string deviceNs, clientNs, portFile, zvPortFile, deviceMac;
    int idleExit = 600;
    // Options are read as name and value pairs, so a last name without a value is ignored, and an
    // unknown name is skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--device-ns")
            deviceNs = v;
        else if (a == "--client-ns")
            clientNs = v;
        else if (a == "--port-file")
            portFile = v;
        else if (a == "--zv-peer-port-file")
            zvPortFile = v;
        else if (a == "--device-mac")
            deviceMac = v;
        else if (a == "--idle-exit")
            idleExit = atoi(v.c_str());
    }
    if (portFile.empty() || deviceMac.empty()) {
        fprintf(stderr, "usage: zv_mac_peer --device-mac MAC --port-file PATH [--device-ns PATH] [--client-ns PATH]"
                        " [--zv-peer-port-file PATH] [--idle-exit SECONDS]\n");
        return 2;
    }
    // Without this, writing to a control client or relay that has closed its end would kill the
    // process; now write() fails and writeAll returns.
    signal(SIGPIPE, SIG_IGN);
    // Opened before any switch, since /proc/self/ns/net names whatever namespace the process is in
    // at that moment.
    int home = openNamespace("/proc/self/ns/net");
    int devNs = deviceNs.empty() ? -1 : openNamespace(deviceNs);
    int cliNs = clientNs.empty() ? -1 : openNamespace(clientNs);
    // A path that was given but can't be opened has to stop the program: socketIn reads -1 as
    // "stay here" and would put the socket in the wrong namespace.
    if (home < 0 || (!deviceNs.empty() && devNs < 0) || (!clientNs.empty() && cliNs < 0))
        return 1;

    int udp = socketIn(devNs, home, SOCK_DGRAM);
    int on = 1;
    setsockopt(udp, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    setsockopt(udp, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    sockaddr_in bindAddr = {};
    bindAddr.sin_family = AF_INET;
    bindAddr.sin_port = htons(20561);
    if (udp < 0 || bind(udp, reinterpret_cast<sockaddr*>(&bindAddr), sizeof bindAddr) != 0) {
        perror("mac_peer: udp 20561");
        return 1;
    }
    // readDatagrams reads until recvmsg fails, so a blocking socket would hold up the whole loop
    // there.
    fcntl(udp, F_SETFL, O_NONBLOCK);

    int listener = socketIn(cliNs, home, SOCK_STREAM);
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The port is left 0 so that the kernel picks a free one; getsockname then puts the chosen
    // port into ctl for the port file.
    sockaddr_in ctl = {};
    ctl.sin_family = AF_INET;
    ctl.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof ctl;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&ctl), sizeof ctl) != 0 ||
        listen(listener, 8) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&ctl), &len) != 0) {
        perror("mac_peer: control port");
        return 1;
    }

    MacStation station(udp, deviceMac);
    // Written under another name and then renamed, so that whoever waits for portFile finds a
    // whole number in it. The listener is already open by then, so a client can connect as soon as
    // it reads the port.
    std::string tmp = portFile + ".tmp";
    FILE* f = fopen(tmp.c_str(), "w");
    if (!f)
        return 1;
    fprintf(f, "%u\n", ntohs(ctl.sin_port));
    fclose(f);
    rename(tmp.c_str(), portFile.c_str());

    std::vector<std::unique_ptr<Control>> controls;
    int relay = -1;
    uint64_t idleSince = monotonicMs();
    for (;;) {
        std::vector<pollfd> fds;
        // Slots 0 to 2 are fixed, and the controls follow in pairs. poll skips negative
        // descriptors, so a closed relay or an unopened zv_peer session keeps its slot and reports
        // nothing.
        fds.push_back({udp, POLLIN, 0});
        fds.push_back({listener, POLLIN, 0});
        fds.push_back({relay, POLLIN, 0});
        for (auto& c : controls) {
            fds.push_back({c->fd, POLLIN, 0});
            fds.push_back({c->zvPeer, POLLIN, 0});
        }
        // The 5 ms limit lets station.tick run its resend timer when no traffic comes in.
        poll(fds.data(), fds.size(), 5);
        uint64_t now = monotonicMs();
        if (fds[0].revents & POLLIN)
            station.readDatagrams();
        if (fds[1].revents & POLLIN) {
            int c = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) {
                controls.emplace_back(new Control());
                controls.back()->fd = c;
            }
        }
        if (relay >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buf[65536];
            ssize_t n = ::read(relay, buf, sizeof buf);
            if (n <= 0) {
                ::close(relay);
                relay = -1;
                // The station keeps its own copy of the descriptor and would go on writing to the
                // closed number, which a later socket may get.
                station.setRelay(-1);
            } else {
                station.sendStream(reinterpret_cast<uint8_t*>(buf), static_cast<size_t>(n));
            }
        }
        for (size_t i = 0; i < controls.size(); ++i) {
            Control& c = *controls[i];
            short ctlEvents = fds[3 + 2 * i].revents, zvEvents = fds[4 + 2 * i].revents;
            if (c.zvPeer >= 0 && (zvEvents & (POLLIN | POLLHUP | POLLERR))) {
                char buf[65536];
                ssize_t n = ::read(c.zvPeer, buf, sizeof buf);
                if (n > 0)
                    writeAll(c.fd, std::string(buf, static_cast<size_t>(n)));
                else {
                    ::close(c.zvPeer);
                    // Back to -1, so the next line for zv_peer opens a new session.
                    c.zvPeer = -1;
                }
            }
            if (!(ctlEvents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            // Input from a control client, or its closing, restarts the idle time; datagrams and
            // relay traffic don't.
            idleSince = now;
            char buf[65536];
            ssize_t n = ::read(c.fd, buf, sizeof buf);
            if (n <= 0) {
                ::close(c.fd);
                if (c.zvPeer >= 0)
                    ::close(c.zvPeer);
                // Marked here and erased after the loop, because erasing now would shift the later
                // controls away from their slots in fds.
                c.fd = -1;
                continue;
            }
            c.in.append(buf, static_cast<size_t>(n));
            size_t end;
            // One read may bring several lines or a part of one. After "mac info\nmac st" the
            // first line is answered and "mac st" waits in c.in for its end.
            while ((end = c.in.find('\n')) != std::string::npos) {
                std::string line = c.in.substr(0, end);
                c.in.erase(0, end + 1);
                if (line == "mac quit")
                    return 0;
                // Has to come before the general "mac " branch, which would pass the line to
                // station.command and get "error unknown command".
                if (line.compare(0, 10, "mac relay ") == 0) {
                    if (relay >= 0)
                        ::close(relay);
                    relay = connectLoopback(atoi(line.c_str() + 10));
                    station.setRelay(relay);
                    writeAll(c.fd, relay >= 0 ? "ok\n" : "error relay\n");
                } else if (line.compare(0, 4, "mac ") == 0) {
                    writeAll(c.fd, station.command(line.substr(4)) + "\n");
                } else {
                    // Connected on the first line that needs it, and the port file is read just
                    // then, so zv_peer may start after this program.
                    if (c.zvPeer < 0 && !zvPortFile.empty())
                        c.zvPeer = connectLoopback(readPortFile(zvPortFile));
                    if (c.zvPeer < 0)
                        writeAll(c.fd, "error no zv_peer\n");
                    else
                        writeAll(c.zvPeer, line + "\n");
                }
            }
        }
        for (size_t i = 0; i < controls.size();) {
            // The index stays put after an erase, since the next control has moved into this
            // place.
            if (controls[i]->fd < 0)
                controls.erase(controls.begin() + static_cast<long>(i));
            else
                ++i;
        }
        station.tick(now);
        // With the default 600 the program ends after 600000 ms without control input, but not
        // while a control client is connected. An idleExit of 0 or less turns this off.
        if (idleExit > 0 && controls.empty() && now - idleSince > static_cast<uint64_t>(idleExit) * 1000)
            return 0;
    }
}
