#pragma once
#include "foundation/string.h"

// The path of the session file for a session text and an address: "<none>"
// gives empty, "<own>" names the file after the address, any other text is
// the name. A name without a folder separator lands in the sessions folder.
// Characters a file name cannot hold are replaced, so that a device address
// such as "fe80::1" still gives a usable name.
string sessionFilePath(const string& sessionsFolder, const string& session, const string& address);

// The "Session:" text for a session file chosen in the dialog: inside the
// sessions folder (compared without case, and only where a folder
// separator follows it) the part after the folder, anywhere else the whole
// path; a trailing ".sxf" (any case) removed.
string sessionNameOfChoice(const string& sessionsFolder, const string& chosen);
