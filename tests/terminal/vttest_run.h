#pragma once
// Runs the vttest program in a pseudo-terminal of 24 x 80 with TERM=vt100 and
// feeds what it prints to a TerminalScreen, whose replies go back to it, so
// that a script can answer its menus and compare the screens it draws.
#include <string>

#include "tests/terminal/screen_fixture.h"

class VttestRun {
public:
    VttestRun();
    ~VttestRun();

    // False (with the reason in `error`) when vttest cannot be started.
    bool start();
    // Reads until the program has printed something since the last keys
    // sent, the screen shows the text and the program has printed nothing
    // for a short while; false when the time runs out first.
    bool waitFor(const std::string& text, int timeoutMs = 10000);
    // Reads until the program waits for input with nothing left to read, or
    // (where the kernel does not tell) has been quiet for the time given.
    void settle(int quietMs);
    void send(const std::string& keys);

    // The screen's characters, one line per row, without the modes.
    std::string screenText() const;
    std::string dump() const { return screen.dump(); }
    bool exited() const { return ended; }

    std::string error;
    ScreenFixture screen;
    // Every byte the program printed, in order (seeds for the screen fuzzer).
    std::string received;

private:
    // Feeds what is there to read within the time; false when nothing came.
    bool readFor(int ms);
    int waitingForInput() const;
    bool drawn(const std::string& text);
    void writeReplies();

    int master;
    int child;
    bool ended;
    size_t repliesSent;
    bool heardSinceSend;
};
