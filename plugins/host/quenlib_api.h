#pragma once
// Linkage of the newer host interface. QUENLIB_API marks what the host
// library quenlib exports, functions and data alike (the `ipv6` variable is
// data): a plug-in DLL imports it, the host's own build (ZV_QUENLIB_BUILD)
// exports it, and a native build links it plainly. PLUGIN_INLINE_API marks
// the inline host-interface members that a plug-in exports by name; each
// plug-in turns it on with ZV_PLUGIN_EXPORTS_INLINES (wavor4 does).
#include "plugins/common/plugin_namespace.h"

#if defined(ZV_PLUGIN_DLL) && defined(ZV_QUENLIB_BUILD)
#define QUENLIB_API __declspec(dllexport)
#elif defined(ZV_PLUGIN_DLL)
#define QUENLIB_API __declspec(dllimport)
#else
#define QUENLIB_API
#endif

#if defined(ZV_PLUGIN_DLL) && defined(ZV_PLUGIN_EXPORTS_INLINES) && !defined(ZV_QUENLIB_BUILD)
#define PLUGIN_INLINE_API __declspec(dllexport)
#else
#define PLUGIN_INLINE_API
#endif

// Every device path is a list of 32-bit handler numbers ended by this.
#define HOST_PATH_END 0xFFFFFFFFu
