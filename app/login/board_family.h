#pragma once
// The board family of a device that does not name its own, derived from its
// board text, board name and architecture by the program's ordered rules;
// and the display form of its daughter board.
#include "foundation/string.h"

string deriveBoardFamily(const string& board, const string& name, const string& arch);

// The daughter board as shown: one identifier the device writes in lower
// case in its upper-case form, "none" as empty, any other text unchanged.
string normalisedDaughter(const string& daughter);
