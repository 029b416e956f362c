#pragma once
// The table's own bookkeeping going wrong stops the process after one log
// line naming the line; data from the device never reaches these.
#define TABLE_ASSERT(condition)                                                                                         \
    do {                                                                                                              \
        if (!(condition))                                                                                             \
            tableAssertFailed(__LINE__);                                                                              \
    } while (0)

[[noreturn]] void tableAssertFailed(int line);
