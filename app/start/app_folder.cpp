/*
 * Works out the program's folder afresh on each call and creates its levels from the top down. The
 * starting folder comes from a replaceable query, with the Windows folder as the fallback. Failure
 * is passed on as an empty string, which the two file functions hand through.
 */
#include "app/start/app_folder.h"
#include "foundation/stream.h"
#include <windows.h>
#include <shlobj.h>

namespace {

bool systemAppData(string& folder)
{
    char path[MAX_PATH];
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path)))
        return false;
    folder = path;
    return true;
}

AppDataQuery currentQuery = systemAppData;

// Creates the folder when missing; false (logged) when it cannot be made.
bool makeFolder(const string& path)
{
    // CreateDirectoryA makes one level only, so the parent must exist already. It also reports
    // "already exists" for a plain file of that name, hence the check of the attributes.
    if (CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return true;
    }
    logStream << "couldn't make directory " << path << endl;
    return false;
}

} // namespace

AppDataQuery setAppDataQuery(AppDataQuery query)
{
    AppDataQuery previous = currentQuery;
    currentQuery = query ? query : systemAppData;
    return previous;
}

string appFolder()
{
    string folder;
    if (!currentQuery(folder)) {
        char windows[MAX_PATH];
        const UINT n = GetWindowsDirectoryA(windows, sizeof windows);
        // 0 means failure, and a result of at least the buffer's size means that the path did not
        // fit.
        if (n == 0 || n >= sizeof windows)
            return string();
        folder = windows;
        folder += "\\AppData";
        if (!makeFolder(folder))
            return string();
    }
    folder += "\\Halvaris";
    if (!makeFolder(folder))
        return string();
    folder += "\\Zorvel";
    if (!makeFolder(folder))
        return string();
    return folder;
}

namespace {

string inAppFolder(const char* name)
{
    const string folder = appFolder();
    // An empty folder is returned as it is; adding the name would give a path at the root of the
    // current drive.
    return folder.empty() ? folder : folder + "\\" + name;
}

} // namespace

string pathFile() { return inAppFolder("path"); }

string sessionPathFile() { return inAppFolder("sessionpath"); }
