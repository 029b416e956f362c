// Any bytes as a gzip download, written whole and in cuts the input chooses:
// the sink stays within its input, and when both succeed the files agree.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "app/download/file_sink.h"

namespace {

std::string readAll(const std::string& path)
{
    std::string out;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        out.append(buffer, n);
    fclose(f);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    static const std::string base = "/tmp/zv-gzip-fuzz-" + std::to_string(getpid());
    // The first byte picks the cut size; the header must lie in the first cut.
    size_t cut = 64 + data[0] * 16;
    const unsigned char* bytes = data + 1;
    uint32_t n = static_cast<uint32_t>(size - 1);

    Reference<GzipFileSink> whole(new GzipFileSink());
    Reference<GzipFileSink> pieces(new GzipFileSink());
    if (!whole->open(string((base + "-a").c_str())) || !pieces->open(string((base + "-b").c_str())))
        return 0;
    string a = whole->write(bytes, n);
    string b;
    for (uint32_t at = 0; at < n && b.empty(); at += static_cast<uint32_t>(cut)) {
        uint32_t piece = n - at < cut ? n - at : static_cast<uint32_t>(cut);
        b = pieces->write(bytes + at, piece);
    }
    whole->write(nullptr, 0);
    pieces->write(nullptr, 0);
    if (a.empty() && b.empty() && readAll(base + "-a") != readAll(base + "-b"))
        __builtin_trap();
    return 0;
}
