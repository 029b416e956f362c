#pragma once
// The plug-in world's names. Inside a plug-in DLL (ZV_PLUGIN_DLL, i686) the
// support library's classes live in the global namespace, because their
// mangled names are the contract with the host library. Everywhere else
// (native tests with sanitizers, fuzzers, benchmarks, and the program's
// own trees) the same sources are wrapped in namespace `plugin_world`, so a
// program can link them beside foundation/, which uses the same names.
#if defined(ZV_PLUGIN_DLL)
#define PLUGIN_BEGIN
#define PLUGIN_END
#define PLUGIN_NS
#else
#define PLUGIN_BEGIN namespace plugin_world {
#define PLUGIN_END }
#define PLUGIN_NS plugin_world
#endif
