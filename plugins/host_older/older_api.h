#pragma once
// Linkage of the older host interface. QUENLIB_OLDER_API marks what the
// older host library exports: a plug-in DLL imports it, the stand-in's own
// build (ZV_QUENLIB_BUILD) exports it, and a native build links it plainly.
// Its names live where the older support library's do (global inside a
// DLL, namespace plugin_older elsewhere).
#include "plugins/wavor2/support/support_namespace.h"

#if defined(ZV_PLUGIN_DLL) && defined(ZV_QUENLIB_BUILD)
#define QUENLIB_OLDER_API __declspec(dllexport)
#elif defined(ZV_PLUGIN_DLL)
#define QUENLIB_OLDER_API __declspec(dllimport)
#else
#define QUENLIB_OLDER_API
#endif

// Every device path is a list of 32-bit handler numbers ended by this.
#define OLDER_PATH_END 0xFFFFFFFFu
