// The probe DLL's library entry: keeps the module and registers the
// constructor on process attach; nothing else.
#include <windows.h>

#include "tests/plugin_host/newer/probe_plugin.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        probeAttach(instance);
    return TRUE;
}

extern "C" __declspec(dllexport) void probeMarker() {}

// The probe's objects alive now, for the harness.
extern "C" __declspec(dllexport) int probeLiveCount() { return probeLiveObjects(); }
