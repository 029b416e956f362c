/*
 * Walks a PE image from the DOS header to the PE signature, the optional header and the section
 * table, then follows the export and import directories. The sections must be loaded first,
 * because the tables hold virtual addresses that offsetOf turns into file offsets through them. A
 * read past the end yields 0, which the later steps take as absent.
 */
#include "tests/plugin_host/pe_tables.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// Refers to the caller's bytes without copying them, so they must outlive it.
struct Image {
    const std::vector<unsigned char>& bytes;
    struct Section {
        uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
    };
    std::vector<Section> sections;

    // Added in 64 bits, so a 32-bit offset such as 0xFFFFFFFF can't wrap round to a small one.
    bool has(uint64_t offset, uint64_t n) const { return offset + n <= bytes.size(); }
    uint32_t u16(uint64_t o) const { return has(o, 2) ? bytes[o] | (bytes[o + 1] << 8) : 0; }
    uint32_t u32(uint64_t o) const
    {
        // The top byte is widened before the shift, since 0x80 or more would overflow an int.
        return has(o, 4) ? bytes[o] | (bytes[o + 1] << 8) | (bytes[o + 2] << 16) | (uint32_t(bytes[o + 3]) << 24) : 0;
    }
    // The file offset of a virtual address, or 0 when no section holds it.
    uint64_t offsetOf(uint32_t rva) const
    {
        for (const Section& s : sections)
            if (rva >= s.virtualAddress && rva - s.virtualAddress < std::max(s.virtualSize, s.rawSize))
                return uint64_t(s.rawOffset) + (rva - s.virtualAddress);
        return 0;
    }
    std::string text(uint32_t rva) const
    {
        std::string out;
        uint64_t o = offsetOf(rva);
        while (o && has(o, 1) && bytes[o] && out.size() < 4096)
            out += static_cast<char>(bytes[o++]);
        return out;
    }
};

} // namespace

PeTables readPeTables(const std::vector<unsigned char>& bytes)
{
    PeTables tables;
    Image image{bytes, {}};
    if (image.u16(0) != 0x5A4D)
        return tables;
    uint32_t pe = image.u32(0x3C);
    if (image.u32(pe) != 0x4550)
        return tables;
    uint32_t sectionCount = image.u16(pe + 6);
    uint32_t optionalSize = image.u16(pe + 20);
    uint64_t optional = pe + 24;
    bool pe32plus = image.u16(optional) == 0x20B;
    // The PE32+ optional header has 16 more bytes before its directories.
    uint64_t directories = optional + (pe32plus ? 112 : 96);
    uint64_t sectionTable = optional + optionalSize;
    for (uint32_t i = 0; i < sectionCount && i < 96; ++i) {
        uint64_t s = sectionTable + 40ull * i;
        if (!image.has(s, 40))
            return tables;
        // The file stores each size before its address or offset, hence the swapped order of
        // reads.
        image.sections.push_back({image.u32(s + 12), image.u32(s + 8), image.u32(s + 20), image.u32(s + 16)});
    }
    tables.valid = true;

    uint32_t exportRva = image.u32(directories);
    if (uint64_t e = exportRva ? image.offsetOf(exportRva) : 0) {
        uint32_t names = image.u32(e + 24);
        uint64_t namePointers = image.offsetOf(image.u32(e + 32));
        for (uint32_t i = 0; namePointers && i < names && i < 100000; ++i)
            tables.exportedNames.push_back(image.text(image.u32(namePointers + 4ull * i)));
    }
    uint32_t importRva = image.u32(directories + 8);
    if (uint64_t d = importRva ? image.offsetOf(importRva) : 0) {
        // Import descriptors are 20 bytes each; one without a name address ends the list.
        for (int i = 0; i < 1000 && image.has(d, 20); ++i, d += 20) {
            uint32_t nameRva = image.u32(d + 12);
            if (!nameRva)
                break;
            tables.importedDlls.push_back(image.text(nameRva));
        }
    }
    return tables;
}

PeTables readPeTablesOfFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return readPeTables(bytes);
}
