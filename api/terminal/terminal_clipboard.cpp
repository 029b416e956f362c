/*
 * Places text on the clipboard in a wide and a narrow format, building both memory blocks before
 * the clipboard is emptied so that a failed allocation leaves its contents alone.
 */
#include "api/terminal/terminal_clipboard.h"

#include <string.h>

#include "api/terminal/terminal_selection.h"

namespace {

HGLOBAL globalCopy(const void* bytes, SIZE_T size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    void* p = block ? GlobalLock(block) : nullptr;
    if (!p) {
        if (block)
            GlobalFree(block);
        return nullptr;
    }
    memcpy(p, bytes, size);
    GlobalUnlock(block);
    return block;
}

} // namespace

bool putTerminalText(HWND owner, const vector<uint16_t>& text)
{
    vector<uint16_t> wide(text);
    // Readers of CF_UNICODETEXT find its end by a zero unit.
    wide.add(0);
    string narrow = terminalAsciiText(text);
    HGLOBAL unicodeBlock = globalCopy(wide.data(), wide.size() * sizeof(uint16_t));
    HGLOBAL textBlock = globalCopy(narrow.c_str(), narrow.length() + 1);
    bool done = false;
    if (unicodeBlock && textBlock && OpenClipboard(owner)) {
        if (EmptyClipboard()) {
            // A successful call hands the block to the system, so the pointer is cleared; a block
            // still held at the end is freed here.
            if (SetClipboardData(CF_UNICODETEXT, unicodeBlock))
                unicodeBlock = nullptr;
            if (SetClipboardData(CF_TEXT, textBlock))
                textBlock = nullptr;
            done = !unicodeBlock && !textBlock;
        }
        CloseClipboard();
    }
    if (unicodeBlock)
        GlobalFree(unicodeBlock);
    if (textBlock)
        GlobalFree(textBlock);
    return done;
}
