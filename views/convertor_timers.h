#pragma once
// The one-shot timers that convertors with changing texts run. The Windows
// builds use the toolkit's timers unless another set is installed; native
// builds have none unless a test installs its own.
class EventListener;

class ConvertorTimers {
public:
    virtual ~ConvertorTimers() {}
    // One call of the listener after ms milliseconds.
    virtual void start(unsigned int ms, EventListener* listener) = 0;
    // Cancels every pending call of the listener.
    virtual void stop(EventListener* listener) = 0;
};

// Null restores the default. The caller keeps the timers alive while installed.
ConvertorTimers* setConvertorTimers(ConvertorTimers* timers);
ConvertorTimers* getConvertorTimers();
