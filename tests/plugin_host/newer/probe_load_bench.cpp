// The 32-bit bench path's first user: loading the probe plug-in and letting
// it register against loading the same DLL bare (its entry runs, its
// constructor does not), both with the stand-in host loaded once, in one
// process.
#include <windows.h>

#include <chrono>

#include "tests/support/bench_report.h"

namespace {

const char* const HOST_DLL = ZV_PLUGIN_DIR "/newer/quenlib.dll";
const char* const PROBE_DLL = ZV_PLUGIN_DIR "/newer/probe.dll";

template <class F> F entry(HMODULE module, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Milliseconds per round, the median of the rounds.
template <class F> double medianMs(F round)
{
    double times[9];
    for (double& t : times) {
        auto start = std::chrono::steady_clock::now();
        round();
        t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    for (int i = 0; i < 9; ++i)
        for (int j = i + 1; j < 9; ++j)
            if (times[j] < times[i]) {
                double k = times[i];
                times[i] = times[j];
                times[j] = k;
            }
    return times[4];
}

} // namespace

int main()
{
    HMODULE host = LoadLibraryA(HOST_DLL);
    if (!host)
        return 1;
    auto construct = entry<int (*)()>(host, "quenlib_test_construct");
    auto reset = entry<void (*)()>(host, "quenlib_test_reset");
    if (!construct || !reset)
        return 1;
    double registered = medianMs([&] {
        HMODULE probe = LoadLibraryA(PROBE_DLL);
        construct();
        reset(); // releases every object of the plug-in before it unloads
        FreeLibrary(probe);
    });
    double bare = medianMs([&] {
        HMODULE probe = LoadLibraryA(PROBE_DLL);
        reset();
        FreeLibrary(probe);
    });
    printComparison("probe plug-in load and register", registered, "bare load of the same DLL", bare, "ms");
    return 0;
}
