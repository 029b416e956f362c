#pragma once
// Plain text on the clipboard as CF_TEXT, for the widgets that copy and
// paste (static boxes, edit fields).
#include <stdint.h>
#include <windows.h>

#include "foundation/string.h"

// Opens the clipboard for the owner, empties it and puts the bytes there
// with a terminating NUL; answers false and copies nothing when the
// clipboard cannot be opened or emptied or the block cannot be made.
bool putClipboardText(HWND owner, const char* text, uint32_t length);
// The clipboard's CF_TEXT up to its first NUL, never past the block's size;
// false when there is none or it cannot be read.
[[nodiscard]] bool readClipboardText(HWND owner, string* text);
