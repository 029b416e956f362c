#pragma once
// The block protocol on channel 2 of the device connection: the client asks
// for a block of a file at an offset, the device answers with the block in a
// first frame and continuation frames, or with an error code; a block of
// length 0 ends the file.
#include <stdint.h>

#include "api/connection/channel_listener.h"
#include "api/connection/iconnection.h"
#include "app/download/ifile_fetch.h"
#include "foundation/event.h"

class FileFetch : public IFileFetch, public ChannelListener {
public:
    enum : uint32_t { CHANNEL = 2, REQUEST_LENGTH = 18, NAME_FIELD = 11, BLOCK_MAX = 65517 };
    enum : uint8_t { STATUS_DATA = 1, STATUS_ERROR = 2 };

    // Listens on channel 2 of the connection (not counted: the caller keeps
    // it for the fetch's life or detaches first).
    explicit FileFetch(IConnection* connection);
    ~FileFetch() override;

    void detach() override;
    void start(IFileSink* sink, const string& name, bool compressed, EventListener* listener) override;
    void cancel() override;
    bool isDone() override { return !sink; }
    bool failed() override { return !error.empty(); }
    string errorText() override { return error; }
    uint32_t errorCode() override { return code; }

    void onData(uint32_t channel, const unsigned char* data, uint32_t length) override;
    // Tests shorten the wait for the device.
    void setStallMs(uint32_t ms) { stallMs = ms; }

    // The 18 request bytes for a name and an offset.
    static void makeRequest(const string& name, uint32_t offset, unsigned char out[REQUEST_LENGTH]);

private:
    void requestBlock();
    void fail(const string& text);
    void finish();
    void tell();
    void restartStallTimer();
    void stopStallTimer();
    void onStall(IEvent* event);

    IConnection* connection;
    bool listening;
    Reference<IFileSink> sink;
    Reference<EventListener> listener;
    string name;
    uint32_t offset;
    uint32_t expected;
    bool awaitingReply;
    string error;
    uint32_t code;
    Reference<EventListener> stallListener;
    uint32_t stallTimer;
    uint32_t stallMs;
};
