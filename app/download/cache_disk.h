#pragma once
// What the descriptor cache needs of the file system beyond writing files:
// reading cached files and markers, folders, their entries, the date of a
// marker and deleting. The Windows program uses the system's calls; the
// native build (tests, fuzzers) its own.
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/vector.h"

struct DiskEntry {
    enum Kind : uint8_t { FILE_ENTRY, FOLDER_ENTRY, LINK_ENTRY };
    string name;
    // A link or junction is never followed: it is neither file nor folder.
    uint8_t kind;
};

// The separator between a folder and a name in the paths the cache builds.
#ifdef _WIN32
static const char DISK_SEPARATOR = '\\';
#else
static const char DISK_SEPARATOR = '/';
#endif

bool diskIsFolder(const string& path);
// Whether something other than a folder is there to be opened; asks for the
// entry's attributes only, which is cheaper than opening it.
bool diskIsFile(const string& path);
// Creates one folder level; true when it exists afterwards.
bool diskMakeFolder(const string& path);
// The entries of the folder other than "." and ".."; false when it cannot be
// listed.
bool diskList(const string& folder, vector<DiskEntry>& entries);
// The last-write date of a file as a packed DOS date ((year - 1980) << 9 |
// month << 5 | day); false when the file cannot be opened or read.
bool diskFileDate(const string& path, uint16_t& dosDate);
// Today's packed DOS date, from the system time as the file dates are.
uint16_t diskToday();
bool diskDeleteFile(const string& path);

// A file open for reading. The system's own calls, without the C library's
// stream and its buffer: a login opens some 130 cached files and markers,
// and under Wine every open and close is a round trip to its server.
typedef uintptr_t DiskFile;
static const DiskFile NO_DISK_FILE = ~static_cast<DiskFile>(0);
DiskFile diskOpenRead(const string& path);
// Up to length bytes into the buffer; 0 at the end or on a read error.
uint32_t diskRead(DiskFile file, void* buffer, uint32_t length);
void diskClose(DiskFile file);
