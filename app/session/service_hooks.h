#pragma once
// Connects the descriptor engine to the program: services put their
// launcher entries into the launcher (and take them away when a new login
// replaces them), types take their icons from the icon sheets, the row
// categories their flags from the flag maker, and references by name find
// slots through the types.
void installServiceHooks();

// Opens (or raises) the window of the device's service of that group (null
// for none) and name; false when the device has no such service.
bool openService(const char* group, const char* name);
