#pragma once
#include "foundation/string.h"

// The path of the session file for a session text and an address: "<none>"
// gives empty, "<own>" names the file after the address, any other text is
// the name. A name without a folder separator lands in the sessions folder.
// Characters a file name cannot hold are replaced, so that a device address
// such as "fe80::1" still gives a usable name.
string sessionFilePath(const string& sessionsFolder, const string& session, const string& address);
