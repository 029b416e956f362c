// Any bytes as a gzip download, written whole, in cuts the input chooses and
// (for smaller inputs) byte by byte after the first cut: the sink stays within
// its input; the outcome, end write included, never depends on the cuts but
// for the header, which must lie in the first write; when all succeed the
// files agree.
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

// Writes the first piece, then pieces of the given size, then the end write;
// answers the first error, or "" when there is none.
std::string pour(const std::string& path, const unsigned char* bytes, uint32_t n, uint32_t first, uint32_t piece)
{
    Reference<GzipFileSink> sink(new GzipFileSink());
    if (!sink->open(string(path.c_str())))
        return "cannot open";
    string error;
    for (uint32_t at = 0; at < n && error.empty();) {
        uint32_t want = at == 0 ? first : piece;
        uint32_t size = n - at < want ? n - at : want;
        error = sink->write(bytes + at, size);
        at += size;
    }
    if (error.empty())
        error = sink->write(nullptr, 0);
    return error.c_str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    static const std::string base = "/tmp/zv-gzip-fuzz-" + std::to_string(getpid());
    // The first byte picks the cut size; the header must lie in the first cut.
    uint32_t cut = 64 + data[0] * 16;
    const unsigned char* bytes = data + 1;
    uint32_t n = static_cast<uint32_t>(size - 1);

    std::string whole = pour(base + "-a", bytes, n, n, n);
    std::string pieces = pour(base + "-b", bytes, n, cut, cut);
    std::string single = n <= 1 << 14 ? pour(base + "-c", bytes, n, cut, 1) : pieces;
    for (const std::string* cutOne : {&pieces, &single}) {
        // A header longer than the first cut is the one outcome cuts may change.
        if (*cutOne != whole && *cutOne != "bad file format")
            __builtin_trap();
    }
    if (whole.empty() && pieces.empty() && readAll(base + "-a") != readAll(base + "-b"))
        __builtin_trap();
    if (whole.empty() && single.empty() && n <= 1 << 14 && readAll(base + "-a") != readAll(base + "-c"))
        __builtin_trap();
    return 0;
}
