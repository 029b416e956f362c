// A dropped file list from another program: the reader must stay inside the
// block, and a list it accepts must come back the same after being made
// again (when every name is ANSI, as made lists are).
#include "app/files/file_drop_list.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    vector<string> paths;
    uint32_t skipped = 0;
    FileDropReadResult result = readFileDropList(data, static_cast<uint32_t>(size), paths, skipped);
    if (result != FILE_DROP_OK) {
        if (paths.size() != 0 || skipped != 0)
            abort();
        return 0;
    }
    string made = makeFileDropList(paths);
    vector<string> again;
    uint32_t skippedAgain = 0;
    if (readFileDropList(reinterpret_cast<const unsigned char*>(made.data()), made.length(), again, skippedAgain) !=
            FILE_DROP_OK ||
        skippedAgain != 0 || again.size() != paths.size())
        abort();
    for (uint32_t i = 0; i < paths.size(); ++i)
        if (again[i] != paths[i] || paths[i].empty() || memchr(paths[i].data(), 0, paths[i].length()))
            abort();
    return 0;
}
