/*
 * Decides what each completion of an HTTP GET means and moves the body to the host piece by piece.
 * After sent, the first completion is judged by status and length; then readLoop takes pieces for
 * as long as reads finish at once. A pending read leaves the loop, and the next completion takes
 * its piece and enters the loop again. Both ways out, the empty read in takePiece and fail, return
 * to IDLE before the host is told.
 */
#include "app/upgrade/http_fetch_core.h"

#include <stdio.h>

namespace {

string numberText(uint64_t value)
{
    // The largest 64-bit value has 20 digits, so 21 bytes with the terminator fit.
    char text[24];
    snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(value));
    return string(text);
}

} // namespace

// The counts of the previous fetch stay readable until this resets them.
void HttpFetchCore::sent(uint64_t bodyLimit)
{
    limit = bodyLimit;
    total = 0;
    announced = false;
    announcedLength = 0;
    phase = SENT;
}

void HttpFetchCore::onCompletion(bool result, uint32_t error)
{
    switch (phase) {
    case SENT: {
        if (!result) {
            failCode(error);
            return;
        }
        const uint32_t status = host.statusCode();
        if (status != 200) {
            // An error page is neither a change log nor a program.
            fail(string("server answered ") + numberText(status));
            return;
        }
        announced = host.contentLength(announcedLength);
        if (announced && announcedLength > limit) {
            fail(string("file too large: ") + numberText(announcedLength) + " bytes");
            return;
        }
        host.progress("receiving data...", 0);
        phase = READING;
        readLoop();
        return;
    }
    case READ_PENDING:
        if (!result) {
            failCode(error);
            return;
        }
        phase = READING;
        if (takePiece(host.completedLength()))
            readLoop();
        return;
    case READING:
        // No operation is pending: the same completion reported again.
        return;
    default: host.log(string("onCompletion in wrong state=") + numberText(phase)); return;
    }
}

void HttpFetchCore::readLoop()
{
    // Looping keeps the stack flat when many reads finish at once. The condition also stops the
    // reads when the host cancels during deliver.
    while (phase == READING) {
        uint32_t got = 0;
        uint32_t error = 0;
        switch (host.read(buffer, PIECE, got, error)) {
        case IHttpFetchHost::Read::PENDING: phase = READ_PENDING; return;
        case IHttpFetchHost::Read::FAILED: failCode(error); return;
        case IHttpFetchHost::Read::DONE:
            if (!takePiece(got))
                return;
            break;
        }
    }
}

bool HttpFetchCore::takePiece(uint32_t length)
{
    if (length > PIECE) {
        fail("read more than its buffer");
        return false;
    }
    if (length == 0) {
        if (announced && total != announcedLength) {
            fail(string("body ended at ") + numberText(total) + " of " + numberText(announcedLength) + " bytes");
            return false;
        }
        // IDLE comes first, so the host already sees an idle core in progress and finished; no
        // state is touched after finished returns.
        phase = IDLE;
        host.progress("done", 0);
        host.finished(true);
        return false;
    }
    // Checked before delivery, so an excess piece is dropped whole: with 100000 bytes announced
    // and 65536 taken, a piece of 40000 would make 105536 and fails.
    const uint64_t after = total + length;
    if (announced && after > announcedLength) {
        fail(string("body longer than ") + numberText(announcedLength) + " bytes");
        return false;
    }
    if (after > limit) {
        fail(string("file too large: more than ") + numberText(limit) + " bytes");
        return false;
    }
    total = after;
    if (!host.deliver(buffer, length)) {
        fail("couldn't write file to disk");
        return false;
    }
    return true;
}

void HttpFetchCore::fail(const string& text)
{
    phase = IDLE;
    host.progress(string("failed: ") + text, -1);
    host.finished(false);
}
