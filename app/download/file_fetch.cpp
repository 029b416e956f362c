/*
 * Fetches one file from the device over a connection channel, block by block. start() sends a
 * request for offset 0; onData() checks each reply, passes its bytes to the sink and asks for the
 * next block once the announced one is complete, until a block of length 0 ends the file. A stall
 * timer runs while an answer is due. The sink doubles as the sign of a running fetch: finish() and
 * cancel() clear it, and whatever arrives later is ignored.
 */
#include "app/download/file_fetch.h"

#include <string.h>

#include "api/connection/routing_host.h"

namespace {

const uint32_t CONTINUATION = 0xFF;

void storeBigEndian(unsigned char* out, uint32_t value, int bytes)
{
    // Fills from the last byte backwards: 2048 in four bytes becomes 00 00 08 00.
    for (int i = bytes - 1; i >= 0; --i) {
        out[i] = static_cast<unsigned char>(value);
        value >>= 8;
    }
}

} // namespace

FileFetch::FileFetch(IConnection* c)
    : connection(c), listening(false), offset(0), expected(0), awaitingReply(false), code(NO_ERROR_CODE),
      stallTimer(NO_TIMER), stallMs(FETCH_STALL_MS)
{
    stallListener = createListener<FileFetch>(this, &FileFetch::onStall);
    if (connection) {
        connection->addChannelListener(CHANNEL, this);
        listening = true;
    }
}

FileFetch::~FileFetch()
{
    stopStallTimer();
    detach();
}

void FileFetch::detach()
{
    // The flag makes a second call do nothing, so detaching after cancel() or again in the
    // destructor is harmless.
    if (listening && connection)
        connection->removeChannelListener(CHANNEL, this);
    listening = false;
}

void FileFetch::makeRequest(const string& name, uint32_t offset, unsigned char out[REQUEST_LENGTH])
{
    memset(out, 0, REQUEST_LENGTH);
    // A longer name is cut to the field; a shorter one is followed by the zeros set above. The
    // largest block size goes to bytes 12 and 13, the offset to 14 to 17.
    uint32_t n = name.length() < NAME_FIELD ? name.length() : uint32_t(NAME_FIELD);
    memcpy(out, name.data(), n);
    storeBigEndian(out + 12, BLOCK_MAX, 2);
    storeBigEndian(out + 14, offset, 4);
}

// The unnamed flag for compression is not used here; the bytes go to the sink as they come.
void FileFetch::start(IFileSink* s, const string& n, bool, EventListener* l)
{
    sink = s;
    name = n;
    listener = l;
    offset = 0;
    error = string();
    code = NO_ERROR_CODE;
    requestBlock();
}

void FileFetch::requestBlock()
{
    unsigned char request[REQUEST_LENGTH];
    makeRequest(name, offset, request);
    expected = 0;
    // The state is set before the write, so a reply is accepted however soon it comes.
    awaitingReply = true;
    restartStallTimer();
    if (connection)
        connection->write(CHANNEL, request, REQUEST_LENGTH);
}

void FileFetch::cancel()
{
    stopStallTimer();
    sink = nullptr;
    // start() does not register the channel listener again, so a cancelled fetch receives no
    // further data.
    detach();
}

void FileFetch::fail(const string& text)
{
    // Only records the error and ends the fetch; the caller tells the listener afterwards, when
    // the state is final.
    error = text;
    finish();
}

void FileFetch::finish()
{
    stopStallTimer();
    sink = nullptr;
}

void FileFetch::tell()
{
    Reference<EventListener> hold(listener);
    if (!hold)
        return;
    Reference<IEvent> event(new IEvent());
    hold->onEvent(event);
}

// Keeps: offset and expected only grow and shrink by counted, checked amounts
// (no underflow); only bytes of an announced block reach the sink, never more
// than announced; a zero-length write reaches the sink only for the end block.
void FileFetch::onData(uint32_t channel, const unsigned char* data, uint32_t length)
{
    if (!sink)
        return;
    // The listener may let go of the fetch while it is being told, so a reference is held until
    // the method returns.
    Reference<FileFetch> self(this);
    const unsigned char* payload = data;
    uint32_t n = length;
    bool endOfFile = false;
    if (channel != CONTINUATION) {
        // A reply has a header as long as the request: the status in byte 11, the block length in
        // bytes 12 and 13 (04 00 is 1024), and the first data right behind it.
        if (length >= REQUEST_LENGTH && awaitingReply && data[11] == STATUS_DATA) {
            uint32_t block = (uint32_t(data[12]) << 8) | data[13];
            awaitingReply = false;
            expected = block;
            endOfFile = block == 0;
            payload = data + REQUEST_LENGTH;
            n = length - REQUEST_LENGTH;
            // Added in 64 bits, since a 32-bit sum would wrap and hide an offset that is too
            // large.
            if (uint64_t(offset) + block > 0xFFFFFFFFu) {
                fail(string("corrupted data"));
                tell();
                return;
            }
            // Moved on by the whole block before all its bytes are here; the next request goes out
            // only when expected is back at 0, and by then the offset is right.
            offset += block;
        } else if (length >= REQUEST_LENGTH + 1 && awaitingReply && data[11] == STATUS_ERROR) {
            code = data[REQUEST_LENGTH];
            fail(string("could not fetch ") + name);
            tell();
            return;
        } else {
            fail(string("corrupted data"));
            tell();
            return;
        }
    } else if (awaitingReply || expected == 0) {
        // A continuation with no block announced.
        fail(string("corrupted data"));
        tell();
        return;
    }
    // This also refuses an end block that carries data, because expected is 0 then.
    if (n > expected) {
        // More than the block announced: not a byte of it reaches the file.
        fail(string("corrupted data"));
        tell();
        return;
    }
    // A header without data for a non-empty block is not written, as an empty write tells the sink
    // that the file has ended.
    if (n > 0 || endOfFile) {
        error = sink->write(payload, n);
        if (!error.empty()) {
            finish();
            tell();
            return;
        }
    }
    if (endOfFile) {
        finish();
    } else {
        // For a block of 1000 with 400 bytes in the reply, 600 remain and the timer restarts; a
        // continuation of 600 brings it to 0 and the next block is requested.
        expected -= n;
        if (expected == 0)
            requestBlock();
        else
            restartStallTimer();
    }
    tell();
}

void FileFetch::restartStallTimer()
{
    // Removing the old timer first keeps at most one pending, so an earlier one cannot end a fetch
    // that is still making progress.
    stopStallTimer();
    stallTimer = getRoutingHost()->addTimer(stallMs, stallListener, nullptr, false);
}

void FileFetch::stopStallTimer()
{
    if (stallTimer != NO_TIMER)
        getRoutingHost()->removeTimerByID(stallTimer);
    stallTimer = NO_TIMER;
}

void FileFetch::onStall(IEvent*)
{
    // This timer has already fired, so its number is forgotten before fail() reaches
    // stopStallTimer(), which then has nothing to remove.
    stallTimer = NO_TIMER;
    if (!sink)
        return;
    Reference<FileFetch> self(this);
    fail(string("no answer from the device while fetching ") + name);
    tell();
}
