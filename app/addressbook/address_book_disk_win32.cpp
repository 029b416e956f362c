// The Windows program's file system for the address book.
#include "app/addressbook/address_book_disk.h"

#include <stdio.h>
#include <windows.h>

#include "foundation/platform.h"

namespace {

// The temporary file's name: the target's with a random part, so that two
// writers of one list never share it, and in the target's folder, so that
// the move is one step on one volume.
string besideName(const string& path)
{
    unsigned char r[4] = {0, 0, 0, 0};
    platformRandomBytes(r, sizeof r);
    char part[16];
    snprintf(part, sizeof part, ".%02x%02x%02x%02x.new", r[0], r[1], r[2], r[3]);
    return path + part;
}

class WindowsDisk : public IAddressBookDisk {
public:
    ReadResult readFile(const string& path, vector<unsigned char>& bytes, uint32_t limit) override
    {
        bytes.clear();
        // Sharing for writing lets the open succeed while another program has the file open to
        // write, so its length can change during the read.
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            // A missing folder counts as a missing file, so a list that was never saved is no
            // failure.
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? DISK_MISSING : DISK_FAILED;
        }
        LARGE_INTEGER size;
        // QuadPart is signed, so a negative value is refused before the casts to unsigned. Only a
        // whole-file read is held to MAX_FILE.
        if (!GetFileSizeEx(file, &size) || size.QuadPart < 0 ||
            ((uint64_t)size.QuadPart > MAX_FILE && limit == MAX_FILE)) {
            CloseHandle(file);
            return DISK_FAILED;
        }
        // The buffer gets the smaller of size and limit: for a limit of 16, a 100-byte file gives
        // its first 16 bytes.
        bytes.resize((uint64_t)size.QuadPart < limit ? (uint32_t)size.QuadPart : limit);
        uint32_t done = 0;
        while (done < bytes.size()) {
            DWORD n = 0;
            // At the end of the file ReadFile succeeds with n at 0, so without the second test a
            // file that shrank would keep the loop running forever.
            if (!ReadFile(file, bytes.data() + done, bytes.size() - done, &n, nullptr) || n == 0)
                break;
            done += n;
        }
        CloseHandle(file);
        // A file that shrank meanwhile is read as far as it went.
        bytes.resize(done);
        return DISK_READ;
    }

    bool replaceFile(const string& path, const vector<unsigned char>& bytes) override
    {
        for (int attempt = 0; attempt < 4; ++attempt) {
            const string temp = besideName(path);
            // CREATE_NEW fails if the name exists, and only that failure leads to another random
            // name. Share mode 0 keeps others from opening the file until it is closed.
            HANDLE file =
                CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file == INVALID_HANDLE_VALUE) {
                if (GetLastError() == ERROR_FILE_EXISTS)
                    continue;
                return false;
            }
            DWORD written = 0;
            // An empty list needs no write and leaves an empty file. Otherwise one call must take
            // all the bytes; a short count is a failure.
            bool ok = bytes.empty() ||
                      (WriteFile(file, bytes.data(), bytes.size(), &written, nullptr) && written == bytes.size());
            // ok stands on the right so that the flush and the close run even after a failed
            // write. The handle has to be closed before the move or the delete, as it shares the
            // file with nobody.
            ok = FlushFileBuffers(file) && ok;
            ok = CloseHandle(file) && ok;
            // Without MOVEFILE_REPLACE_EXISTING the move would fail whenever the target exists;
            // MOVEFILE_WRITE_THROUGH holds the return until the move is on disk.
            if (ok && MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                return true;
            DeleteFileA(temp.c_str());
            return false;
        }
        return false;
    }

    bool listFolder(const string& folder, vector<string>& names) override
    {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return false;
        // FindFirstFileA has already filled in the first entry, so it is handled before the next
        // one is asked for.
        do {
            if (strcmp(found.cFileName, ".") != 0 && strcmp(found.cFileName, "..") != 0)
                names.add(string(found.cFileName));
        } while (FindNextFileA(search, &found));
        // A search handle is released with FindClose, not CloseHandle.
        FindClose(search);
        return true;
    }

    bool randomBytes(unsigned char* out, uint32_t length) override { return platformRandomBytes(out, length); }
};

} // namespace

IAddressBookDisk* systemAddressBookDisk()
{
    // One object for the whole process, built on first use; callers do not own it.
    static WindowsDisk disk;
    return &disk;
}
