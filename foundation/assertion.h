#pragma once
// Checks of the program's own bookkeeping. A failed check is a defect of the
// program itself, never of what it read: it writes one log line
// "ASSERT in <area>:<line>" and ends in the orderly stop with that text.
// Data from the device or from files is refused, never asserted on.

[[noreturn]] void assertionFailed(const char* area, int line);

#define ZV_ASSERT(area, condition) ZV_ASSERT_LINE(area, __LINE__, condition)

// For the checks whose stop text names a fixed line of its own.
#define ZV_ASSERT_LINE(area, line, condition)                                                                          \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            assertionFailed(area, line);                                                                               \
    } while (0)
