#pragma once
// One asynchronous HTTP GET at a time over WinINet, into memory or into a
// file. WinINet's status callback runs on its own thread and only posts the
// completion to a hidden window; every other call, the reads included, runs
// on the GUI thread when that message arrives. What a completion means is
// HttpFetchCore's; this class makes the system's calls.
//
// What an asynchronous call hands to WinINet (the read's buffers and bytes)
// lives in a record of the request's own, the request's context, which the
// status callback frees at the request's INTERNET_STATUS_HANDLE_CLOSING, its
// last callback: a read still pending when the request is closed finishes
// into that record, never into this object or the next request.
#include <winsock2.h>
#include <windows.h>
#include <wininet.h>

#include "app/upgrade/http_fetch_core.h"
#include "foundation/base.h"
#include "foundation/string.h"

class EventListener;
class IEvent;
class IWindow;

class IHttpFetchListener {
public:
    // "connecting...", "receiving data...", "done" (0) or "failed: ..." (-1).
    virtual void fetchProgress(textref text, int value) = 0;
    // A piece of the body was kept (written to the file or appended).
    virtual void fetchPiece(uint32_t length) = 0;
    // The body is complete: its text, empty when it went to the file.
    virtual void fetchDone(const string& text) = 0;

protected:
    ~IHttpFetchListener() {}
};

class HttpFetch : public IBase, private IHttpFetchHost {
public:
    enum : uint32_t { COMPLETION_MESSAGE = 0x8001 };

    explicit HttpFetch(IHttpFetchListener& listener);
    ~HttpFetch() override;

    // Starts a GET of url (http or https, any port) into file, or into the
    // text when file is INVALID_HANDLE_VALUE; at most limit bytes of body.
    // Only when idle: false otherwise, or when the request could not start
    // (the failure was reported through fetchProgress).
    bool get(textref url, HANDLE file, uint64_t limit);
    // Closes the running request without a word.
    void close();
    bool idle() const { return core.state() == HttpFetchCore::IDLE; }
    // The response's Content-Length, 0 when it has none.
    uint64_t contentLength() const { return core.lengthKnown() ? core.length() : 0; }
    uint64_t received() const { return core.received(); }

    // The text of a WinINet error code (the system's text from wininet.dll
    // for codes without one of our own).
    static string errorTextOf(uint32_t code);

private:
    Read read(uint8_t* buffer, uint32_t capacity, uint32_t& got, uint32_t& error) override;
    uint32_t completedLength() override;
    uint32_t statusCode() override;
    bool contentLength(uint64_t& length) override;
    bool deliver(const uint8_t* data, uint32_t length) override;
    void progress(textref text, int value) override;
    string errorText(uint32_t code) override;
    void finished(bool ok) override;
    void log(textref line) override;

    struct RequestRecord;

    bool openSession();
    bool newWindow();
    void closeHandles();
    // Copies the finished read's bytes from the record to the core's buffer;
    // answers the length the read reported.
    uint32_t takeReadBytes();
    void failStart(uint32_t code);
    void onCompletionMessage(IEvent* event);
    static void CALLBACK statusCallback(HINTERNET handle, DWORD_PTR context, DWORD status, LPVOID info, DWORD length);

    IHttpFetchListener& listener;
    HttpFetchCore core;
    HINTERNET session = nullptr;
    HINTERNET connection = nullptr;
    HINTERNET request = nullptr;
    IWindow* window = nullptr;
    EventListener* completionListener = nullptr;
    // The open request's record; the GUI thread lets go of it when it closes
    // the request (WinINet frees it), or frees it when no request was opened.
    RequestRecord* record = nullptr;
    // Where the pending read's bytes go at its completion (the core's buffer).
    uint8_t* readTarget = nullptr;
    uint32_t readCapacity = 0;
    HANDLE file = INVALID_HANDLE_VALUE;
    string text;
};
