#include "app/upgrade/http_fetch.h"

#include <stdio.h>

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

HttpFetch::HttpFetch(IHttpFetchListener& l) : listener(l), core(*this)
{
    completionListener = createListener(this, &HttpFetch::onCompletionMessage);
    completionListener->addRef();
    ZeroMemory(&buffers, sizeof buffers);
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
    // WinINet's thread: post the completion and nothing else.
    if (status != INTERNET_STATUS_REQUEST_COMPLETE || context == 0 || !info)
        return;
    const INTERNET_ASYNC_RESULT* result = static_cast<const INTERNET_ASYNC_RESULT*>(info);
    PostMessageA(reinterpret_cast<HWND>(context), COMPLETION_MESSAGE, static_cast<WPARAM>(result->dwError),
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
    const DWORD_PTR context = reinterpret_cast<DWORD_PTR>(window->getHandle());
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
        InternetCloseHandle(request);
        request = nullptr;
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
    ZeroMemory(&buffers, sizeof buffers);
    buffers.dwStructSize = sizeof buffers;
    buffers.lpvBuffer = buffer;
    buffers.dwBufferLength = capacity;
    if (InternetReadFileExA(request, &buffers, IRF_ASYNC, 0)) {
        got = buffers.dwBufferLength;
        return Read::DONE;
    }
    error = GetLastError();
    return error == ERROR_IO_PENDING ? Read::PENDING : Read::FAILED;
}

uint32_t HttpFetch::completedLength() { return buffers.dwBufferLength; }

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
