#pragma once
// The lines of one terminal buffer: the scrollback (oldest first) followed by
// the screen, which begins at `top`. Lines live in a ring, so that a line
// leaving a full scrollback costs the same as one entering an empty one.
//
// Invariants: top <= count(); a line index below count() exists; lines never
// move between rings, they are swapped, so a line's cells keep their block.
#include <stdint.h>

#include "api/terminal/cell.h"

class ScreenBuffer {
public:
    // limit: the most lines kept, scrollback and screen together; 0 keeps no
    // scrollback at all.
    explicit ScreenBuffer(uint32_t limit);

    uint32_t count() const { return used; }
    uint32_t top() const { return first; }
    uint32_t limit() const { return lineLimit; }
    // For benchmarks: another limit, applied from the next scroll on.
    void setLimit(uint32_t limit) { lineLimit = limit; }

    // index < count().
    TerminalLine& line(uint32_t index) { return ring[slot(index)]; }
    const TerminalLine& line(uint32_t index) const { return ring[slot(index)]; }
    // Null for a line that does not exist.
    const TerminalLine* find(uint32_t index) const { return index < used ? &ring[slot(index)] : nullptr; }

    // An empty line at index (at most count()); lines from index on move down.
    void insertEmpty(uint32_t index);
    void remove(uint32_t index);
    // Keeps the first n lines.
    void truncate(uint32_t n);
    void clear();

    // n > 0: n lines leave the top of a screen of `rows` rows; n < 0: the
    // screen grows by -n rows, taking back up to -n scrollback lines, and
    // answers how many it took back (new rows beyond them are at the bottom).
    uint32_t scroll(int64_t n, uint32_t rows);

private:
    uint32_t slot(uint32_t index) const
    {
        uint32_t s = head + index;
        return s >= capacity ? s - capacity : s;
    }
    void grow();
    void dropFront();

    vector<TerminalLine> ring;
    uint32_t capacity;
    uint32_t head;
    uint32_t used;
    uint32_t first;
    uint32_t lineLimit;
};
