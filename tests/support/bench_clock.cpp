/*
 * Turns the performance counter into seconds, asking for the frequency once and keeping it between
 * calls.
 */
#include "tests/support/bench_clock.h"

#include <windows.h>

double benchSeconds()
{
    static LARGE_INTEGER frequency = {};
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}
