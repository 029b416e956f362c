#include "api/terminal/screen_buffer.h"

ScreenBuffer::ScreenBuffer(uint32_t limit) : capacity(0), head(0), used(0), first(0), lineLimit(limit) {}

void ScreenBuffer::grow()
{
    uint32_t bigger = capacity ? capacity * 2 : 32;
    vector<TerminalLine> next(bigger);
    for (uint32_t i = 0; i < used; ++i)
        next[i].swap(ring[slot(i)]);
    ring.swap(next);
    capacity = bigger;
    head = 0;
}

void ScreenBuffer::insertEmpty(uint32_t index)
{
    if (index > used)
        index = used;
    if (used == capacity)
        grow();
    ++used;
    // The slot past the old end holds a cleared line (dropped lines are
    // cleared, new slots are empty); bubble it up to index.
    for (uint32_t i = used - 1; i > index; --i)
        ring[slot(i)].swap(ring[slot(i - 1)]);
}

void ScreenBuffer::remove(uint32_t index)
{
    if (index >= used)
        return;
    for (uint32_t i = index; i + 1 < used; ++i)
        ring[slot(i)].swap(ring[slot(i + 1)]);
    ring[slot(used - 1)].clear();
    --used;
    if (first > used)
        first = used;
}

void ScreenBuffer::dropFront()
{
    // The dropped line keeps its cells' block and becomes the next line to
    // append, so a full scrollback allocates nothing per line.
    uint32_t old = head;
    ring[old].clear();
    head = head + 1 == capacity ? 0 : head + 1;
    --used;
    uint32_t next = slot(used);
    if (next != old)
        ring[next].swap(ring[old]);
    // The next line to leave is far back in a long scrollback and out of the
    // caches: fetch its block now, while this line is written, so that
    // scrolling a full scrollback costs what scrolling an empty one does.
    if (used > 0) {
        const char* cells = reinterpret_cast<const char*>(ring[head].data());
        if (cells) {
            __builtin_prefetch(cells - 16, 1);
            for (uint32_t at = 48; at < 80 * sizeof(Cell); at += 64)
                __builtin_prefetch(cells + at, 1);
        }
    }
}

void ScreenBuffer::truncate(uint32_t n)
{
    while (used > n) {
        ring[slot(used - 1)].clear();
        --used;
    }
    if (first > used)
        first = used;
}

void ScreenBuffer::clear()
{
    truncate(0);
    first = 0;
    head = 0;
}

uint32_t ScreenBuffer::scroll(int64_t n, uint32_t rows)
{
    if (n > 0) {
        // room: how many more lines the scrollback takes; never below 0, also
        // when the screen alone is taller than the limit.
        uint64_t kept = static_cast<uint64_t>(rows) + first;
        uint64_t room = lineLimit > kept ? lineLimit - kept : 0;
        uint64_t onScreen = used - first;
        uint64_t k = static_cast<uint64_t>(n) < onScreen ? static_cast<uint64_t>(n) : onScreen;
        uint64_t m = k < room ? k : room;
        first += static_cast<uint32_t>(m);
        // The rest leaves from the front: the oldest scrollback lines, or
        // the screen's first lines when there is no scrollback.
        for (uint64_t i = m; i < k; ++i)
            dropFront();
    } else if (n < 0) {
        uint64_t grow = static_cast<uint64_t>(-n);
        uint64_t back = grow < first ? grow : first;
        first -= static_cast<uint32_t>(back);
        return static_cast<uint32_t>(back);
    }
    return 0;
}
