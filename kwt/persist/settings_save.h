#pragma once
#include "foundation/string.h"

// Collects the windows' state into the store, then writes the store through
// a temporary file moved over the target. An empty path keeps the path of
// the last load or save. Answers whether the target now holds the store.
bool saveSettings(const string& path);

// The application shell installs what gathers the windows' state before a
// save (storeAllSettings) and the window that owns folder creation prompts.
typedef void (*SettingsCollector)();
SettingsCollector setSettingsCollector(SettingsCollector collector);
