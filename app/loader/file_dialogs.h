#pragma once
// The system's file dialogs and folder browser as the program sets them up,
// and the temporary files and folder listings of the application layer.
#include <windows.h>
#include <commdlg.h>
#include "foundation/string.h"
#include "foundation/vector.h"

// The folder browser's record. The shell header that defines it (shlobj.h)
// stays out of here: it declares a COM IObjectProvider of its own beside the
// program's (kwt/model/object_provider.h). Code that fills or reads the
// record includes it.
typedef struct _browseinfoA BROWSEINFOA;

// Fills the record for GetOpenFileNameA or GetSaveFileNameA: the owner, the
// filter (first entry chosen), the name buffer of 260 characters, the
// process's current folder as the first one shown, the title, the flags and
// the default extension. The strings must outlive the dialog.
void initFileDialog(OPENFILENAMEA& record, char* fileName, HWND owner, const char* title, const char* filter,
                    const char* defaultExtension, DWORD flags, char* initialFolder);

// Shows the open (save false) or save dialog for the record: the system's
// GetOpenFileNameA or GetSaveFileNameA, or the runner a test installs,
// which sees the whole record and answers with a name in its buffer (true)
// or as a cancel (false).
typedef bool (*FileDialogRunner)(OPENFILENAMEA& record, bool save);
bool runFileDialog(OPENFILENAMEA& record, bool save);
// Null restores the system's dialogs; answers the runner it replaced.
FileDialogRunner setFileDialogRunner(FileDialogRunner runner);

// The folder browser's callback: once it has started, it preselects the
// folder passed as the callback's data.
int CALLBACK browseFolderCallback(HWND browser, UINT message, LPARAM parameter, LPARAM data);

// Shows the folder browser for the record (its title, flags, callback and
// data as the program set them): the system's SHBrowseForFolderA, or the
// runner a test installs. Answers the chosen folder, or false when the user
// chose none (or it has no file-system path).
typedef bool (*FolderBrowserRunner)(BROWSEINFOA& info, string& chosen);
bool runFolderBrowser(BROWSEINFOA& info, string& chosen);
// Null restores the system's browser; answers the runner it replaced.
FolderBrowserRunner setFolderBrowserRunner(FolderBrowserRunner runner);

// A new empty temporary file with the prefix "zvel"; empty on failure.
string tempFileName();

// The names of the folder's entries other than "." and ".."; false when the
// folder cannot be listed.
bool listFolder(const string& folder, vector<string>& names);
