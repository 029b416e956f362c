#pragma once
// The terminal's text on the clipboard: CF_UNICODETEXT as the cells hold
// it, and CF_TEXT with ASCII stand-ins for what 8 bits cannot hold.
#include <windows.h>

#include "foundation/vector.h"

// False, copying nothing, when the clipboard cannot be opened or emptied or
// a block cannot be made.
bool putTerminalText(HWND owner, const vector<uint16_t>& text);
