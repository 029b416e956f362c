#pragma once
// What the hand-over test and its child probe agree on.
#include <stdint.h>

// A field of the test's parameters: another socket of the parent that the
// child must not hold.
enum : uint32_t { PROBE_OTHER_SOCKET = 0x10000F01, PROBE_PARENT_SOCKET = 0x10000F02 };
enum : uint64_t { NO_PROBE_SOCKET = 0xFFFFFFFFFFFFFFFFull };
