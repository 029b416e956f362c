/*
 * Passes each reading on to the one installed clock and answers 0 while there is none, so callers
 * need no null check. Nothing is cached here.
 */
#include "views/device_clock.h"

#include "foundation/hook.h"

namespace {

DeviceClock* installed = nullptr;

} // namespace

DeviceClock* setDeviceClock(DeviceClock* clock) { return exchangeHook(installed, clock); }

uint64_t deviceClock() { return installed ? installed->clock() : 0; }

uint64_t deviceDate() { return installed ? installed->date() : 0; }

int32_t deviceGmtOffset() { return installed ? installed->gmtOffset() : 0; }

uint64_t deviceTime() { return installed ? installed->now() : 0; }

uint64_t updateBootTime() { return installed ? installed->bootTime() : 0; }
