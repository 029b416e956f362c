#pragma once
// The per-user application folder that holds the settings, the address list,
// the session files and the descriptor cache: the user's application-data
// folder + "\Halvaris\Zorvel".
#include "foundation/string.h"

// Fills the user's application-data folder; false when the system has none.
typedef bool (*AppDataQuery)(string& folder);

// The program asks the system (SHGetFolderPathA); tests install a query of
// their own to get a folder of their own or to make the query fail. Gives the
// query it replaces; null restores the system's.
AppDataQuery setAppDataQuery(AppDataQuery query);

// The folder, each level created when missing; when the system has no
// application-data folder, the Windows folder + "\AppData" stands in. Empty,
// with one log line, when a level cannot be made.
string appFolder();

// The one-line files of the folder: the address list in use, the sessions folder.
string pathFile();
string sessionPathFile();
