/*
 * Fetches a file as a chain of requests with one reply awaited at a time: start() sends the open,
 * onOpen() keeps the handle and asks for the first read, and onRead() passes the bytes to the sink
 * and asks for the next. A held sink is what marks the fetch as running; once it is null, a late
 * reply is ignored. Errors from the device and from the sink both end up in error, and the
 * listener is told after each reply that was handled.
 */
#include "app/download/message_file_fetch.h"

#include "api/connection/ilooper.h"
#include "api/connection/message_event.h"
#include "app/login/error_description.h"
#include "foundation/message_fields.h"
#include "foundation/stream.h"

const uint32_t* MessageFileFetch::path()
{
    static const uint32_t files[3] = {2, 2, IHandler::NO_HANDLER};
    return files;
}

MessageFileFetch::MessageFileFetch(IHandler* h)
    : handler(h), handle(NO_HANDLE), openPending(false), readPending(false), code(NO_ERROR_CODE),
      replyMs(FETCH_STALL_MS)
{
    openListener = createListener<MessageFileFetch>(this, &MessageFileFetch::onOpen);
    readListener = createListener<MessageFileFetch>(this, &MessageFileFetch::onRead);
}

MessageFileFetch::~MessageFileFetch() { cancel(); }

void MessageFileFetch::start(IFileSink* s, const string& n, bool compressed, EventListener* l)
{
    if (!handler)
        handler = getGlobalHandler();
    // A reply still due from an earlier start() would otherwise be taken for this fetch's.
    dropPending();
    sink = s;
    listener = l;
    name = n;
    error = string();
    code = NO_ERROR_CODE;
    nv::message open;
    open.setString(FIELD_NAME, compressed ? n + ".gz" : n);
    openPending = true;
    handler->requestCommand(CMD_OPEN, path(), open, openListener, replyMs);
}

void MessageFileFetch::requestRead()
{
    nv::message read;
    read.setU32(nv::FIELD_U32 | STD_ID, handle);
    read.setU32(FIELD_WANTED, READ_SIZE);
    readPending = true;
    handler->requestCommand(CMD_READ, path(), read, readListener, replyMs);
}

void MessageFileFetch::dropPending()
{
    if (!handler)
        return;
    if (openPending)
        handler->cancel(openListener);
    if (readPending)
        handler->cancel(readListener);
    openPending = readPending = false;
}

void MessageFileFetch::cancel()
{
    sink = nullptr;
    // Only a handle the device gave out is closed. Before the open is answered there is none, and
    // dropPending() below withdraws the request instead.
    if (handler && handle != NO_HANDLE) {
        nv::message close;
        close.setU32(nv::FIELD_U32 | STD_ID, handle);
        handler->sendCommand(CMD_CLOSE, path(), close);
    }
    handle = NO_HANDLE;
    dropPending();
}

bool MessageFileFetch::takeError(const nv::message& reply)
{
    uint32_t errorNumber = 0;
    string deviceText;
    if (!isError(reply, &errorNumber, &deviceText))
        return false;
    code = errorNumber;
    // Without the device's own text the fetch must still read as failed, and
    // say which file it was.
    error = deviceText.empty() ? string("could not fetch ") + name + " - " + getErrorDescription(errorNumber, string())
                               : deviceText;
    return true;
}

void MessageFileFetch::tell()
{
    // Holds the listener through its own call, since it may start another fetch from there and so
    // replace the member.
    Reference<EventListener> hold(listener);
    if (!hold)
        return;
    Reference<IEvent> event(new IEvent());
    hold->onEvent(event);
}

void MessageFileFetch::onOpen(IEvent* event)
{
    openPending = false;
    if (!sink)
        return;
    // The listener called by tell() may let go of the last outside reference to this fetch.
    Reference<MessageFileFetch> self(this);
    nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
    if (takeError(reply)) {
        reply.dump(logStream, "", 0);
        sink = nullptr;
    } else {
        handle = reply.getU32(nv::FIELD_U32 | STD_ID, NO_HANDLE);
        requestRead();
    }
    tell();
}

void MessageFileFetch::onRead(IEvent* event)
{
    readPending = false;
    if (!sink)
        return;
    Reference<MessageFileFetch> self(this);
    nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
    if (takeError(reply)) {
        handle = NO_HANDLE;
        sink = nullptr;
        tell();
        return;
    }
    // An empty read before the end is not the end: only the device's end
    // flag ends the file, with the sink's closing zero-length write.
    const nv::byte_vector& data = reply.rawValue(FIELD_DATA);
    if (!data.empty())
        error = sink->write(data.data(), data.size());
    if (error.empty() && reply.getBool(FIELD_END, false)) {
        // The handle is forgotten at the end flag, so a later cancel() sends no close for it. The
        // closing write can still fail, for example on a gzip stream that was cut, and the fetch
        // then reads as failed although the device reported the end.
        handle = NO_HANDLE;
        error = sink->write(nullptr, 0);
        sink = nullptr;
    } else if (!error.empty()) {
        // The handle stays set here, so the next cancel(), which the destructor also calls, sends
        // the close.
        sink = nullptr;
    } else {
        // Sent before tell(), so a listener that cancels from the event withdraws this read as
        // well.
        requestRead();
    }
    tell();
}
