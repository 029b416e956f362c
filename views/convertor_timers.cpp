/*
 * Gives convertors a timer service that can be replaced: the installed one when set, else a
 * built-in one that uses the toolkit's timers on Windows and does nothing elsewhere.
 */
#include "views/convertor_timers.h"

#include "foundation/hook.h"

#ifdef _WIN32
#include "kwt/timer/timer_manager.h"
#endif

namespace {

#ifdef _WIN32
class ToolkitTimers : public ConvertorTimers {
public:
    void start(unsigned int ms, EventListener* listener) override { addTimer(ms, listener, nullptr, false); }
    void stop(EventListener* listener) override { removeTimer(listener, nullptr); }
};
#else
// Without a message loop nothing could fire them.
class ToolkitTimers : public ConvertorTimers {
public:
    void start(unsigned int, EventListener*) override {}
    void stop(EventListener*) override {}
};
#endif

ToolkitTimers toolkitTimers;
// Not deleted here, so an installed object must stay alive until it is replaced.
ConvertorTimers* installed = nullptr;

} // namespace

ConvertorTimers* setConvertorTimers(ConvertorTimers* timers) { return exchangeHook(installed, timers); }

ConvertorTimers* getConvertorTimers() { return installed ? installed : &toolkitTimers; }
