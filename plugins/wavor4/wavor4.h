#pragma once
// The newer wireless plug-in: its module handle, its constructor and the
// builders the constructor calls, each of which returns the service object
// of the service it built.
#include "plugins/host/quenlib.h"

PLUGIN_BEGIN

// Written once by the library entry; every icon request names it.
extern void* moduleHandle;

// Registers every service and builds the kept tool-window types.
void pluginConstructor();

IBase* buildWirelessTables();
IBase* buildAlignmentSettings();
IBase* buildSnifferService();
IBase* buildSnooperService();

// The alignment tool's result map, kept for the Alignment windows.
CMap* alignmentResultMap();

PLUGIN_END
