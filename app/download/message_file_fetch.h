#pragma once
// Pulls a file through the device's file handler with requests: open (the
// ".gz" name for the compressed form), reads of 32768 bytes until the device
// says the file ended, and a close when the fetch is cancelled.
#include <stdint.h>

#include "api/connection/ihandler.h"
#include "app/download/ifile_fetch.h"
#include "foundation/event.h"

class MessageFileFetch : public IFileFetch {
public:
    enum : uint32_t { CMD_OPEN = 7, CMD_READ = 4, CMD_CLOSE = 5, READ_SIZE = 32768, NO_HANDLE = 0xFFFFFFFFu };
    // Fields of the file handler's requests and replies.
    enum : uint32_t {
        FIELD_NAME = 0x20000001,
        FIELD_WANTED = 0x08000002,
        FIELD_DATA = 0x30000003,
        FIELD_END = 0x00000004
    };

    // Requests go through the handler (the global one when null; not counted).
    explicit MessageFileFetch(IHandler* handler = nullptr);
    ~MessageFileFetch() override;

    void detach() override { cancel(); }
    void start(IFileSink* sink, const string& name, bool compressed, EventListener* listener) override;
    void cancel() override;
    bool isDone() override { return !sink; }
    bool failed() override { return !error.empty(); }
    string errorText() override { return error; }
    uint32_t errorCode() override { return code; }

    // Tests shorten the wait for each reply.
    void setReplyMs(uint32_t ms) { replyMs = ms; }
    // The device's file handler: [2, 2].
    static const uint32_t* path();

private:
    void onOpen(IEvent* event);
    void onRead(IEvent* event);
    void requestRead();
    // Takes the error of a reply; false when it is not one.
    bool takeError(const nv::message& reply);
    void dropPending();
    void tell();

    IHandler* handler;
    Reference<IFileSink> sink;
    Reference<EventListener> listener;
    string name;
    uint32_t handle;
    Reference<EventListener> openListener;
    Reference<EventListener> readListener;
    bool openPending;
    bool readPending;
    string error;
    uint32_t code;
    uint32_t replyMs;
};
