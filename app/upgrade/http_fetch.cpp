#include "app/upgrade/http_fetch.h"

#include <stdio.h>
#include <string.h>

#include "foundation/event.h"
#include "foundation/stream.h"
#include "kwt/window/iwindow.h"
#include "kwt/window/msg_event.h"
#include "kwt/window/null_window.h"

namespace {

string codeText(uint32_t code)
{
    char text[16];
    snprintf(text, sizeof text, "%u", code);
    return string(text);
}

} // namespace

// WinINet may still write a read's bytes and length here after the GUI
// thread closed the request (a read pending at the close finishes later, on
// WinINet's thread), so the record outlives the fetch's hold on it until the
// request's INTERNET_STATUS_HANDLE_CLOSING.
struct HttpFetch::RequestRecord {
    HWND window;
    INTERNET_BUFFERSA buffers;
    uint8_t bytes[HttpFetchCore::PIECE];
};

HttpFetch::HttpFetch(IHttpFetchListener& l) : listener(l), core(*this)
{
    completionListener = createListener(this, &HttpFetch::onCompletionMessage);
    completionListener->addRef();
}

HttpFetch::~HttpFetch()
{
    close();
    if (session)
        InternetCloseHandle(session);
    completionListener->release();
}

bool HttpFetch::openSession()
{
    if (session)
        return true;
    session = InternetOpenA("Zorvel", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_ASYNC);
    if (!session) {
        logStream << "InternetOpen failed error=" << static_cast<uint32_t>(GetLastError()) << endl;
        return false;
    }
    InternetSetStatusCallbackA(session, &HttpFetch::statusCallback);
    return true;
}

// Each request gets a window of its own: a completion that WinINet posts for
// a request already closed goes to a window that is gone, never to the next
// request.
bool HttpFetch::newWindow()
{
    if (window) {
        window->destroy();
        window = nullptr;
    }
    window = createNullWindow(COMPLETION_MESSAGE, completionListener);
    return window != nullptr;
}

void CALLBACK HttpFetch::statusCallback(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info, DWORD)
{
    // WinINet's thread: post the completion, free the record at the end, and
    // nothing else. Only requests carry a context (a record).
    RequestRecord* owner = reinterpret_cast<RequestRecord*>(context);
    if (!owner)
        return;
    if (status == INTERNET_STATUS_HANDLE_CLOSING) {
        // The request's last callback: WinINet holds nothing of it any more,
        // and the GUI thread let go of it when it closed the handle.
        delete owner;
        return;
    }
    if (status != INTERNET_STATUS_REQUEST_COMPLETE || !info)
        return;
    const INTERNET_ASYNC_RESULT* result = static_cast<const INTERNET_ASYNC_RESULT*>(info);
    PostMessageA(owner->window, COMPLETION_MESSAGE, static_cast<WPARAM>(result->dwError),
                 static_cast<LPARAM>(result->dwResult));
}

bool HttpFetch::get(textref url, HANDLE target, uint64_t limit)
{
    if (!idle() || request)
        return false;
    text.clear();
    file = target;
    if (!openSession())
        return false;
    if (!newWindow()) {
        logStream << "HttpFetch: no window for completions" << endl;
        return false;
    }
    listener.fetchProgress("connecting...", 0);

    const string address(url);
    char host[256];
    char path[2048];
    URL_COMPONENTSA parts;
    ZeroMemory(&parts, sizeof parts);
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host;
    parts.dwHostNameLength = sizeof host;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = sizeof path;
    if (!InternetCrackUrlA(address.c_str(), 0, 0, &parts)) {
        failStart(GetLastError());
        return false;
    }
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI;
    if (parts.nScheme == INTERNET_SCHEME_HTTPS)
        flags |= INTERNET_FLAG_SECURE;
    else if (parts.nScheme != INTERNET_SCHEME_HTTP) {
        failStart(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
        return false;
    }
    // The port of the URL is honoured (a setting may name a local server).
    connection = InternetConnectA(session, host, parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    if (!connection) {
        failStart(GetLastError());
        return false;
    }
    record = new RequestRecord;
    record->window = window->getHandle();
    ZeroMemory(&record->buffers, sizeof record->buffers);
    const DWORD_PTR context = reinterpret_cast<DWORD_PTR>(record);
    request = HttpOpenRequestA(connection, "GET", path[0] ? path : "/", nullptr, nullptr, nullptr, flags, context);
    if (!request) {
        failStart(GetLastError());
        return false;
    }
    core.sent(limit);
    if (HttpSendRequestA(request, nullptr, 0, nullptr, 0)) {
        core.onCompletion(true, 0);
        return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_IO_PENDING)
        return true;
    core.onCompletion(false, error);
    return true;
}

void HttpFetch::failStart(uint32_t code)
{
    listener.fetchProgress(string("failed: ") + errorText(code), -1);
    closeHandles();
}

void HttpFetch::close()
{
    core.cancel();
    closeHandles();
}

void HttpFetch::closeHandles()
{
    if (request) {
        // From here the record is WinINet's: its status callback frees it at
        // the request's HANDLE_CLOSING, which may come at once, on this
        // thread, or after a pending read finished, on WinINet's.
        record = nullptr;
        readTarget = nullptr;
        InternetCloseHandle(request);
        request = nullptr;
    } else if (record) {
        // No request was opened with it: WinINet never saw it.
        delete record;
        record = nullptr;
    }
    if (connection) {
        InternetCloseHandle(connection);
        connection = nullptr;
    }
    if (window) {
        window->destroy();
        window = nullptr;
    }
    file = INVALID_HANDLE_VALUE;
}

void HttpFetch::onCompletionMessage(IEvent* event)
{
    MsgEvent* msg = static_cast<MsgEvent*>(event);
    // The listener may drop the fetch while it hears the end.
    Reference<HttpFetch> self(getReferenceCount() > 0 ? this : nullptr);
    core.onCompletion(msg->getLParam() != 0, static_cast<uint32_t>(msg->getWParam()));
}

IHttpFetchHost::Read HttpFetch::read(uint8_t* buffer, uint32_t capacity, uint32_t& got, uint32_t& error)
{
    // WinINet reads into the request's record, never into the core's buffer,
    // which the next request or the heap may own when a pending read ends.
    INTERNET_BUFFERSA& buffers = record->buffers;
    ZeroMemory(&buffers, sizeof buffers);
    buffers.dwStructSize = sizeof buffers;
    buffers.lpvBuffer = record->bytes;
    buffers.dwBufferLength = capacity < sizeof record->bytes ? capacity : sizeof record->bytes;
    readTarget = buffer;
    readCapacity = capacity;
    if (InternetReadFileExA(request, &buffers, IRF_ASYNC, reinterpret_cast<DWORD_PTR>(record))) {
        got = takeReadBytes();
        return Read::DONE;
    }
    error = GetLastError();
    return error == ERROR_IO_PENDING ? Read::PENDING : Read::FAILED;
}

uint32_t HttpFetch::completedLength() { return takeReadBytes(); }

uint32_t HttpFetch::takeReadBytes()
{
    // Only the read's reported length is trusted, and never past either
    // buffer; a length over the capacity goes to the core, which refuses it.
    const uint32_t length = record->buffers.dwBufferLength;
    uint32_t copied = length < readCapacity ? length : readCapacity;
    if (copied > sizeof record->bytes)
        copied = sizeof record->bytes;
    memcpy(readTarget, record->bytes, copied);
    return length;
}

uint32_t HttpFetch::statusCode()
{
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        return 0;
    return status;
}

bool HttpFetch::contentLength(uint64_t& length)
{
    // As text: the number form holds 32 bits only.
    char value[32];
    DWORD size = sizeof value - 1;
    if (!HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH, value, &size, nullptr))
        return false;
    value[size < sizeof value ? size : sizeof value - 1] = 0;
    uint64_t number = 0;
    uint32_t digits = 0;
    for (const char* c = value; *c; ++c) {
        if (*c < '0' || *c > '9' || ++digits > 18)
            return false;
        number = number * 10 + static_cast<uint64_t>(*c - '0');
    }
    if (digits == 0)
        return false;
    length = number;
    return true;
}

bool HttpFetch::deliver(const uint8_t* data, uint32_t length)
{
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        if (!WriteFile(file, data, length, &written, nullptr) || written != length)
            return false;
    } else {
        text.append(reinterpret_cast<const char*>(data), length);
    }
    listener.fetchPiece(length);
    return true;
}

void HttpFetch::progress(textref line, int value)
{
    // A failure closes the request before anyone hears of it, so that the
    // listener may start the next one at once.
    if (value < 0)
        closeHandles();
    listener.fetchProgress(line, value);
}

string HttpFetch::errorText(uint32_t code) { return errorTextOf(code); }

string HttpFetch::errorTextOf(uint32_t code)
{
    switch (code) {
    case ERROR_INTERNET_NAME_NOT_RESOLVED: return string("could not resolve server name");
    case ERROR_INTERNET_CANNOT_CONNECT: return string("could not connect to server");
    case ERROR_INTERNET_EXTENDED_ERROR: {
        char info[256];
        DWORD size = sizeof info;
        DWORD error = 0;
        if (InternetGetLastResponseInfoA(&error, info, &size) && size > 0)
            return string(info, size < sizeof info ? size : sizeof info - 1);
        break;
    }
    default: break;
    }
    char message[256];
    message[0] = 0;
    HMODULE module = GetModuleHandleA("wininet.dll");
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS, module, code, 0,
                                        message, sizeof message, nullptr);
    string result(message, length < sizeof message ? length : 0);
    const uint32_t end = result.find('\r');
    if (end != string::npos)
        result = string(result, 0, end);
    if (result.empty())
        result = string("error ") + codeText(code);
    return result;
}

void HttpFetch::finished(bool ok)
{
    // A failure was closed when it was reported.
    if (!ok)
        return;
    closeHandles();
    // The listener may start the next fetch, which clears the text.
    const string body = text;
    text.clear();
    listener.fetchDone(body);
}

void HttpFetch::log(textref line) { logStream << line << endl; }
