// The Windows side of the login benchmark (scripts/run-login-bench), beside
// the program it measures:
//   zv_login_bench legacy on|off
//     sets Legacy Mode in the program's saved settings, as the Tools menu
//     would, for the program's next start;
//   zv_login_bench newwindow ADDRESS USER PASSWORD | newwindow off
//     saves the loader's form as a user leaves it (address, user, kept
//     password) with "Open In New Window" ticked, or unticks it;
//   zv_login_bench connect
//     presses Enter in the loader once it shows (its default button is
//     Connect), as a user would; exit code 1 when no loader showed;
//   zv_login_bench compare FOLDER SCRATCH WHAT MS [WHAT MS]...
//     pours the files a device serves (as the device peer wrote them into
//     FOLDER: "<name>.gz" compressed, the rest as they are) through the
//     program's sinks into SCRATCH: read in the device's pieces, inflated,
//     written. The median of three pours is the "local copy" figure that
//     each WHAT line, timed MS by the program, is compared with.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/start/app_folder.h"
#include "app/download/file_sink.h"
#include "app/loader/password_protection.h"
#include "kwt/persist/settings_save.h"
#include "kwt/persist/settings_store.h"
#include "kwt/persist/settings_values.h"
#include "tests/support/bench_report.h"

namespace {

// The size of a device's read reply.
const uint32_t PIECE = 32768;

struct LocalFile {
    std::string name; // as served, ".gz" included
    bool compressed;
};

// The name the file is kept under, as in the cache.
std::string targetName(const LocalFile& f) { return f.compressed ? f.name.substr(0, f.name.size() - 3) : f.name; }

std::vector<LocalFile> servedFiles(const std::string& folder)
{
    std::vector<LocalFile> files;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return files;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        std::string name = found.cFileName;
        bool compressed = name.size() > 3 && name.compare(name.size() - 3, 3, ".gz") == 0;
        files.push_back({name, compressed});
    } while (FindNextFileA(find, &found));
    FindClose(find);
    std::sort(files.begin(), files.end(), [](const LocalFile& a, const LocalFile& b) { return a.name < b.name; });
    return files;
}

uint64_t fileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// One file from the folder through its sink; an error text, empty on success.
std::string pour(const std::string& from, const std::string& to, bool compressed)
{
    FILE* in = fopen(from.c_str(), "rb");
    if (!in)
        return "cannot read " + from;
    Reference<IFileSink> sink(compressed ? static_cast<IFileSink*>(new GzipFileSink())
                                         : static_cast<IFileSink*>(new FileSink()));
    if (!sink->open(string(to.c_str()))) {
        fclose(in);
        return "cannot write " + to;
    }
    std::vector<unsigned char> piece(PIECE);
    std::string error;
    size_t n;
    while (error.empty() && (n = fread(piece.data(), 1, piece.size(), in)) > 0)
        error = sink->write(piece.data(), static_cast<uint32_t>(n)).c_str();
    fclose(in);
    if (error.empty())
        error = sink->write(nullptr, 0).c_str();
    return error.empty() ? error : from + ": " + error;
}

double milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

int compare(int argc, char** argv)
{
    const std::string folder = argv[2];
    const std::string scratch = argv[3];
    const std::vector<LocalFile> files = servedFiles(folder);
    if (files.empty()) {
        fprintf(stderr, "login-bench: no served files in %s\n", folder.c_str());
        return 1;
    }
    CreateDirectoryA(scratch.c_str(), nullptr);
    std::vector<double> pours;
    for (int run = 0; run < 3; ++run) {
        // Into new files, as into an emptied cache (replacing a file's
        // contents costs the file system a flush of its own).
        for (const LocalFile& f : files)
            DeleteFileA((scratch + "\\" + targetName(f)).c_str());
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        for (const LocalFile& f : files) {
            std::string error = pour(folder + "\\" + f.name, scratch + "\\" + targetName(f), f.compressed);
            if (!error.empty()) {
                fprintf(stderr, "login-bench: %s\n", error.c_str());
                return 1;
            }
        }
        QueryPerformanceCounter(&end);
        pours.push_back(milliseconds(start, end));
    }
    std::sort(pours.begin(), pours.end());

    // The descriptor files (the compressed ones) and their text's size.
    size_t descriptors = 0;
    uint64_t text = 0;
    for (const LocalFile& f : files)
        if (f.compressed) {
            ++descriptors;
            text += fileSize(scratch + "\\" + targetName(f));
        }
    char set[64];
    snprintf(set, sizeof set, " (%u files, %.1f MiB)", static_cast<unsigned>(descriptors), text / 1048576.0);
    for (int k = 4; k + 1 < argc; k += 2)
        printComparison(std::string(argv[k]) + set, atof(argv[k + 1]), "local copy", pours[1], "ms");
    return 0;
}

int setLegacyMode(bool on)
{
    const string folder = appFolder();
    if (folder.empty())
        return 1;
    const string path = folder + "\\settings.cfg.sxf";
    loadSettings(path);
    IMessage* main = getSettings(0, nullptr, 0);
    if (!main)
        return 1;
    main->set(string("leg"), string(on ? "\x01" : "\x00", 1));
    return saveSettings(path) ? 0 : 1;
}

// The loader's form in the saved settings; no address leaves the form as
// it was and unticks "Open In New Window".
int setOpenInNewWindow(const char* address, const char* user, const char* password)
{
    const string folder = appFolder();
    if (folder.empty())
        return 1;
    const string path = folder + "\\settings.cfg.sxf";
    loadSettings(path);
    IMessage* main = getSettings(0, nullptr, 0);
    if (!main)
        return 1;
    main->set(string("openinnew"), packBool(address != nullptr));
    if (address) {
        main->set(string("addr"), packData(string(address)));
        main->set(string("login"), packData(string(user)));
        main->set(string("keeppwd"), packBool(true));
        main->set(string("pwd"), packData(protectPassword(string(password))));
    }
    return saveSettings(path) ? 0 : 1;
}

int pressConnect()
{
    HWND loader = nullptr;
    for (int k = 0; k < 600 && !(loader && IsWindowVisible(loader)); ++k) {
        Sleep(100);
        loader = FindWindowA("quendrix_connect", nullptr);
    }
    if (!loader || !IsWindowVisible(loader)) {
        fprintf(stderr, "zv_login_bench: no loader showed\n");
        return 1;
    }
    // The form is filled from the settings while the window is built.
    Sleep(500);
    PostMessageA(loader, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageA(loader, WM_KEYUP, VK_RETURN, 0xC0000001);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && strcmp(argv[1], "legacy") == 0)
        return setLegacyMode(strcmp(argv[2], "on") == 0);
    if (argc == 3 && strcmp(argv[1], "newwindow") == 0 && strcmp(argv[2], "off") == 0)
        return setOpenInNewWindow(nullptr, nullptr, nullptr);
    if (argc == 5 && strcmp(argv[1], "newwindow") == 0)
        return setOpenInNewWindow(argv[2], argv[3], argv[4]);
    if (argc == 2 && strcmp(argv[1], "connect") == 0)
        return pressConnect();
    if (argc >= 6 && argc % 2 == 0 && strcmp(argv[1], "compare") == 0)
        return compare(argc, argv);
    fprintf(stderr, "usage: zv_login_bench legacy on|off\n"
                    "       zv_login_bench newwindow ADDRESS USER PASSWORD | newwindow off\n"
                    "       zv_login_bench connect\n"
                    "       zv_login_bench compare FOLDER SCRATCH WHAT MS [WHAT MS]...\n");
    return 2;
}
