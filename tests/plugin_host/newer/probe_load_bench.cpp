// The 32-bit bench path: loading a plug-in and letting it register against
// loading the same DLL bare (its entry runs, its constructor does not), so
// the DLL's size is the same on both sides; the stand-in host is loaded once
// for every plug-in, in one process.
#include <windows.h>

#include <chrono>

#include "tests/support/bench_report.h"

namespace {

const char* const HOST_DLL = ZV_PLUGIN_DIR "/newer/quenlib.dll";
const char* const PROBE_DLL = ZV_PLUGIN_DIR "/newer/probe.dll";
const char* const PATHOR2_DLL = ZV_PLUGIN_DIR "/newer/pathor2.dll";
const char* const HYVO_DLL = ZV_PLUGIN_DIR "/newer/hyvo.dll";
const char* const WAVOR4_DLL = ZV_PLUGIN_DIR "/newer/wavor4.dll";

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
    const struct {
        const char* dll;
        const char* what;
        const char* peer;
    } plugins[] = {
        {PROBE_DLL, "probe plug-in load and register", "bare load of the same DLL"},
        {PATHOR2_DLL, "pathor2 load and register", "LoadLibrary of the same DLL that registers nothing"},
        {HYVO_DLL, "hyvo load and register", "LoadLibrary of the same DLL that registers nothing"},
        {WAVOR4_DLL, "wavor4 load and register", "LoadLibrary of a DLL of the same size that registers nothing"},
    };
    for (const auto& plugin : plugins) {
        double registered = medianMs([&] {
            HMODULE module = LoadLibraryA(plugin.dll);
            construct();
            reset(); // releases every object of the plug-in before it unloads
            FreeLibrary(module);
        });
        double bare = medianMs([&] {
            HMODULE module = LoadLibraryA(plugin.dll);
            reset();
            FreeLibrary(module);
        });
        printComparison(plugin.what, registered, plugin.peer, bare, "ms");
    }
    return 0;
}
