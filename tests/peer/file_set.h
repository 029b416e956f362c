#pragma once
// The files a device serves: each with its bytes, version and crc, the
// "list" made from them, and their gzip form with the optional header fields
// a test switches on. A set is put by a test, read from a folder of fixtures
// or generated from a seed.
#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "tests/peer/descriptor_text.h"

namespace peer {

typedef std::vector<uint8_t> Bytes;

struct ServedFile {
    Bytes content;
    std::string version = "1";
    uint32_t crc = 0;
};

struct GzipSwitches {
    bool name = false;
    bool comment = false;
    bool extra = false;
    bool headerCrc = false;
    size_t trailing = 0; // bytes after the end of the stream

    bool operator==(const GzipSwitches& o) const
    {
        return name == o.name && comment == o.comment && extra == o.extra && headerCrc == o.headerCrc &&
               trailing == o.trailing;
    }
};

class FileSet {
public:
    void put(const std::string& name, const Bytes& content, const std::string& version = "1");
    bool setCrc(const std::string& name, uint32_t crc);
    bool setVersion(const std::string& name, const std::string& version);
    // Every regular file of the folder; false when it cannot be read.
    bool readFolder(const std::string& folder);
    // "quenlib.jg" (the Interfaces service first), count descriptor files of
    // 2 to 60 KiB of service nodes and the three icon sheets, all made from
    // the seed; generated() tells how many services and map types they hold.
    void generate(uint32_t seed, size_t count);
    void clear()
    {
        files.clear();
        gzipForms.clear();
        made = DescriptorCounts();
        tables.clear();
    }
    const DescriptorCounts& generated() const { return made; }
    // The tables of the generated set's map types.
    const std::vector<TableSpec>& generatedTables() const { return tables; }
    // Writes what a client fetches into the folder: "<name>.gz" for every
    // file served compressed, the sheets as they are; false when a file
    // cannot be written.
    bool writeServed(const std::string& folder, const GzipSwitches& gz) const;

    // The list in the device's format: one object and a comma per file.
    std::string listText() const;
    // The bytes served for a name as requested: "list", a file, or its ".gz"
    // form (only for names not ending in ".png"); false when there is none.
    bool lookup(const std::string& requested, const GzipSwitches& gz, Bytes& out) const;
    bool has(const std::string& name) const { return files.count(name) != 0; }
    size_t size() const { return files.size(); }
    size_t totalBytes() const;

    std::map<std::string, ServedFile> files;

private:
    // A device keeps its files compressed: each gzip form is made once per
    // content and switches, so that a timed download measures the client.
    struct GzipForm {
        GzipSwitches switches;
        Bytes bytes;
    };
    const Bytes& gzipForm(const std::string& name, const GzipSwitches& gz) const;
    mutable std::map<std::string, GzipForm> gzipForms;
    DescriptorCounts made;
    std::vector<TableSpec> tables;
};

Bytes gzipBytes(const Bytes& content, const GzipSwitches& gz);
uint32_t crcOf(const Bytes& content);

} // namespace peer
