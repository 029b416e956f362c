/*
 * Implements the local file interface with the ANSI calls of the Windows API. Win32Files inspects
 * paths and opens files; openForReading and create wrap the handle in a Win32Reader or
 * Win32Writer, which then owns it and closes it at the latest when destroyed. INVALID_HANDLE_VALUE
 * marks a closed object, so close may be repeated and later reads or writes report failure.
 */
#include "app/files/local_files.h"

#include <windows.h>

namespace {

class Win32Reader : public ILocalReader {
public:
    explicit Win32Reader(HANDLE h) : file(h) {}
    ~Win32Reader() override { close(); }
    int32_t read(unsigned char* into, uint32_t n) override
    {
        DWORD got = 0;
        // At the end of the file ReadFile succeeds with a count of 0, which is how the end differs
        // from a failure.
        if (file == INVALID_HANDLE_VALUE || !ReadFile(file, into, n, &got, nullptr))
            return -1;
        return static_cast<int32_t>(got);
    }
    void close() override
    {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE file;
};

class Win32Writer : public ILocalWriter {
public:
    explicit Win32Writer(HANDLE h) : file(h) {}
    ~Win32Writer() override { close(); }
    bool write(const unsigned char* from, uint32_t n) override
    {
        DWORD put = 0;
        // One call must take everything: a partial write counts as failure.
        return file != INVALID_HANDLE_VALUE && WriteFile(file, from, n, &put, nullptr) && put == n;
    }
    void close() override
    {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE file;
};

class Win32Files : public ILocalFiles {
public:
    Kind kind(const string& path) override
    {
        DWORD a = GetFileAttributesA(path.c_str());
        // Any failure to read the attributes counts as MISSING, also a denied access.
        if (a == INVALID_FILE_ATTRIBUTES)
            return MISSING;
        // Links and junctions are reparse points; they are never followed.
        if (a & FILE_ATTRIBUTE_REPARSE_POINT)
            return LINK;
        return (a & FILE_ATTRIBUTE_DIRECTORY) ? FOLDER : FILE;
    }
    ILocalReader* openForReading(const string& path, uint64_t& size) override
    {
        // Tested on the path beforehand, because CreateFileA with these flags would open a link's
        // target.
        if (kind(path) != FILE)
            return nullptr;
        // Sharing for reading only: the open fails while another process has the file open for
        // writing, and nobody can start writing to it or delete it while the reader holds it.
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return nullptr;
        LARGE_INTEGER bytes;
        // When the size cannot be read the file still opens, with size 0.
        size = GetFileSizeEx(h, &bytes) ? static_cast<uint64_t>(bytes.QuadPart) : 0;
        return new Win32Reader(h);
    }
    bool list(const string& folder, vector<string>& names) override
    {
        WIN32_FIND_DATAA found;
        // The first entry arrives together with the handle, hence the do loop that handles it
        // before asking for the next.
        HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE)
            return false;
        do {
            string name(found.cFileName);
            if (name != "." && name != "..")
                names.push_back(name);
        } while (FindNextFileA(find, &found));
        // A search handle needs FindClose; CloseHandle is not meant for it.
        FindClose(find);
        return true;
    }
    string fileName(const string& path) override
    {
        uint32_t cut = path.find_last_of("/\\");
        return cut == string::npos ? path : string(path.c_str() + cut + 1);
    }
    string join(const string& folder, const string& name) override { return folder + "\\" + name; }
    ILocalWriter* create(const string& path) override
    {
        // An existing file is emptied; share mode 0 keeps other opens out until the writer closes.
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        return h == INVALID_HANDLE_VALUE ? nullptr : new Win32Writer(h);
    }
    bool makeFolder(const string& path) override
    {
        if (CreateDirectoryA(path.c_str(), nullptr))
            return true;
        // A folder that is already there counts as made; a link or junction does not.
        return kind(path) == FOLDER;
    }
    bool remove(const string& path) override
    {
        Kind k = kind(path);
        // RemoveDirectoryA refuses a folder with contents, so the caller must empty it first.
        if (k == FOLDER)
            return RemoveDirectoryA(path.c_str()) != 0;
        return k != MISSING && DeleteFileA(path.c_str()) != 0;
    }
    string makeTemporaryFolder() override
    {
        char folder[MAX_PATH + 1];
        char name[MAX_PATH + 1];
        DWORD n = GetTempPathA(sizeof folder, folder);
        // GetTempPathA answers the size it needs when the buffer is too small, hence the upper
        // bound. With 0 as its number GetTempFileNameA picks an unused name and creates an empty
        // file under it.
        if (n == 0 || n > MAX_PATH || !GetTempFileNameA(folder, "wb", 0, name))
            return string();
        // The file that reserved the name must go before a folder can take it.
        DeleteFileA(name);
        return CreateDirectoryA(name, nullptr) ? string(name) : string();
    }
};

} // namespace

ILocalFiles* createLocalFiles() { return new Win32Files(); }
