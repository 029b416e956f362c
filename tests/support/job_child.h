#pragma once
// A child process of a Windows test that cannot outlive it: it runs in a
// job that ends it, and whatever it started, when the job's handle closes
// (at the end of the case, or when the test program ends in any way, a
// crash or CTest's time-out included). Its standard output and error go to
// a file, the only handle of ours it inherits.
#include <windows.h>

#include <string>

// A job that ends its processes when its last handle closes.
HANDLE createKillOnCloseJob();

class LoggedChild {
public:
    // Starts `commandLine` (the program's quoted path first) in `folder`
    // (the test's own when empty), its output to `logPath`, made afresh and
    // deleted with this object.
    LoggedChild(const std::string& commandLine, const std::string& logPath, const std::string& folder = std::string());
    ~LoggedChild();
    LoggedChild(const LoggedChild&) = delete;
    LoggedChild& operator=(const LoggedChild&) = delete;

    bool started() const { return process != nullptr; }
    // Whether it ended within `ms`.
    bool waitEnded(DWORD ms) const;
    // Ends it and what it started, with this exit code, and waits for that.
    void end(UINT code);
    // Its exit code; STILL_ACTIVE while it runs.
    DWORD exitCode() const;
    // What it wrote so far.
    std::string output() const;

    HANDLE process = nullptr;

private:
    HANDLE job = nullptr;
    std::string logPath;
};
