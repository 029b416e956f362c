// The 32-bit bench path: loading a plug-in and letting it register against
// loading the same DLL bare (its entry runs, its constructor does not), so
// the DLL's size is the same on both sides; the stand-in host is loaded once
// for every plug-in, in one process. The DLLs are timed as built, debug
// sections included: those lengthen the bare load (under emulated Wine 32,
// wavor4's bare load took about 40 ms with them and 14 ms stripped, while
// its registration cost the same), so the ratio is kinder than it would be
// for a stripped DLL. A second line per plug-in gives the registration
// alone (construction and release inside the registering rounds) against
// the bare load.
#include <windows.h>

#include <chrono>
#include <string>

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

const int ROUNDS = 9;

double median(double (&times)[ROUNDS])
{
    for (int i = 0; i < ROUNDS; ++i)
        for (int j = i + 1; j < ROUNDS; ++j)
            if (times[j] < times[i]) {
                double k = times[i];
                times[i] = times[j];
                times[j] = k;
            }
    return times[ROUNDS / 2];
}

template <class F> double msOf(F round)
{
    auto start = std::chrono::steady_clock::now();
    round();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The median milliseconds of each side's rounds. The rounds alternate, so
// that a change of the machine's load during the run reaches both sides
// alike instead of only the side that ran later.
template <class F, class G> void alternatingMedians(F ours, G peer, double& oursMs, double& peerMs)
{
    double oursTimes[ROUNDS], peerTimes[ROUNDS];
    for (int i = 0; i < ROUNDS; ++i) {
        oursTimes[i] = msOf(ours);
        peerTimes[i] = msOf(peer);
    }
    oursMs = median(oursTimes);
    peerMs = median(peerTimes);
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
        const char* name;
        const char* what;
        const char* peer;
    } plugins[] = {
        {PROBE_DLL, "probe plug-in", "probe plug-in load and register", "bare load of the same DLL"},
        {PATHOR2_DLL, "pathor2", "pathor2 load and register", "LoadLibrary of the same DLL that registers nothing"},
        {HYVO_DLL, "hyvo", "hyvo load and register", "LoadLibrary of the same DLL that registers nothing"},
        {WAVOR4_DLL, "wavor4", "wavor4 load and register",
         "LoadLibrary of a DLL of the same size that registers nothing"},
    };
    for (const auto& plugin : plugins) {
        double registered = 0, bare = 0;
        // The registration alone: the construction and release inside each
        // registering round, timed apart from the load and the unload, so
        // that a change of the load's own time (the DLL's layout moves it
        // under the emulator) does not move this figure.
        double registrationTimes[ROUNDS];
        int registering = 0;
        alternatingMedians(
            [&] {
                HMODULE module = LoadLibraryA(plugin.dll);
                registrationTimes[registering++] = msOf([&] {
                    construct();
                    reset(); // releases every object of the plug-in before it unloads
                });
                FreeLibrary(module);
            },
            [&] {
                HMODULE module = LoadLibraryA(plugin.dll);
                reset();
                FreeLibrary(module);
            },
            registered, bare);
        printComparison(plugin.what, registered, plugin.peer, bare, "ms");
        // Registration adds no more than the bare load when this ratio is
        // at least 1 (the line above then reads at least 0.5).
        printComparison(std::string(plugin.name) + " registration alone (construct and release on a fresh load)",
                        median(registrationTimes), "the bare load and unload", bare, "ms");
    }
    return 0;
}
