// Any text as the device's file list: the parser must stay within the text,
// and every entry it keeps must be safe to use as a local file name.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "app/download/descriptor_list.h"
#include "app/download/local_name.h"
#include "foundation/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    // The warnings for refused names go to a buffer that each run empties.
    // The log's own buffer stays reachable through the static.
    static stringbuf warnings;
    static streambuf* original = logStream.rdbuf(&warnings);
    (void)original;
    warnings.str(string());
    // Without an application folder nothing is created on disk.
    Reference<DescriptorList> list(new DescriptorList(nullptr, string()));
    string error = list->parse(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
    const vector<ListEntry>& entries = list->listEntries();
    for (uint32_t i = 0; i < entries.size(); ++i) {
        const ListEntry& e = entries[i];
        if (!isPlainFileName(e.name) || e.size == 0 || strchr(e.name.c_str(), '/') || strchr(e.name.c_str(), '\\'))
            __builtin_trap();
    }
    if (error.empty())
        __builtin_trap(); // no application folder: the cache folder cannot exist
    return 0;
}
