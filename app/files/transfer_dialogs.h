#pragma once
// The dialogs of the file window's "Upload..." button and "Download" row
// action, through the program's dialog seams (tests install runners).
#include <windows.h>

#include "foundation/string.h"
#include "foundation/vector.h"

// "Upload File": several existing files in one choice, starting in the
// current folder. False (and "GetOpenFileName failed" in the log) when the
// dialog failed or was cancelled.
bool chooseUploadFiles(HWND owner, vector<string>& paths);

// "Select Download Folder:": file-system folders only, with an edit box.
// False when the user chose none.
bool chooseDownloadFolder(HWND owner, string& folder);
