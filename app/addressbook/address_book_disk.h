#pragma once
// What the address book needs of the file system: whole files read and
// replaced in one step, a folder's names, and random bytes for the nonce.
// The system's calls behind one object; tests put a fake in its place.
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/vector.h"

class IAddressBookDisk {
public:
    enum ReadResult { DISK_READ, DISK_MISSING, DISK_FAILED };
    // Files larger than this are not read (no list comes near it).
    enum : uint32_t { MAX_FILE = 256u << 20 };

    virtual ~IAddressBookDisk() {}
    // The file's first bytes up to the limit (MAX_FILE: the whole file, which
    // must not be larger); DISK_MISSING when there is no such file.
    virtual ReadResult readFile(const string& path, vector<unsigned char>& bytes, uint32_t limit) = 0;
    // Writes a new file beside the target and moves it over the target in one
    // step, so that the target is either the old or the new file; on failure
    // the new file is removed and the target untouched.
    virtual bool replaceFile(const string& path, const vector<unsigned char>& bytes) = 0;
    // The names of the folder's entries other than "." and "..".
    virtual bool listFolder(const string& folder, vector<string>& names) = 0;
    // From the system's cryptographic generator; false when it failed.
    virtual bool randomBytes(unsigned char* out, uint32_t length) = 0;
};

// The system's (a process-wide object).
IAddressBookDisk* systemAddressBookDisk();
