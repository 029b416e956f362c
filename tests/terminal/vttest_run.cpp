/*
 * Starts a program on a pseudo-terminal and plays the terminal for it, so that a test can type
 * keys and look at the screen they lead to. Output takes one path, through readFor(): it is
 * recorded, fed to the emulated screen, and the screen's replies are written back before the next
 * read. start() has to succeed first; after that a script alternates send() with waitFor(). The
 * flag heardSinceSend ties the two together, so that a screen left from before the keys does not
 * count as their result.
 */
#include "tests/terminal/vttest_run.h"

#include <errno.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

long long nowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Quiet time that counts as "the screen is drawn" where the kernel does not
// say that the program waits for input.
const int QUIET_MS = 300;

} // namespace

VttestRun::VttestRun() : master(-1), child(-1), ended(false), repliesSent(0), heardSinceSend(false) {}

VttestRun::~VttestRun()
{
    // The -1 of an unstarted run must not reach kill(), where it would mean every process the
    // caller may signal. Waiting after the kill reaps the child, so no zombie stays behind.
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    if (master >= 0)
        close(master);
}

bool VttestRun::start()
{
    const char* program = "/usr/bin/vttest";
    if (access(program, X_OK) != 0) {
        error = "vttest is not installed (scripts/setup installs it)";
        return false;
    }
    winsize size = {};
    size.ws_row = 24;
    size.ws_col = 80;
    child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) {
        error = "forkpty failed";
        return false;
    }
    if (child == 0) {
        // The child inherits the test's environment, where COLUMNS and LINES could contradict the
        // 24 x 80 given to forkpty.
        setenv("TERM", "vt100", 1);
        unsetenv("COLUMNS");
        unsetenv("LINES");
        execl(program, program, "24x80.80", static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and the stdio buffers that
        // the fork copied from the parent.
        _exit(127);
    }
    return true;
}

bool VttestRun::readFor(int ms)
{
    pollfd p = {master, POLLIN, 0};
    int n = poll(&p, 1, ms);
    if (n <= 0)
        return false;
    char buffer[4096];
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) {
        // EIO once the program has ended and closed its side.
        ended = true;
        return false;
    }
    heardSinceSend = true;
    received.append(buffer, static_cast<size_t>(got));
    screen.screen->feed(buffer, static_cast<uint32_t>(got));
    writeReplies();
    return true;
}

void VttestRun::writeReplies()
{
    for (; repliesSent < screen.replies->replies.size(); ++repliesSent) {
        const std::string& reply = screen.replies->replies[repliesSent];
        size_t at = 0;
        while (at < reply.size()) {
            ssize_t put = write(master, reply.data() + at, reply.size() - at);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return;
            at += static_cast<size_t>(put);
        }
    }
}

// 1 when the program sits in a read of its terminal (the screen it drew is
// complete once its bytes are read), 0 when not, -1 when the kernel does not
// say.
int VttestRun::waitingForInput() const
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/syscall", child);
    FILE* f = fopen(path, "r");
    if (!f)
        return -1;
    // The line starts with the system call's number and its first argument in hex, so a read of
    // standard input gives SYS_read and 0x0. A process that is running has a word there instead of
    // a number, which ends as -1.
    long number = -1;
    char first[32] = "";
    int got = fscanf(f, "%ld %31s", &number, first);
    fclose(f);
    if (got != 2)
        return -1;
    return number == SYS_read && strcmp(first, "0x0") == 0 ? 1 : 0;
}

bool VttestRun::drawn(const std::string& text)
{
    if (!heardSinceSend || screenText().find(text) == std::string::npos)
        return false;
    // Settling may read more output that wipes or scrolls away the text, hence the second search.
    settle(QUIET_MS);
    return screenText().find(text) != std::string::npos;
}

bool VttestRun::waitFor(const std::string& text, int timeoutMs)
{
    long long end = nowMs() + timeoutMs;
    while (!ended && nowMs() < end) {
        if (drawn(text))
            return true;
        readFor(50);
    }
    return false;
}

void VttestRun::settle(int quietMs)
{
    long long quietSince = nowMs();
    long long end = quietSince + 10000;
    while (!ended && nowMs() < end && nowMs() - quietSince < quietMs) {
        if (readFor(20)) {
            quietSince = nowMs();
            continue;
        }
        // Nothing came for 20 ms: done if the program waits for input.
        int waiting = waitingForInput();
        // Output written just before the program began its read may have arrived after the last
        // poll, so one more read without waiting has to come back empty.
        if (waiting == 1 && !readFor(0))
            return;
    }
}

void VttestRun::send(const std::string& keys)
{
    // Cleared before the write, so that any output read from here on counts as the answer to these
    // keys.
    heardSinceSend = false;
    size_t at = 0;
    while (at < keys.size()) {
        ssize_t put = write(master, keys.data() + at, keys.size() - at);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return;
        at += static_cast<size_t>(put);
    }
}

std::string VttestRun::screenText() const
{
    std::string text;
    const TerminalScreen& s = *screen.screen;
    for (uint32_t i = s.getTop(); i < s.getLineCount(); ++i) {
        std::string line = screen.lineText(i);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        text += line;
        text += '\n';
    }
    return text;
}
