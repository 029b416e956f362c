#pragma once
// The second instance of this test program, for the tests that move data
// between two processes under one Wine prefix.
#include <windows.h>

#include <string>

// The child's side: "--clipboard-child <events> <expected> <own>". It pastes
// what the parent copied, reports it on standard output, signals
// "<events>-pasted", copies its own token, signals "<events>-copied" and
// keeps its clipboard data alive until "<events>-done".
int clipboardChildMain(const char* events, const char* expected, const char* own);

class OtherInstance {
public:
    OtherInstance();
    ~OtherInstance();
    bool start(const std::string& arguments);
    // Pumps this process's messages (the clipboard's owner renders on them)
    // until the named event of the child is set; false when the child ended
    // or the bound ran out first.
    bool waitFor(HANDLE event, unsigned int ms);
    // Waits for the end; answers the exit code (0xFFFFFFFF on time-out).
    DWORD finish(unsigned int ms);
    std::string output();

private:
    PROCESS_INFORMATION process;
    std::string outputPath;
};

HANDLE createNamedEvent(const std::string& name);
