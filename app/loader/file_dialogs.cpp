/*
 * Prepares and shows the Win32 file dialogs and folder browser, and makes temporary files and
 * folder listings. Both kinds of dialog run through a replaceable function pointer that starts at
 * the system's version; these two pointers are the only state kept here. A caller fills its record
 * with initFileDialog and passes it to runFileDialog, and the chosen name comes back in the
 * caller's own buffer.
 */
#include "app/loader/file_dialogs.h"
#include <shlobj.h>

namespace {

bool systemFileDialog(OPENFILENAMEA& record, bool save)
{
    // Zero means a cancel or an error alike, so false covers both.
    return (save ? GetSaveFileNameA(&record) : GetOpenFileNameA(&record)) != 0;
}

FileDialogRunner fileDialogRunner = systemFileDialog;

bool systemFolderBrowser(BROWSEINFOA& info, string& chosen)
{
    LPITEMIDLIST item = SHBrowseForFolderA(&info);
    if (!item)
        return false;
    char path[MAX_PATH] = {0};
    const bool found = SHGetPathFromIDListA(item, path) != 0;
    // The shell allocated the item and the caller must free it; done before the test, so both
    // exits release it.
    CoTaskMemFree(item);
    if (!found)
        return false;
    chosen = string(path);
    return true;
}

FolderBrowserRunner folderBrowserRunner = systemFolderBrowser;

} // namespace

bool runFileDialog(OPENFILENAMEA& record, bool save) { return fileDialogRunner(record, save); }

FileDialogRunner setFileDialogRunner(FileDialogRunner runner)
{
    FileDialogRunner previous = fileDialogRunner;
    fileDialogRunner = runner ? runner : systemFileDialog;
    return previous;
}

bool runFolderBrowser(BROWSEINFOA& info, string& chosen) { return folderBrowserRunner(info, chosen); }

FolderBrowserRunner setFolderBrowserRunner(FolderBrowserRunner runner)
{
    FolderBrowserRunner previous = folderBrowserRunner;
    folderBrowserRunner = runner ? runner : systemFolderBrowser;
    return previous;
}

void initFileDialog(OPENFILENAMEA& record, char* fileName, HWND owner, const char* title, const char* filter,
                    const char* defaultExtension, DWORD flags, char* initialFolder)
{
    // Clears the fields not set below, such as the hook and template.
    ZeroMemory(&record, sizeof record);
    record.lStructSize = sizeof record;
    record.hwndOwner = owner;
    record.lpstrFilter = filter;
    record.nFilterIndex = 1;
    // Also read on entry as the suggested name, so it must hold a terminated string, if only an
    // empty one.
    record.lpstrFile = fileName;
    record.nMaxFile = MAX_PATH;
    // Taken anew each time: the dialogs themselves move the current folder.
    if (GetCurrentDirectoryA(MAX_PATH, initialFolder) == 0)
        initialFolder[0] = '\0';
    record.lpstrInitialDir = initialFolder;
    record.lpstrTitle = title;
    record.Flags = flags;
    record.lpstrDefExt = defaultExtension;
}

int CALLBACK browseFolderCallback(HWND browser, UINT message, LPARAM, LPARAM data)
{
    if (message == BFFM_INITIALIZED)
        SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, data);
    return 0;
}

string tempFileName()
{
    char folder[MAX_PATH];
    // A result of 260 or more is the size needed, not a length written; 259 still fits.
    const DWORD n = GetTempPathA(sizeof folder, folder);
    if (n == 0 || n >= sizeof folder)
        return string();
    char name[MAX_PATH];
    // With 0 the system picks a unique name and creates the file, which is the caller's to delete.
    if (GetTempFileNameA(folder, "zvel", 0, name) == 0)
        return string();
    return string(name);
}

// Names are appended; what the vector already holds stays.
bool listFolder(const string& folder, vector<string>& names)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    do {
        if (strcmp(found.cFileName, ".") != 0 && strcmp(found.cFileName, "..") != 0)
            names.push_back(string(found.cFileName));
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return true;
}
