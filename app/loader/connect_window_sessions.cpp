// The loader's sessions folder: the session files moving with it, and
// "Move Sessions Folder...".
#include "app/loader/connect_window.h"
#include <shlobj.h>
#include "app/loader/file_dialogs.h"
#include "app/loader/path_file.h"
#include "app/loader/session_file_path.h"
#include "app/loader/text_functions.h"
#include "app/start/app_folder.h"
#include "foundation/stream.h"

// Changes the sessions folder in a fixed order: the path file is written, the session files are
// moved one by one, and only then does setSessionsFolder update the member and tell the store. A
// file that cannot be moved is logged and left behind while the others go on. Browsing for a
// session uses the same folder twice, to build the offered path and to turn the chosen file back
// into a session name.
void ConnectWindow::moveSessionFiles(const string& from, const string& to, DWORD moveFlags)
{
    vector<string> names;
    if (!listFolder(from, names))
        return;
    for (uint32_t k = 0; k < names.size(); ++k) {
        // The loader's own settings stay where they are.
        if (!endsWithNoCase(names[k], ".sxf") || _stricmp(names[k].c_str(), "settings.cfg.sxf") == 0)
            continue;
        const string source = from + "\\" + names[k];
        // A failed query returns INVALID_FILE_ATTRIBUTES, which has every bit set, so an entry
        // that cannot be read is skipped like a directory.
        if (GetFileAttributesA(source.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        const string target = to + "\\" + names[k];
        // With flags 0, as setUpSessionsFolder passes, an existing target makes the move fail and
        // stays as it is; moveSessionsFolder passes flags that overwrite it and allow another
        // volume.
        if (!MoveFileExA(source.c_str(), target.c_str(), moveFlags))
            logStream << "ERROR: could not move " << source << " to " << target << " ("
                      << static_cast<unsigned int>(GetLastError()) << ")" << endl;
    }
}

bool ConnectWindow::moveSessionsFolder(const string& folder)
{
    // The new folder is named first: files moved to a folder that the next
    // start does not know would be lost to it.
    if (!writePathFile(sessionPathFile(), folder)) {
        logStream << "ERROR: could not write " << sessionPathFile() << "; the sessions stay in " << sessionsFolder
                  << endl;
        status->setFieldText(1, string("ERROR: could not write ") + sessionPathFile());
        status->setFieldColor(1, Color(255, 0, 0));
        return false;
    }
    // Picking the same folder in other letter case moves nothing, but the store is still told
    // below.
    if (!sessionsFolder.empty() && _stricmp(sessionsFolder.c_str(), folder.c_str()) != 0)
        moveSessionFiles(sessionsFolder, folder, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
    // The session names come from the new folder, now with its files.
    setSessionsFolder(folder);
    return true;
}

void ConnectWindow::onMoveSessionsFolder()
{
    char shown[MAX_PATH] = {0};
    BROWSEINFOA info;
    ZeroMemory(&info, sizeof info);
    info.hwndOwner = getHandle();
    info.pszDisplayName = shown;
    info.lpszTitle = "Select Sessions Folder:";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
    info.lpfn = browseFolderCallback;
    // The callback gets this pointer as its data, so sessionsFolder must not change while the
    // dialog is open.
    info.lParam = reinterpret_cast<LPARAM>(sessionsFolder.c_str());
    string chosen;
    if (!runFolderBrowser(info, chosen) || chosen.empty())
        return;
    moveSessionsFolder(chosen);
}

void ConnectWindow::onBrowseSession()
{
    string name = session->getText();
    // Only the offered path uses the replaced name; the session field keeps its text until a file
    // is chosen.
    if (name == "<none>")
        name = "<own>";
    const string offered = sessionFilePath(sessionsFolder, name, address->getTrimmedText());
    char file[MAX_PATH] = {0};
    // Copies at most MAX_PATH - 1 characters and the closing null, so a longer path is cut.
    lstrcpynA(file, offered.c_str(), MAX_PATH);
    char folder[MAX_PATH];
    OPENFILENAMEA record;
    initFileDialog(record, file, getHandle(), "Open Session", "Zorvel Session\0*.sxf\0", "sxf",
                   OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, folder);
    if (!runFileDialog(record, false)) {
        logStream << "GetOpenFileName failed" << endl;
        return;
    }
    file[MAX_PATH - 1] = '\0';
    session->setText(sessionNameOfChoice(sessionsFolder, string(file)));
}
