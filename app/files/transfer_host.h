#pragma once
// What a transfer job asks of its surroundings: time, the progress timer and
// box, and the user's error messages. The window side implements it; tests
// record it.
#include <stdint.h>

#include "foundation/message.h"
#include "foundation/string.h"

class ITransferHost {
public:
    virtual ~ITransferHost() {}
    virtual uint32_t nowMs() = 0;
    // A one-shot timer after which the job's onProgressTimer runs.
    virtual void startProgressTimer(uint32_t ms) = 0;
    virtual void stopProgressTimer() = 0;
    // The box with a cancel button that calls the job's cancel.
    virtual void showProgressBox(const char* title, const string& text) = 0;
    virtual void updateProgressBox(const string& text) = 0;
    virtual void closeProgressBox() = 0;
    // "Could not upload file" and the like, with the device's error reply.
    virtual void showError(const string& text, const nv::message& reply) = 0;
    virtual void transferEnded() = 0;
};

// How long the progress box waits, so that short transfers show none.
const uint32_t PROGRESS_BOX_DELAY_MS = 300;
