#pragma once
// The pace of the upgrade steps' retries while another process still holds a
// file: a pause between attempts, so that waiting does not spin a processor,
// and a bound after which the step gives up with one log line.
#include <stdint.h>

static const uint32_t RETRY_PAUSE_MS = 100;
static const uint32_t RETRY_LIMIT_MS = 30000;

// True while another attempt is due after elapsedMs of trying.
inline bool retryDue(uint32_t elapsedMs) { return elapsedMs < RETRY_LIMIT_MS; }
