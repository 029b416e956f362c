#pragma once
// The phases of one HTTP GET apart from the system's HTTP calls: what a
// completion, a read and the response's status and length mean. The host
// does the calls; tests drive the core with a scripted host.
//
// Invariants: nothing is delivered unless the status is 200; never more than
// the announced Content-Length, nor more than the limit, is delivered; a body
// that ends short of its announced length fails; a fetch ends exactly once
// (done or failed); a completion while no operation is pending changes
// nothing, so a completion reported twice counts once. Byte counts are
// 64-bit.
#include <stdint.h>

#include "foundation/string.h"

class IHttpFetchHost {
public:
    enum class Read : uint32_t { DONE, PENDING, FAILED };
    // Starts a read into buffer; DONE with got bytes (0: the end of the body),
    // PENDING until the next completion, FAILED with the system's error.
    virtual Read read(uint8_t* buffer, uint32_t capacity, uint32_t& got, uint32_t& error) = 0;
    // The bytes a pending read left in its buffer, read at its completion.
    virtual uint32_t completedLength() = 0;
    // The response's status code (0 when unknown) and Content-Length.
    virtual uint32_t statusCode() = 0;
    virtual bool contentLength(uint64_t& length) = 0;
    // The next piece of the body; false when it could not be kept.
    virtual bool deliver(const uint8_t* data, uint32_t length) = 0;
    // "connecting...", "receiving data...", "done" (0) or "failed: ..." (-1).
    virtual void progress(textref text, int value) = 0;
    // The text of a system error code.
    virtual string errorText(uint32_t code) = 0;
    // The fetch ended: the host closes its request.
    virtual void finished(bool ok) = 0;
    virtual void log(textref line) = 0;

protected:
    ~IHttpFetchHost() {}
};

class HttpFetchCore {
public:
    enum Phase : uint32_t { IDLE, SENT, READING, READ_PENDING };
    // Each read is a call into the system and a write to disk: a 4 KiB
    // piece made a 20 MiB download five times slower than this one.
    enum : uint32_t { PIECE = 65536 };

    explicit HttpFetchCore(IHttpFetchHost& host) : host(host) {}

    // The request went out; at most limit bytes of body are taken.
    void sent(uint64_t limit);
    // The system finished the pending operation (the request or a read).
    void onCompletion(bool result, uint32_t error);
    // Stops without a word (the caller closed the request).
    void cancel() { phase = IDLE; }

    Phase state() const { return phase; }
    uint64_t received() const { return total; }
    bool lengthKnown() const { return announced; }
    uint64_t length() const { return announcedLength; }

private:
    void readLoop();
    // False when the fetch ended with this piece.
    bool takePiece(uint32_t length);
    void fail(const string& text);
    void failCode(uint32_t code) { fail(host.errorText(code)); }

    IHttpFetchHost& host;
    Phase phase = IDLE;
    uint64_t limit = 0;
    uint64_t total = 0;
    bool announced = false;
    uint64_t announcedLength = 0;
    uint8_t buffer[PIECE];
};
