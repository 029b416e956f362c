#pragma once
// What the upload and download jobs share: the file handler's path, one
// request in flight with its time-out, the running flag, the progress timer
// and box, the rate and the end that tells the host. A job names its verb and
// box title and says which device file it is on and how far it has come.
#include <stdint.h>

#include "api/connection/ihandler.h"
#include "app/files/transfer_host.h"
#include "app/files/transfer_progress.h"
#include "foundation/event.h"
#include "foundation/message.h"

class TransferJob : public virtual IBase {
public:
    enum : uint32_t { CMD_ABANDON = 5, CHUNK_SIZE = 32168, NO_TRANSFER = 0xFFFFFFFFu };

    // Starts sending or fetching; the host hears `transferEnded` at the end.
    virtual void start() = 0;
    // The progress box's cancel: stops at once.
    virtual void cancel() = 0;
    // The connection is gone: the job ends at once and sends nothing more,
    // so it must be told before the handler goes.
    virtual void connectionLost() = 0;
    // The host's one-shot progress timer fired: the box opens once.
    void onProgressTimer();
    bool isRunning() const { return running; }
    uint64_t totalBytes() const { return total; }
    string progressText() const;

    void setReplyMs(uint32_t ms) { replyMs = ms; }
    // The device's file handler [2, 2].
    static const uint32_t* path();

protected:
    TransferJob(IHandler* handler, ITransferHost* host, const char* verb, const char* boxTitle);
    ~TransferJob() override;

    // Starts the clock and the progress timer; false when already running.
    bool begin();
    // Sends one request whose reply goes to `listener`; it is the one in flight.
    void request(uint32_t command, nv::message& message, EventListener* listener);
    // Takes a reply off the listener: false when the job ended meanwhile.
    bool takeReply(IEvent* event, nv::message& reply);
    // Samples the rate at `done` and refreshes the box.
    void progressed();
    // Abandons the device's transfer in progress, if any.
    void abandon();
    // Stops the timer, closes the box, drops the request in flight and tells
    // the host; false when the job had already ended.
    bool finish();
    // The device path of the file in progress ("" between files).
    virtual string currentName() const = 0;

    IHandler* handler;
    ITransferHost* host;
    bool running;
    uint32_t transfer;
    uint64_t total;
    uint64_t done;
    uint32_t replyMs;

private:
    void dropPending();

    const char* verb;
    const char* boxTitle;
    // The listener of the one request in flight, null when none.
    EventListener* waiting;
    bool boxShown;
    TransferRate rate;
};
