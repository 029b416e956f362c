#pragma once
// Linkage of the newer host interface. QUENLIB_API marks what the host
// library quenlib exports, functions and data alike (the `ipv6` variable is
// data): a plug-in DLL imports it, the host's own build (ZV_QUENLIB_BUILD)
// exports it, and a native build links it plainly. The inline members that
// plug-ins export by name come in two sets, each behind its plug-in's
// switch: PLUGIN_INLINE_W4 (ZV_PLUGIN_EXPORTS_WAVOR4_INLINES), PLUGIN_INLINE_P2
// (ZV_PLUGIN_EXPORTS_PATHOR2_INLINES), PLUGIN_INLINE_W4_P2 for members of
// both sets.
#include "plugins/common/plugin_namespace.h"

#if defined(ZV_PLUGIN_DLL) && defined(ZV_QUENLIB_BUILD)
#define QUENLIB_API __declspec(dllexport)
#elif defined(ZV_PLUGIN_DLL)
#define QUENLIB_API __declspec(dllimport)
#else
#define QUENLIB_API
#endif

#if defined(ZV_PLUGIN_DLL) && !defined(ZV_QUENLIB_BUILD) && defined(ZV_PLUGIN_EXPORTS_WAVOR4_INLINES)
#define PLUGIN_INLINE_W4 __declspec(dllexport)
#else
#define PLUGIN_INLINE_W4
#endif
#if defined(ZV_PLUGIN_DLL) && !defined(ZV_QUENLIB_BUILD) && defined(ZV_PLUGIN_EXPORTS_PATHOR2_INLINES)
#define PLUGIN_INLINE_P2 __declspec(dllexport)
#else
#define PLUGIN_INLINE_P2
#endif
#if defined(ZV_PLUGIN_DLL) && !defined(ZV_QUENLIB_BUILD) &&                                                            \
    (defined(ZV_PLUGIN_EXPORTS_WAVOR4_INLINES) || defined(ZV_PLUGIN_EXPORTS_PATHOR2_INLINES))
#define PLUGIN_INLINE_W4_P2 __declspec(dllexport)
#else
#define PLUGIN_INLINE_W4_P2
#endif

// Every device path is a list of 32-bit handler numbers ended by this.
#define HOST_PATH_END 0xFFFFFFFFu
