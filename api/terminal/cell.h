#pragma once
// One character position of a terminal line and the packing of its
// attributes: byte 0 holds the font style (bits 0-1), bright (bit 2),
// reverse (bit 3) and the foreground index (bits 4-7); byte 1's low nibble
// holds the background index, 15 being the window's own background.
#include <stdint.h>

#include "foundation/vector.h"

enum : uint32_t {
    CELL_STYLE_MASK = 0x03,
    CELL_STYLE_NORMAL = 0,
    CELL_STYLE_BOLD = 1,
    CELL_STYLE_UNDERLINE = 2,
    CELL_BRIGHT = 0x04,
    CELL_REVERSE = 0x08,
    CELL_FOREGROUND_SHIFT = 4,
    CELL_FOREGROUND_MASK = 0xF0,
    CELL_BACKGROUND_SHIFT = 8,
    CELL_BACKGROUND_MASK = 0xF00,
    CELL_WINDOW_BACKGROUND = 15,
    CELL_CURSOR_BACKGROUND = 14,
    CELL_DEFAULT_ATTRIBUTES = CELL_WINDOW_BACKGROUND << CELL_BACKGROUND_SHIFT,
};

struct Cell {
    uint16_t character;
    uint32_t attributes;

    bool operator==(const Cell& other) const { return character == other.character && attributes == other.attributes; }
};

inline Cell blankCell() { return Cell{32, CELL_DEFAULT_ATTRIBUTES}; }

inline uint32_t cellForeground(uint32_t attributes)
{
    return (attributes & CELL_FOREGROUND_MASK) >> CELL_FOREGROUND_SHIFT;
}
inline uint32_t cellBackground(uint32_t attributes)
{
    return (attributes & CELL_BACKGROUND_MASK) >> CELL_BACKGROUND_SHIFT;
}
inline uint32_t cellStyle(uint32_t attributes) { return attributes & CELL_STYLE_MASK; }

typedef vector<Cell> TerminalLine;
