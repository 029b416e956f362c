// wavor2.dll's library entry: keeps the module handle for the icon
// resources and registers the constructor on process attach; every call
// answers success. startWLan is the host's check that this library is the
// wireless plug-in.
#include <windows.h>

#include "plugins/host_older/older_entry.h"
#include "plugins/wavor2/module.h"
#include "plugins/wavor2/plugin_constructor.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        setModuleHandle(instance);
        registerCtor(constructWavor2);
    }
    return TRUE;
}

__declspec(dllexport) void startWLan() {}
