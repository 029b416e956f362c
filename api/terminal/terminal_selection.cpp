/*
 * Finds the word around a cell and copies a range of cells out as UTF-16, reading the screen line
 * by line. The 8-bit form is made from that UTF-16 text afterwards, one byte for each unit, so
 * both forms have the same line breaks.
 */
#include "api/terminal/terminal_selection.h"

#include "api/terminal/dec_graphics.h"

namespace {

bool blank(uint16_t c) { return c == ' ' || c == '\t'; }

} // namespace

bool terminalWordAt(const TerminalScreen& screen, CellPos at, CellPos& start, CellPos& end)
{
    const TerminalLine& line = screen.getLine(at.line);
    if (at.column >= line.size() || blank(line[at.column].character))
        return false;
    uint32_t from = at.column;
    while (from > 0 && !blank(line[from - 1].character))
        --from;
    uint32_t to = at.column + 1;
    while (to < line.size() && !blank(line[to].character))
        ++to;
    start = CellPos{from, at.line};
    end = CellPos{to, at.line};
    return true;
}

vector<uint16_t> terminalRangeText(const TerminalScreen& screen, CellPos start, CellPos end)
{
    vector<uint16_t> text;
    if (cellBefore(end, start)) {
        CellPos swap = start;
        start = end;
        end = swap;
    }
    for (uint32_t index = start.line; index <= end.line; ++index) {
        const TerminalLine& line = screen.getLine(index);
        uint32_t length = line.size();
        uint32_t from = index == start.line ? start.column : 0;
        uint32_t to = index == end.line ? end.column : length;
        // A line can hold fewer cells than the end column asks for.
        if (to > length)
            to = length;
        for (uint32_t c = from; c < to; ++c)
            text.add(line[c].character);
        // If the last line has 5 cells, an end at column 5 adds no CR LF, but an end at column 6
        // does.
        bool lastWithin = index == end.line && end.column <= length;
        if (!lastWithin && from <= length) {
            text.add('\r');
            text.add('\n');
        }
        // With end.line at 0xFFFFFFFF the loop's condition could not fail, and ++index would wrap
        // to 0.
        if (index == 0xFFFFFFFFu)
            break;
    }
    return text;
}

string terminalAsciiText(const vector<uint16_t>& text)
{
    string out;
    out.reserve(text.size());
    for (uint32_t i = 0; i < text.size(); ++i) {
        char c = asciiStandIn(text[i]);
        out += c ? c : '?';
    }
    return out;
}
