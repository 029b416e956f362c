// zv_plugin_dump: loads the stand-in host and one plug-in DLL, calls the
// constructor the plug-in registered, and prints the recording (services,
// types, slots, conditions, enumerations); with --tables it prints the
// DLL's imports and exports instead. The recording is also written to
// $ZV_ARTIFACTS/<dll name>.dump when that is set.
//   zv_plugin_dump [--tables] PLUGIN.dll [quenlib.dll]
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <fstream>
#include <string>

#include "tests/plugin_host/pe_tables.h"

namespace {

// Gives null when the module has no such export, so callers test the result before calling it.
// Nothing checks F against the real function: its signature and calling convention must match the
// export.
template <class F> F entry(HMODULE module, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

std::string folderOf(const std::string& path)
{
    // Either separator counts, whichever comes last: "out/a.dll" gives "out", and a bare "a.dll"
    // gives ".", the current folder.
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
}

std::string baseNameOf(const std::string& path)
{
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

int printTables(const char* path)
{
    PeTables tables = readPeTablesOfFile(path);
    if (!tables.valid) {
        fprintf(stderr, "zv_plugin_dump: %s is no PE image\n", path);
        return 1;
    }
    for (const std::string& dll : tables.importedDlls)
        printf("import %s\n", dll.c_str());
    for (const std::string& name : tables.exportedNames)
        printf("export %s\n", name.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Index of the plug-in's path: 1, or 2 after --tables.
    int first = 1;
    bool tables = argc > 1 && strcmp(argv[1], "--tables") == 0;
    if (tables)
        ++first;
    if (argc <= first) {
        fprintf(stderr, "usage: zv_plugin_dump [--tables] PLUGIN.dll [quenlib.dll]\n");
        return 2;
    }
    std::string plugin = argv[first];
    // Leaves before any LoadLibraryA call, so listing the tables needs no host.
    if (tables)
        return printTables(plugin.c_str());
    std::string hostPath = argc > first + 1 ? argv[first + 1] : folderOf(plugin) + "/quenlib.dll";
    // The host goes in before the plug-in: Windows binds an import to a module already loaded
    // under the same base name, so a host path given by hand takes effect.
    HMODULE host = LoadLibraryA(hostPath.c_str());
    if (!host) {
        fprintf(stderr, "zv_plugin_dump: cannot load %s\n", hostPath.c_str());
        return 1;
    }
    auto construct = entry<int (*)()>(host, "quenlib_test_construct");
    auto dump = entry<unsigned int (*)(char*, unsigned int)>(host, "quenlib_test_dump");
    auto releaseAll = entry<int (*)()>(host, "quenlib_test_release_all");
    if (!construct || !dump || !releaseAll) {
        fprintf(stderr, "zv_plugin_dump: %s is not the stand-in host\n", hostPath.c_str());
        return 1;
    }
    HMODULE module = LoadLibraryA(plugin.c_str());
    if (!module) {
        fprintf(stderr, "zv_plugin_dump: cannot load %s\n", plugin.c_str());
        return 1;
    }
    int constructors = construct();
    // The first call only asks for the length. With 100 characters the buffer gets 101, the last
    // for a terminator, which pop_back then drops.
    std::string text(dump(nullptr, 0) + 1, '\0');
    dump(&text[0], static_cast<unsigned int>(text.size()));
    text.pop_back();
    printf("%s", text.c_str());
    // Binary mode keeps line ends as recorded; text mode on Windows would write "\n" as "\r\n".
    if (const char* artifacts = getenv("ZV_ARTIFACTS"))
        std::ofstream(std::string(artifacts) + "/" + baseNameOf(plugin) + ".dump", std::ios::binary) << text;
    // Comes before FreeLibrary, since releasing objects may run code that lies in the plug-in.
    releaseAll();
    FreeLibrary(module);
    // The recording is printed whatever the count, but only exactly one constructor counts as
    // success.
    return constructors == 1 ? 0 : 1;
}
