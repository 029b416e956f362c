#pragma once
// The names a multi-selection open dialog answers in its buffer: one full
// path, or the folder followed by the names chosen in it, each ending in a
// NUL and the list in a second NUL.
#include <stddef.h>

#include "foundation/string.h"
#include "foundation/vector.h"

// Adds the chosen paths (folder + "\" + name for several; a folder that ends
// in "\" already, as a drive's root does, gets none more). Reads stay inside
// the buffer's `size` bytes; a list that does not end there is refused whole
// (false, nothing added).
bool splitChosenFiles(const char* buffer, size_t size, vector<string>& paths);

// Room for many names: the dialog's usual 260 characters hold two or three.
const size_t CHOSEN_FILES_BUFFER = 65536;
