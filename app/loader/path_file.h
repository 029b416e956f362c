#pragma once
#include "foundation/string.h"

// The longest first line taken from a one-line path file.
static const uint32_t PATH_FILE_LINE_MAX = 259;

// The first line of a one-line file ("path", "sessionpath") with white space
// removed from both ends; empty when the file cannot be opened or is empty.
string readPathFile(const string& path);

// The same rule over bytes already read: at most PATH_FILE_LINE_MAX
// characters of the first line, trimmed.
string firstPathLine(const char* bytes, uint32_t length);

// Writes the line as the file's only line; false when the file could not be
// opened or written whole.
bool writePathFile(const string& path, const string& line);
