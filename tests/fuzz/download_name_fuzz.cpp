// Any bytes as a device-supplied name or index version: what the check lets
// through must be one plain name that stays inside the folder it is put in.
#include <stddef.h>
#include <stdint.h>

#include "app/download/cache_files.h"
#include "app/download/local_name.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 512)
        return 0;
    textref name(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
    if (!isPlainFileName(name))
        return 0;
    if (size == 0 || (size <= 2 && data[0] == '.' && data[size - 1] == '.'))
        __builtin_trap();
    for (size_t i = 0; i < size; ++i)
        if (data[i] == '/' || data[i] == '\\' || data[i] == ':' || data[i] < 0x20)
            __builtin_trap();
    if (data[size - 1] == '.' || data[size - 1] == ' ')
        __builtin_trap();
    // The marker of a plain name sits in the same folder.
    string marker = markerPath(string("f"), string(name.data(), name.length()));
    if (marker.length() < 3 || marker[0] != 'f' || marker[1] != '/')
        __builtin_trap();
    for (uint32_t i = 2; i < marker.length(); ++i)
        if (marker[i] == '/' || marker[i] == '\\')
            __builtin_trap();
    return 0;
}
