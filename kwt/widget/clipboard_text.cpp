/*
 * Moves plain text to and from the clipboard as CF_TEXT, each function closing the clipboard on
 * every path once it has opened it.
 */
#include "kwt/widget/clipboard_text.h"

#include <string.h>

bool putClipboardText(HWND owner, const char* text, uint32_t length)
{
    if (!OpenClipboard(owner))
        return false;
    bool done = false;
    if (EmptyClipboard()) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, (SIZE_T)length + 1);
        char* bytes = block ? (char*)GlobalLock(block) : nullptr;
        if (bytes) {
            memcpy(bytes, text, length);
            bytes[length] = 0;
            GlobalUnlock(block);
            // Once this succeeds the system owns the block, so it is freed below only when the
            // hand-over failed.
            done = SetClipboardData(CF_TEXT, block) != nullptr;
        }
        if (block && !done)
            GlobalFree(block);
    }
    CloseClipboard();
    return done;
}

bool readClipboardText(HWND owner, string* text)
{
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(owner))
        return false;
    bool done = false;
    HANDLE block = GetClipboardData(CF_TEXT);
    const char* bytes = block ? (const char*)GlobalLock(block) : nullptr;
    if (bytes) {
        const SIZE_T size = GlobalSize(block);
        SIZE_T length = 0;
        // The size bound ends the scan even when the block holds no NUL.
        while (length < size && bytes[length])
            ++length;
        *text = string(bytes, (uint32_t)length);
        GlobalUnlock(block);
        done = true;
    }
    CloseClipboard();
    return done;
}
