/*
 * Fills the Windows records for the two transfer dialogs and runs them through the program's own
 * runner functions, which deliver the chosen paths.
 */
#include "app/files/transfer_dialogs.h"
#include <shlobj.h>

#include "app/files/chosen_files.h"
#include "app/loader/file_dialogs.h"
#include "foundation/stream.h"

bool chooseUploadFiles(HWND owner, vector<string>& paths)
{
    vector<char> names(CHOSEN_FILES_BUFFER, '\0');
    char initialFolder[MAX_PATH];
    OPENFILENAMEA record;
    initFileDialog(record, names.data(), owner, "Upload File", "All Files (*.*)\0*.*\0", nullptr,
                   OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                   initialFolder);
    // Set after initFileDialog, which is not told how large the buffer is.
    record.nMaxFile = CHOSEN_FILES_BUFFER;
    // A multiple choice comes back as several null-separated strings, so the whole buffer is
    // passed on, not just its first string.
    if (!runFileDialog(record, false) || !splitChosenFiles(names.data(), names.size(), paths)) {
        logStream << "GetOpenFileName failed" << endl;
        return false;
    }
    return true;
}

bool chooseDownloadFolder(HWND owner, string& folder)
{
    BROWSEINFOA info;
    ZeroMemory(&info, sizeof info);
    info.hwndOwner = owner;
    info.lpszTitle = "Select Download Folder:";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
    return runFolderBrowser(info, folder);
}
