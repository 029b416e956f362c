// Settings files are read back from disk as they were left: any bytes must
// load without a fault, and what loaded must write and load back unchanged.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "foundation/stream.h"
#include "kwt/persist/settings_store.h"

namespace {

// The store written out, as bytes in a heap block the caller frees.
char* saved(size_t* size)
{
    char* bytes = 0;
    FILE* out = open_memstream(&bytes, size);
    if (!out || !writeAllSettings(out))
        abort();
    fclose(out);
    return bytes;
}

void load(const void* data, size_t size)
{
    // fmemopen refuses an empty buffer.
    static char none;
    FILE* in = fmemopen(size ? const_cast<void*>(data) : &none, size ? size : 1, "rb");
    if (!in)
        abort();
    if (!size)
        fgetc(in);
    loadSettingsFrom(in);
    fclose(in);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    stringbuf sink;
    streambuf* console = logStream.rdbuf(&sink);
    load(data, size);
    size_t firstSize = 0;
    char* first = saved(&firstSize);
    load(first, firstSize);
    size_t secondSize = 0;
    char* second = saved(&secondSize);
    if (firstSize != secondSize || memcmp(first, second, firstSize) != 0)
        abort();
    free(first);
    free(second);
    releaseSettingsStore();
    logStream.rdbuf(console);
    return 0;
}
