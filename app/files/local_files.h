#pragma once
// The local side of file transfers: what the upload and download jobs need
// of the file system, behind one interface so that tests can run the jobs.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/string.h"
#include "foundation/vector.h"

// A file open for reading.
class ILocalReader : public virtual IBase {
public:
    virtual ~ILocalReader() {}
    // Reads up to n bytes; answers the count, 0 at the end, -1 on failure.
    virtual int32_t read(unsigned char* into, uint32_t n) = 0;
    // Closes the file; a second call does nothing.
    virtual void close() = 0;
};

// A file made for writing.
class ILocalWriter : public virtual IBase {
public:
    virtual ~ILocalWriter() {}
    // Writes all n bytes; false when it could not.
    virtual bool write(const unsigned char* from, uint32_t n) = 0;
    // Closes the file; a second call does nothing.
    virtual void close() = 0;
};

class ILocalFiles : public virtual IBase {
public:
    enum Kind { MISSING, FILE, FOLDER, LINK };

    virtual ~ILocalFiles() {}
    // What is at the path, without following a link or junction.
    virtual Kind kind(const string& path) = 0;
    // Opens a file for reading (others may read too); null when it cannot.
    // The size is 0 when it cannot be read.
    virtual ILocalReader* openForReading(const string& path, uint64_t& size) = 0;
    // The names in a folder without "." and ".."; false when it cannot be listed.
    virtual bool list(const string& folder, vector<string>& names) = 0;
    // The last element of a path.
    virtual string fileName(const string& path) = 0;
    // folder + the separator + name.
    virtual string join(const string& folder, const string& name) = 0;
    // A new file (write, no sharing, always new); null when it cannot be made.
    virtual ILocalWriter* create(const string& path) = 0;
    virtual bool makeFolder(const string& path) = 0;
    // Deletes a file, or an empty folder; false when it could not.
    virtual bool remove(const string& path) = 0;
    // A new empty folder in the system's temporary folder; "" when none.
    virtual string makeTemporaryFolder() = 0;
};

// The machine's file system (counted, count 0). Paths join with "\" on
// Windows and "/" elsewhere; a name part ends at either separator.
ILocalFiles* createLocalFiles();
