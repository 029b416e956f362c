#pragma once
// The device's file list as the download job reads it: one row per file or
// folder of the file map, reached by object id.
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/vector.h"

struct FileRow {
    enum : uint32_t { FOLDER_TYPE = 5, TOP = 0xFFFFFFFFu };
    uint32_t type = 0;
    uint32_t container = TOP;
    string name; // "File Name": the path on the device
    uint32_t size = 0;
    string basename; // the last element of the path
    bool isFolder() const { return type == FOLDER_TYPE; }
};

class IFileRows {
public:
    virtual ~IFileRows() {}
    // False when the id is not in the map.
    virtual bool row(uint32_t id, FileRow& out) = 0;
    // The ids whose container is the folder.
    virtual void contents(uint32_t folder, vector<uint32_t>& ids) = 0;
};
