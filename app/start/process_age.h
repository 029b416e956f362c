#pragma once
// How long this process has lived: the new process's whole wait up to a
// moment, its own start included, beside figures that count from later.
#include <stdint.h>

// Milliseconds from created to now, both in 100-nanosecond units since one
// epoch (the system's file times). A clock set back in between gives 0;
// more than a 32-bit count of milliseconds gives the largest one.
uint32_t millisecondsBetween(uint64_t created, uint64_t now);

// Milliseconds since the system created this process; 0 when it cannot tell.
uint32_t millisecondsSinceProcessCreation();
