#pragma once
// What a VT102 sends for the keys a terminal passes on, and how a paste is
// cut into blocks. Key numbers are the system's virtual-key codes.
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/vector.h"

enum : uint32_t {
    TERMINAL_KEY_PAGE_UP = 0x21,
    TERMINAL_KEY_PAGE_DOWN = 0x22,
    TERMINAL_KEY_END = 0x23,
    TERMINAL_KEY_HOME = 0x24,
    TERMINAL_KEY_LEFT = 0x25,
    TERMINAL_KEY_UP = 0x26,
    TERMINAL_KEY_RIGHT = 0x27,
    TERMINAL_KEY_DOWN = 0x28,
    TERMINAL_KEY_INSERT = 0x2D,
    TERMINAL_KEY_DELETE = 0x2E,
    TERMINAL_KEY_F1 = 0x70,
    TERMINAL_KEY_F10 = 0x79,
};

// The bytes for the key, or an empty text for a key that sends nothing.
// Cursor keys use ESC O in application cursor-key mode, else ESC [.
string terminalKeyBytes(uint32_t key, bool applicationCursorKeys);

// A paste of more than 32767 bytes goes in blocks of 16384 bytes, a shorter
// one whole. The text ends at its first NUL.
vector<string> pasteBlocks(const char* text, uint32_t length);
