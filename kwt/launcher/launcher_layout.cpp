/*
 * Works out the launcher's sizes, maps between points and root indexes, and decides which plain
 * entries move into "More". Rows fill a column downwards, then the next column; launcherRowAt and
 * launcherRowRect must agree on this and on the LAUNCHER_TOP offset. Both count visible records
 * only, so distributeIntoMore has to set the flags before their answers fit the column.
 */
#include "kwt/launcher/launcher_layout.h"

uint32_t launcherItemHeight(const LauncherEms& em, uint32_t maxTextHeight)
{
    return (em.em12 > maxTextHeight ? em.em12 : maxTextHeight) + em.em03;
}

// With em17 = 17, em14 = 14 and em05 = 5, a text of 60 wants 94 and gets 130 + 5 = 135; one of 120
// gets 154 + 5 = 159.
uint32_t launcherWidth(const LauncherEms& em, uint32_t maxTextWidth)
{
    const uint32_t wanted = maxTextWidth + em.em17 + em.em14 + 3;
    return (wanted > 130 ? wanted : 130) + em.em05;
}

uint32_t launcherColumnRows(uint32_t count, uint32_t moreCount, uint32_t itemHeight, const LauncherEms& em,
                            uint32_t offeredHeight)
{
    if (offeredHeight == LAUNCHER_NO_LIMIT || itemHeight == 0)
        return count;
    if (static_cast<uint64_t>(count) * itemHeight + em.em03 <= offeredHeight)
        return count;
    // Rows that cannot move into "More" are kept even past the offered height. With 10 entries, 6
    // of them in "More", rows of 20 and em03 = 4, an offer of 150 gives 7 rows, but one of 60
    // gives the 4 fixed ones, not 2.
    const uint32_t fixed = count > moreCount ? count - moreCount : 0;
    const uint32_t fit = offeredHeight > em.em03 ? (offeredHeight - em.em03) / itemHeight : 0;
    return fixed > fit ? fixed : fit;
}

uint32_t launcherHeight(uint32_t rows, uint32_t itemHeight, const LauncherEms& em)
{
    return rows * itemHeight + em.em03;
}

uint32_t launcherRowsPerColumn(uint32_t rows, uint32_t itemHeight, const LauncherEms& em, uint32_t height)
{
    if (rows == 0 || itemHeight == 0 || static_cast<uint64_t>(rows) * itemHeight + em.em03 <= height)
        return LAUNCHER_NO_LIMIT;
    const uint32_t fit = height > em.em03 ? (height - em.em03) / itemHeight : 0;
    // At least one row, so a height too small for any still gives usable columns.
    return fit > 0 ? fit : 1;
}

uint32_t launcherColumns(uint32_t rows, uint32_t perColumn)
{
    if (perColumn == LAUNCHER_NO_LIMIT || perColumn == 0 || rows <= perColumn)
        return 1;
    // Rounds up without adding to rows first, which could wrap: 11 rows at 5 per column take 3
    // columns.
    return rows / perColumn + (rows % perColumn ? 1 : 0);
}

namespace {

// Also guards the divisions by perColumn and columnWidth below.
bool oneColumn(const LauncherGrid& grid)
{
    return grid.perColumn == LAUNCHER_NO_LIMIT || grid.perColumn == 0 || grid.columnWidth <= 0;
}

} // namespace

uint32_t launcherRowAt(IMenuEntry* root, const Point& point, const Point& clientSize, const LauncherGrid& grid)
{
    // The test on y must come before the cast: a y less than LAUNCHER_TOP would wrap to a huge
    // row.
    if (grid.itemHeight == 0 || point.x < 0 || point.x >= clientSize.x ||
        point.y < static_cast<int32_t>(LAUNCHER_TOP) || point.y >= clientSize.y)
        return IMenuEntry::NONE;
    const uint32_t row = (static_cast<uint32_t>(point.y) - LAUNCHER_TOP) / grid.itemHeight;
    if (oneColumn(grid))
        return root->visibleToIndex(row);
    // Below a column's last row lies no entry, whatever the next column holds.
    if (row >= grid.perColumn)
        return IMenuEntry::NONE;
    // With 5 rows per column of width 100, x = 230 and row 1 give 2 * 5 + 1 = 11, the visible
    // number that is then turned into a root index.
    const uint64_t n = static_cast<uint64_t>(point.x / grid.columnWidth) * grid.perColumn + row;
    return n < IMenuEntry::NONE ? root->visibleToIndex(static_cast<uint32_t>(n)) : IMenuEntry::NONE;
}

Rect launcherRowRect(IMenuEntry* root, uint32_t index, int32_t width, const LauncherGrid& grid)
{
    uint32_t n = root->indexToVisible(index);
    int32_t left = 0;
    if (!oneColumn(grid)) {
        left = static_cast<int32_t>(n / grid.perColumn) * grid.columnWidth;
        n %= grid.perColumn;
        width = grid.columnWidth;
    }
    const int32_t top = static_cast<int32_t>(n * grid.itemHeight + LAUNCHER_TOP);
    // The bottom lies one past the next row's top, so neighbouring rectangles overlap by one.
    return Rect(left, top, left + width, top + static_cast<int32_t>(grid.itemHeight) + 1);
}

uint32_t launcherRowAt(IMenuEntry* root, const Point& point, const Point& clientSize, uint32_t itemHeight)
{
    LauncherGrid grid;
    grid.itemHeight = itemHeight;
    return launcherRowAt(root, point, clientSize, grid);
}

Rect launcherRowRect(IMenuEntry* root, uint32_t index, int32_t width, uint32_t itemHeight)
{
    LauncherGrid grid;
    grid.itemHeight = itemHeight;
    return launcherRowRect(root, index, width, grid);
}

bool distributeIntoMore(IMenuEntry* root, IMenuEntry* more, int32_t clientHeight, uint32_t itemHeight)
{
    const uint32_t count = root->count();
    if (itemHeight == 0 || count == 0)
        return false;
    const uint32_t rows =
        clientHeight > static_cast<int32_t>(LAUNCHER_TOP) ? (clientHeight - LAUNCHER_TOP) / itemHeight : 0;
    const bool moreShows = rows < count - 1;
    // "More" is found by itself, not taken to be the last entry: an entry
    // at the highest position (a device's "prio") may follow it.
    uint32_t moreAt = count - 1;
    for (uint32_t i = 0; i < count; ++i)
        if (root->entryAt(i) == more)
            moreAt = i;
    root->setVisible(moreAt, moreShows);
    // "More" takes one of the rows itself when it shows.
    const uint32_t capacity = moreShows ? (rows > 0 ? rows - 1 : 0) : rows;

    // "More" holds a twin of every plain entry of the root, in the same
    // order: walk both from their ends in step.
    uint32_t twin = more->count();
    uint32_t k = 0;
    for (uint32_t i = count; i > 0; --i) {
        IMenuEntry* entry = root->entryAt(i - 1);
        if (i - 1 == moreAt || !entry || entry->isGroup())
            continue;
        // count - 1 leaves out "More", and k is the number of plain entries already passed from
        // the end. With 10 entries and 6 rows the capacity is 5: 9 <= 5 + k first holds at k = 4,
        // so the last four plain entries leave and five rows stay beside "More". Groups are
        // skipped and keep their rows.
        const bool stays = count - 1 <= capacity + k;
        root->setVisible(i - 1, stays);
        // The twin steps back even for an entry that stays, or the two walks would part. An entry
        // without text that leaves the column shows in neither list.
        if (twin > 0) {
            --twin;
            more->setVisible(twin, !stays && !entry->getText().empty());
        }
        ++k;
    }
    return true;
}
