#pragma once
// The upgrade check's phases apart from HTTP and files: look up the newest
// version ("LATEST.3"), fetch its change log, and on request download the
// program and hand it to the host for verification and start. The host
// fetches, makes the download file and notifies the loader; tests drive the
// checker with a host of their own.
#include <stdint.h>

#include "foundation/string.h"

enum class UpgradeStart : uint32_t {
    STARTED,
    // The signature or signer was refused; the host deleted the file.
    CORRUPTED,
    // Verified but not started (the host logged why).
    NOT_STARTED,
};

class IUpgradeHost {
public:
    // Fetches url into memory; the answer comes to onDone or onFailure.
    virtual void fetchText(const string& url) = 0;
    // Closes any running request, makes the download file and fetches url
    // into it; false when the file cannot be made.
    virtual bool fetchToFile(const string& url) = 0;
    virtual void cancelFetch() = 0;
    // Closes the download file, verifies it and starts it.
    virtual UpgradeStart verifyAndStart() = 0;
    // The status, change log or newer flag changed: notify the subscribers.
    virtual void statusChanged() = 0;
    virtual void log(textref line) = 0;

protected:
    ~IUpgradeHost() {}
};

class UpgradeChecker {
public:
    enum Phase : uint32_t { LOOKING_UP, CHANGE_LOG, DOWNLOADING };
    enum class Command : uint32_t { STARTED, DEFERRED, NO_NEW_VERSION, CANNOT_WRITE, NO_SERVER };
    // The status of a check that has no server to ask.
    static const char NO_SERVER_TEXT[];

    // baseUrl ends with "/", or is empty when no server is set (every check
    // then fails with NO_SERVER_TEXT and asks nobody); programFile is "zorvel64.exe" or "zorvel.exe";
    // ownVersion is parseVersion of the running program's version.
    UpgradeChecker(IUpgradeHost& host, textref baseUrl, textref programFile, uint32_t ownVersion);

    // The base URL of the next check (a setting may change between checks).
    void setBaseUrl(textref baseUrl) { base = string(baseUrl); }
    void subscribe();
    void unsubscribe();
    // The loader's "Upgrade".
    Command upgrade();

    // A fetch ended with its text (empty when it went to the file).
    void onDone(const string& text);
    // A fetch failed: its text becomes the status.
    void onFailure(const string& text);
    // A piece of the download arrived; length 0 is the last.
    void onPiece(uint32_t length, uint64_t contentLength);

    const string& status() const { return statusText; }
    const string& changeLog() const { return log; }
    bool newerExists() const { return newer; }
    const string& latestVersion() const { return latest; }
    Phase phase() const { return current; }
    uint64_t downloaded() const { return bytes; }

private:
    void setStatus(const char* text);
    void setStatus(const string& text);
    bool startDownload();

    IUpgradeHost& host;
    string base;
    string program;
    uint32_t ownVersion;
    Phase current = LOOKING_UP;
    string latest;
    uint32_t latestNumber = 0;
    uint64_t bytes = 0;
    bool downloadRequested = false;
    string statusText;
    string log;
    bool newer = false;
};
