// The scripted device peer for tests: a control port that tests talk to in
// text lines (see session.h), and data ports that speak the device's framed
// stream. Runs until a control connection says "quit" or nobody has used it
// for the idle time. In standing mode it also plays one device for a whole
// run of the program: its own session, set up from --setup lines, serves one
// data port named in a file, and keeps the peer running until it is ended.
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/peer/session.h"
#include "tests/peer/transport.h"

using namespace peer;

namespace {

struct Options {
    uint16_t port = 0;
    std::string portFile;
    int idleSeconds = 900;
    std::string standingPortFile;
    std::vector<std::string> setupLines;
};

bool parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc)
            return false;
        if (a == "--port")
            o.port = static_cast<uint16_t>(atoi(argv[++i]));
        else if (a == "--port-file")
            o.portFile = argv[++i];
        else if (a == "--idle-exit")
            o.idleSeconds = atoi(argv[++i]);
        else if (a == "--standing")
            o.standingPortFile = argv[++i];
        else if (a == "--setup")
            o.setupLines.push_back(argv[++i]);
        else
            return false;
    }
    return true;
}

// Written to a temporary name first, so that a reader never sees half a port.
bool writePortFile(const std::string& path, uint16_t port)
{
    std::string temporary = path + ".tmp";
    FILE* f = fopen(temporary.c_str(), "w");
    if (!f)
        return false;
    fprintf(f, "%u\n", port);
    fclose(f);
    return rename(temporary.c_str(), path.c_str()) == 0;
}

// The standing session: control lines come from the set-up, its answers are
// read back from the other end of a socket pair, and "listen" is added last
// so that its port can be written to the file. The session stays while the
// peer runs, so the idle exit never comes.
bool startStanding(const Options& options, std::vector<std::unique_ptr<Session>>& sessions)
{
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        return false;
    sessions.push_back(std::unique_ptr<Session>(new Session(pair[0])));
    Session& session = *sessions.back();
    std::vector<std::string> lines = options.setupLines;
    lines.push_back("listen");
    std::string answer;
    for (const std::string& line : lines) {
        std::string text = line + "\n";
        session.onControl(text.data(), text.size());
        char buffer[256];
        ssize_t n = recv(pair[1], buffer, sizeof buffer - 1, 0);
        if (n <= 0)
            return false;
        answer.assign(buffer, static_cast<size_t>(n));
        printf("peer: standing %s -> %s", line.rfind("user ", 0) == 0 ? "user ..." : line.c_str(), answer.c_str());
    }
    unsigned int port = 0;
    if (sscanf(answer.c_str(), "port %u", &port) != 1 ||
        !writePortFile(options.standingPortFile, static_cast<uint16_t>(port)))
        return false;
    fflush(stdout);
    // pair[1] stays open for the life of the process: its end is the
    // session's control connection.
    return true;
}

int run(const Options& options)
{
    int controlListener = listenOn(options.port, 16);
    if (controlListener < 0) {
        fprintf(stderr, "peer: cannot listen\n");
        return 1;
    }
    uint16_t port = localPort(controlListener);
    if (!options.portFile.empty() && !writePortFile(options.portFile, port)) {
        fprintf(stderr, "peer: cannot write %s\n", options.portFile.c_str());
        return 1;
    }
    printf("peer: control port %u\n", port);
    fflush(stdout);

    std::vector<std::unique_ptr<Session>> sessions;
    if (!options.standingPortFile.empty() && !startStanding(options, sessions)) {
        fprintf(stderr, "peer: cannot set up the standing session\n");
        return 1;
    }
    Clock::time_point lastUse = Clock::now();
    for (;;) {
        Clock::time_point now = Clock::now();
        if (sessions.empty() && now - lastUse > std::chrono::seconds(options.idleSeconds))
            return 0;

        // What to watch: who owns each entry.
        struct Owner {
            Session* session;
            Link* link;
            int kind; // 0 control listener, 1 control, 2 data listener, 3 link, 4 sink port
        };
        std::vector<pollfd> fds;
        std::vector<Owner> owners;
        fds.push_back({controlListener, POLLIN, 0});
        owners.push_back({nullptr, nullptr, 0});
        Clock::time_point due = now + std::chrono::seconds(1);
        for (auto& s : sessions) {
            fds.push_back({s->control, POLLIN, 0});
            owners.push_back({s.get(), nullptr, 1});
            for (int l : s->listeners) {
                fds.push_back({l, POLLIN, 0});
                owners.push_back({s.get(), nullptr, 2});
            }
            for (auto& link : s->links) {
                if (link->closed)
                    continue;
                short events = POLLIN;
                if (link->wantsWrite(now))
                    events |= POLLOUT;
                fds.push_back({link->fd, events, 0});
                owners.push_back({s.get(), link.get(), 3});
                if (link->nextDue() < due)
                    due = link->nextDue();
            }
            s->sink.addPollEntries(fds);
            while (owners.size() < fds.size())
                owners.push_back({s.get(), nullptr, 4});
            if (s->nextDeadline() < due)
                due = s->nextDeadline();
        }
        long wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
        if (wait < 0)
            wait = 0;
        poll(fds.data(), fds.size(), static_cast<int>(wait) + 1);

        now = Clock::now();
        for (size_t i = 0; i < fds.size(); ++i) {
            short got = fds[i].revents;
            Owner& o = owners[i];
            if (o.kind == 0 && (got & POLLIN)) {
                int fd = accept(controlListener, nullptr, nullptr);
                if (fd >= 0)
                    sessions.push_back(std::unique_ptr<Session>(new Session(fd)));
                lastUse = now;
            } else if (o.kind == 1 && got) {
                char buffer[4096];
                ssize_t n = recv(o.session->control, buffer, sizeof buffer, 0);
                if (n <= 0)
                    o.session->gone = true;
                else if (!o.session->onControl(buffer, static_cast<size_t>(n)))
                    return 0;
                lastUse = now;
            } else if (o.kind == 2 && (got & POLLIN)) {
                o.session->accept(fds[i].fd);
            } else if (o.kind == 4 && got) {
                o.session->sink.onReady(fds[i].fd, got);
            } else if (o.kind == 3) {
                if (!o.link->closed && (got & (POLLIN | POLLHUP | POLLERR)))
                    o.session->onLinkReadable(*o.link);
            }
        }
        for (auto& s : sessions) {
            for (auto& link : s->links)
                if (!link->closed && !link->flush(now))
                    link->closeNow();
            s->checkWait(now);
        }
        for (size_t i = 0; i < sessions.size();) {
            if (sessions[i]->gone) {
                sessions.erase(sessions.begin() + i);
                lastUse = now;
            } else {
                ++i;
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    signal(SIGPIPE, SIG_IGN);
    Options options;
    if (!parse(argc, argv, options)) {
        fprintf(stderr, "usage: zv_peer [--port N] [--port-file PATH] [--idle-exit SECONDS]\n"
                        "               [--standing DATA-PORT-FILE [--setup LINE]...]\n");
        return 2;
    }
    return run(options);
}
