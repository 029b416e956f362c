#pragma once
// The older support library's names. Inside wavor2.dll (ZV_PLUGIN_DLL, i686)
// its classes live in the global namespace: their mangled names are the
// contract with the older host library. Everywhere else (native tests,
// fuzzers, benchmarks, the stand-in's test programs) the same sources are
// wrapped in namespace `plugin_older`, so a program may link them beside
// foundation/ and beside the newer support library, which use the same
// names.
#if defined(ZV_PLUGIN_DLL)
#define WAVOR2_BEGIN
#define WAVOR2_END
#define WAVOR2_NS
#else
#define WAVOR2_BEGIN namespace plugin_older {
#define WAVOR2_END }
#define WAVOR2_NS plugin_older
#endif
