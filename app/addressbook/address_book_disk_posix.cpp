// The native build's file system for the address book.
#include "app/addressbook/address_book_disk.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/platform.h"

namespace {

// The temporary file's name: the target's with a random part, so that two
// writers of one list never share it.
string besideName(const string& path)
{
    unsigned char r[4] = {0, 0, 0, 0};
    platformRandomBytes(r, sizeof r);
    // The dot, eight hex digits, ".new" and the closing zero take 14 bytes. Bytes 0a 1b 2c 3d give
    // ".0a1b2c3d.new".
    char part[16];
    snprintf(part, sizeof part, ".%02x%02x%02x%02x.new", r[0], r[1], r[2], r[3]);
    return path + part;
}

// Writes all the bytes, going on from where a short write stopped. A call broken by a signal is
// repeated; on false, part of the data may already be in the file.
bool writeAll(int fd, const vector<unsigned char>& bytes)
{
    uint32_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            return false;
        }
        done += (uint32_t)n;
    }
    return true;
}

class PosixDisk : public IAddressBookDisk {
public:
    ReadResult readFile(const string& path, vector<unsigned char>& bytes, uint32_t limit) override
    {
        bytes.clear();
        const int fd = open(path.c_str(), O_RDONLY);
        if (fd < 0)
            return errno == ENOENT ? DISK_MISSING : DISK_FAILED;
        struct stat s;
        // Opening a folder for reading succeeds on POSIX, so the type is checked here. The size
        // limit applies only to whole-file reads; a smaller limit takes the head of a file of any
        // size.
        if (fstat(fd, &s) != 0 || !S_ISREG(s.st_mode) || ((uint64_t)s.st_size > MAX_FILE && limit == MAX_FILE)) {
            close(fd);
            return DISK_FAILED;
        }
        // With a limit of 16, a 10-byte file gives 10 bytes and a 100-byte file 16. Comparing in
        // 64 bits keeps the cast from cutting a large size short.
        bytes.resize((uint64_t)s.st_size < limit ? (uint32_t)s.st_size : limit);
        uint32_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += (uint32_t)n;
        }
        close(fd);
        // A file that shrank meanwhile is read as far as it went.
        bytes.resize(done);
        return DISK_READ;
    }

    bool replaceFile(const string& path, const vector<unsigned char>& bytes) override
    {
        for (int attempt = 0; attempt < 4; ++attempt) {
            const string temp = besideName(path);
            // O_EXCL refuses a name that exists, so another writer's file is never overwritten; a
            // new random name is tried, four in all. Mode 0600 keeps other users out of the list.
            const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (fd < 0) {
                if (errno == EEXIST)
                    continue;
                return false;
            }
            // The data must be on disk before the rename, or a crash could leave the target's name
            // on an incomplete file.
            const bool written = writeAll(fd, bytes) && fsync(fd) == 0;
            // Closed on its own line so that it happens after a failed write too; an error from
            // close also counts as a failure.
            const bool closed = close(fd) == 0;
            // The temporary file lies in the target's folder, so rename swaps it in as one step.
            if (written && closed && rename(temp.c_str(), path.c_str()) == 0)
                return true;
            unlink(temp.c_str());
            return false;
        }
        return false;
    }

    bool listFolder(const string& folder, vector<string>& names) override
    {
        DIR* dir = opendir(folder.c_str());
        if (!dir)
            return false;
        while (struct dirent* d = readdir(dir)) {
            const string name(d->d_name);
            if (name != "." && name != "..")
                names.add(name);
        }
        closedir(dir);
        return true;
    }

    bool randomBytes(unsigned char* out, uint32_t length) override { return platformRandomBytes(out, length); }
};

} // namespace

IAddressBookDisk* systemAddressBookDisk()
{
    // Built on the first call and owned here; callers must not delete it.
    static PosixDisk disk;
    return &disk;
}
