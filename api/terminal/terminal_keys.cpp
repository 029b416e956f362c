/*
 * Turns key codes into the escape sequences a terminal sends and cuts pasted text into blocks,
 * working from the arguments alone.
 */
#include "api/terminal/terminal_keys.h"

#include <string.h>

namespace {

const uint32_t PASTE_WHOLE_LIMIT = 32767;
const uint32_t PASTE_BLOCK = 16384;

const char* const FUNCTION_KEYS[10] = {
    "\x1bOP", "\x1bOQ", "\x1bOR", "\x1bOS", "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~", "\x1b[20~", "\x1b[21~",
};

} // namespace

string terminalKeyBytes(uint32_t key, bool applicationCursorKeys)
{
    // The mode changes only the arrow keys: Up is ESC O A in application mode and ESC [ A
    // otherwise.
    const char* cursorLead = applicationCursorKeys ? "\x1bO" : "\x1b[";
    switch (key) {
    case TERMINAL_KEY_UP: return string(cursorLead) + "A";
    case TERMINAL_KEY_DOWN: return string(cursorLead) + "B";
    case TERMINAL_KEY_RIGHT: return string(cursorLead) + "C";
    case TERMINAL_KEY_LEFT: return string(cursorLead) + "D";
    case TERMINAL_KEY_HOME: return string("\x1b[1~");
    case TERMINAL_KEY_END: return string("\x1b[4~");
    case TERMINAL_KEY_PAGE_UP: return string("\x1b[5~");
    case TERMINAL_KEY_PAGE_DOWN: return string("\x1b[6~");
    case TERMINAL_KEY_DELETE: return string("\x1b[3~");
    default:
        if (key >= TERMINAL_KEY_F1 && key <= TERMINAL_KEY_F10)
            return string(FUNCTION_KEYS[key - TERMINAL_KEY_F1]);
        return string();
    }
}

vector<string> pasteBlocks(const char* text, uint32_t length)
{
    // The text ends at its first zero byte, if it has one. An empty text skips the search, so its
    // pointer is not read.
    const void* nul = length ? memchr(text, 0, length) : nullptr;
    if (nul)
        length = static_cast<uint32_t>(static_cast<const char*>(nul) - text);
    vector<string> blocks;
    if (length == 0)
        return blocks;
    if (length <= PASTE_WHOLE_LIMIT) {
        blocks.add(string(text, length));
        return blocks;
    }
    // Up to 32767 bytes stay whole; 40000 bytes become blocks of 16384, 16384 and 7232.
    for (uint32_t at = 0; at < length; at += PASTE_BLOCK) {
        uint32_t n = length - at < PASTE_BLOCK ? length - at : PASTE_BLOCK;
        blocks.add(string(text + at, n));
    }
    return blocks;
}
