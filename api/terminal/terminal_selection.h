#pragma once
// The selection's text and word rules over a screen's lines. Positions use
// absolute line numbers (scrollback lines from 0); a range [start, end)
// excludes its end.
#include <stdint.h>

#include "api/terminal/terminal_screen.h"
#include "foundation/cell_pos.h"
#include "foundation/vector.h"

inline bool cellBefore(const CellPos& a, const CellPos& b)
{
    return a.line < b.line || (a.line == b.line && a.column < b.column);
}

inline bool cellInRange(const CellPos& start, const CellPos& end, const CellPos& at)
{
    return !cellBefore(at, start) && cellBefore(at, end);
}

// The run of non-blank characters around `at` within its line, or false on a
// blank or past the line's end.
bool terminalWordAt(const TerminalScreen& screen, CellPos at, CellPos& start, CellPos& end);

// The characters of [start, end) as UTF-16, each line but the last (and a
// last one the end reaches past) followed by CR LF.
vector<uint16_t> terminalRangeText(const TerminalScreen& screen, CellPos start, CellPos end);

// The same text for the 8-bit clipboard form: line drawing as - | +, other
// characters beyond 0xFF as '?'.
string terminalAsciiText(const vector<uint16_t>& text);
