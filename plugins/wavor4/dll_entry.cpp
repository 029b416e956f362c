// The library entry: keeps the module for icon requests and hands the host
// the constructor on process attach; nothing else runs under the loader
// lock. At unload it ends the packets producer. startWLan is the exported
// marker, called by no one.
#include <windows.h>

#include "plugins/wavor4/packets_producer.h"
#include "plugins/wavor4/wavor4.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        moduleHandle = instance;
        registerCtor(pluginConstructor);
    }
    // A detach with reserved set is the process ending: the packets
    // producer is dropped, not released into a host that is going away.
    if (reason == DLL_PROCESS_DETACH)
        endPacketsProducer(reserved != nullptr);
    return TRUE;
}

__declspec(dllexport) void startWLan() {}
