#pragma once
// The process-wide settings store: settings messages under 32-bit ids, read
// from and written to one file. Id 0 is the application's main settings and
// always present; other ids run from 1 to 0xFFFFFFFE.
#include <stdio.h>

#include "foundation/string.h"
#include "kwt/persist/settings_message.h"

// The level recorded with each entry (the store does not use it): callers
// that save pass their nesting depth, those that only read or create one of
// these.
enum : unsigned int { SETTINGS_READ_LEVEL = 16384, SETTINGS_CREATE_LEVEL = 4096 };

// Stores the message under a new id and answers the id.
unsigned int registerSettings(IMessage* message, unsigned int level);
// The message of an id in the store; for any other id a new empty message
// registered under a new id written through newId, or null when newId is null.
IMessage* getSettings(unsigned int id, unsigned int* newId, unsigned int level);
void removeSettings(unsigned int id);
void loadSettings(const string& path);
// Empties the store and reads the messages of an open file into it; the
// path stays.
void loadSettingsFrom(FILE* file);
void resetSettings();
void releaseSettingsStore();

// The path of the last load or save.
string getSettingsPath();
void setSettingsPath(const string& path);
// Writes every message in id order, each with its id under "id"; answers
// false when any write failed.
bool writeAllSettings(FILE* file);
