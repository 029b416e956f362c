#pragma once
// What the file window's "Upload..." button, "Download" row action and
// drops start: a job over the global handler with the machine's files and
// the program's host, which keeps itself and its job until the end.
#include <windows.h>

#include "app/files/file_rows.h"
#include "foundation/string.h"
#include "foundation/vector.h"

// Uploads local files and folders under a device prefix ("" is the top
// folder, else a folder name and "/"); false when nothing could be taken.
bool uploadPaths(const string& prefix, const vector<string>& paths);
// "Upload...": the files chosen in the dialog, to the top folder.
bool uploadChosenFiles(HWND owner);
// "Download": the rows' objects into the folder chosen in the browser;
// `rows` must stay until the download ends.
bool downloadToChosenFolder(HWND owner, IFileRows* rows, const vector<uint32_t>& ids);
