#pragma once
// The two steps of a self-upgrade, chosen by a narrow command line of the
// form "\c <path>" or "\d <path>".
#include "foundation/string.h"

// The step letter ('c' or 'd') and its path (quotes removed), or 0 when the
// command line is no upgrade form.
char upgradeStep(const char* commandLine, string& path);

// This executable is a fresh copy: copy it over the executable at the path
// and start that one with "zorvel \d <own path>". The process ends after it.
void copyOverOldExecutable(const string& target);

// Delete the fresh copy at the path, retrying while a process still holds it;
// the normal start follows whatever the outcome.
void deleteDownloadedCopy(const string& path);
