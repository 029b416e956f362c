#pragma once
// Programming errors in the window code stop the process after one log line
// naming the source and line.
#define ZV_WINDOW_ASSERT(condition)                                                                                   \
    do {                                                                                                              \
        if (!(condition))                                                                                             \
            windowAssertFailed(__LINE__);                                                                             \
    } while (0)

[[noreturn]] void windowAssertFailed(int line);
