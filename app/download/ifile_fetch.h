#pragma once
// Pulls one file from the device into a sink; every step is reported to the
// listener with an empty event, the last one too.
#include <stdint.h>

#include "app/download/file_sink.h"
#include "foundation/base.h"
#include "foundation/string.h"

class EventListener;

class IFileFetch : public virtual IBase {
public:
    enum : uint32_t { NO_ERROR_CODE = 0xFFFFFFFFu };
    virtual ~IFileFetch() {}
    // Stops listening to the transport: the owner goes away.
    virtual void detach() = 0;
    virtual void start(IFileSink* sink, const string& name, bool compressed, EventListener* listener) = 0;
    // Drops the sink and stops.
    virtual void cancel() = 0;
    // No sink held any more: finished, failed or cancelled.
    virtual bool isDone() = 0;
    virtual bool failed() = 0;
    virtual string errorText() = 0;
    virtual uint32_t errorCode() = 0;
};

// How long a fetch waits for the device's next reply before it gives up.
static const uint32_t FETCH_STALL_MS = 30000;
