/*
 * Implements the local file interface with POSIX calls. PosixFiles inspects paths and opens files;
 * openForReading and create wrap the descriptor in a PosixReader or PosixWriter, which then owns
 * it and closes it at the latest when destroyed. A descriptor of -1 marks a closed object, so
 * close may be repeated and later reads or writes report failure.
 */
#include "app/files/local_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class PosixReader : public ILocalReader {
public:
    explicit PosixReader(int f) : fd(f) {}
    ~PosixReader() override { close(); }
    int32_t read(unsigned char* into, uint32_t n) override
    {
        if (fd < 0)
            return -1;
        ssize_t got = ::read(fd, into, n);
        return got < 0 ? -1 : static_cast<int32_t>(got);
    }
    void close() override
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

private:
    int fd;
};

class PosixWriter : public ILocalWriter {
public:
    explicit PosixWriter(int f) : fd(f) {}
    ~PosixWriter() override { close(); }
    bool write(const unsigned char* from, uint32_t n) override
    {
        // write may take only part of the data: if 20000 of 32168 bytes go out, the next round
        // sends the other 12168. A closed writer answers false even for n = 0.
        while (fd >= 0 && n > 0) {
            ssize_t put = ::write(fd, from, n);
            if (put <= 0)
                return false;
            from += put;
            n -= static_cast<uint32_t>(put);
        }
        return fd >= 0;
    }
    void close() override
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

private:
    int fd;
};

class PosixFiles : public ILocalFiles {
public:
    Kind kind(const string& path) override
    {
        struct stat s;
        // lstat describes a link itself, not its target. Any failure counts as MISSING, also a
        // path that may not be searched.
        if (lstat(path.c_str(), &s) != 0)
            return MISSING;
        if (S_ISLNK(s.st_mode))
            return LINK;
        // Whatever is neither link nor folder counts as FILE, devices and pipes included;
        // openForReading turns those away.
        return S_ISDIR(s.st_mode) ? FOLDER : FILE;
    }
    ILocalReader* openForReading(const string& path, uint64_t& size) override
    {
        // O_NOFOLLOW makes the open fail when the last element is a link; links earlier in the
        // path are still followed.
        int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW);
        if (fd < 0)
            return nullptr;
        struct stat s;
        // Type and size come from the open descriptor, so they belong to the very file that will
        // be read.
        if (fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
            ::close(fd);
            return nullptr;
        }
        size = static_cast<uint64_t>(s.st_size);
        return new PosixReader(fd);
    }
    bool list(const string& folder, vector<string>& names) override
    {
        DIR* dir = opendir(folder.c_str());
        if (!dir)
            return false;
        while (struct dirent* e = readdir(dir)) {
            string name(e->d_name);
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
        return true;
    }
    string fileName(const string& path) override
    {
        // "a/b.txt" gives "b.txt"; a path that ends in a separator gives "".
        uint32_t cut = path.find_last_of("/\\");
        return cut == string::npos ? path : string(path.c_str() + cut + 1);
    }
    string join(const string& folder, const string& name) override { return folder + "/" + name; }
    ILocalWriter* create(const string& path) override
    {
        // An existing file is emptied and written anew.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
        return fd < 0 ? nullptr : new PosixWriter(fd);
    }
    bool makeFolder(const string& path) override
    {
        if (mkdir(path.c_str(), 0755) == 0)
            return true;
        // A folder that is already there counts as made; a link to a folder does not.
        return kind(path) == FOLDER;
    }
    bool remove(const string& path) override
    {
        // rmdir refuses a folder with contents, and unlink removes a link, not its target.
        return kind(path) == FOLDER ? rmdir(path.c_str()) == 0 : unlink(path.c_str()) == 0;
    }
    string makeTemporaryFolder() override
    {
        const char* tmp = getenv("TMPDIR");
        string pattern = string(tmp && *tmp ? tmp : "/tmp") + "/wbXXXXXX";
        // mkdtemp replaces the X's in the string's own buffer, so `pattern` holds the real name
        // afterwards.
        return mkdtemp(pattern.data()) ? pattern : string();
    }
};

} // namespace

ILocalFiles* createLocalFiles() { return new PosixFiles(); }
