#pragma once
// The titles of the open terminal windows, one set for the program: each
// new window takes its kind's title with the smallest number from 1 up that
// no open window uses.
#include <stdint.h>

#include "foundation/string.h"

// "<title> <n>" for the smallest free n, now taken.
string takeTerminalTitle(const string& title);
// Gives the title back when its window closes.
void releaseTerminalTitle(const string& title);
