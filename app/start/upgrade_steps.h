#pragma once
// The two steps of a self-upgrade, chosen by a narrow command line of the
// form "\c <path>" or "\d <path>".
#include "foundation/string.h"
#include <stdint.h>

// The step letter ('c' or 'd') and its path (quotes removed), or 0 when the
// command line is no upgrade form.
char upgradeStep(const char* commandLine, string& path);

// Replaces the file at the target with a copy of the source in one step,
// retrying while another process holds the target, up to limitMs. False,
// with one "ERROR: " line, when the target keeps its old contents.
bool replaceExecutable(const char* source, const string& target, uint32_t limitMs);

// This executable is a fresh copy: put it in place of the executable at the
// path and start that one with "zorvel \d <own path>" (the old program when
// the replacement failed). The process ends after it.
void copyOverOldExecutable(const string& target);

// Delete the fresh copy at the path, retrying while a process still holds it;
// the normal start follows whatever the outcome.
void deleteDownloadedCopy(const string& path);
