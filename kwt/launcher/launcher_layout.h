#pragma once
// The launcher's arithmetic, free of windows: row sizes, the column's height
// for an offered height, hit testing, and which entries of the column move
// into its "More" group when they do not fit. Rows start at y = 2.
//
// Invariants: nothing here divides by an item height of 0 (the layout may
// run before the first size computation) and no count goes below 0 (a
// column may be lower than one row).
#include <stdint.h>

#include "foundation/geometry.h"
#include "kwt/launcher/launcher_group.h"

// Text extents of the default GUI font, as em(f) gives them.
struct LauncherEms {
    uint32_t em03 = 0; // em(0.3)
    uint32_t em05 = 0;
    uint32_t em06 = 0;
    uint32_t em12 = 0;
    uint32_t em14 = 0;
    uint32_t em17 = 0;
};

enum : uint32_t { LAUNCHER_TOP = 2, LAUNCHER_NO_LIMIT = 0xFFFFFFFF };

uint32_t launcherItemHeight(const LauncherEms& em, uint32_t maxTextHeight);
uint32_t launcherWidth(const LauncherEms& em, uint32_t maxTextWidth);
// The rows of the column: all entries, unless they do not fit into the
// offered height (LAUNCHER_NO_LIMIT: no limit); then as many as fit, but at
// least the entries that cannot move into "More".
uint32_t launcherColumnRows(uint32_t count, uint32_t moreCount, uint32_t itemHeight, const LauncherEms& em,
                            uint32_t offeredHeight);
uint32_t launcherHeight(uint32_t rows, uint32_t itemHeight, const LauncherEms& em);

// How the visible rows are set out: down a column of `perColumn` rows, then
// down the next column to its right. The launcher column is one column; a
// submenu that would be taller than the screen breaks into columns of
// `columnWidth` pixels, so that every entry stays on the screen.
struct LauncherGrid {
    uint32_t itemHeight = 0;
    uint32_t perColumn = LAUNCHER_NO_LIMIT; // LAUNCHER_NO_LIMIT: one column
    int32_t columnWidth = 0;
};

// The most rows of a submenu column that fit into `height` pixels of client
// area, but at least one (and LAUNCHER_NO_LIMIT when all rows fit).
uint32_t launcherRowsPerColumn(uint32_t rows, uint32_t itemHeight, const LauncherEms& em, uint32_t height);
// The columns that `rows` visible rows take, at least one.
uint32_t launcherColumns(uint32_t rows, uint32_t perColumn);

// The root index of the visible row under the point, IMenuEntry::NONE when
// there is none (or no row height yet).
uint32_t launcherRowAt(IMenuEntry* root, const Point& point, const Point& clientSize, const LauncherGrid& grid);
// Entry index's row; one column spans `width`.
Rect launcherRowRect(IMenuEntry* root, uint32_t index, int32_t width, const LauncherGrid& grid);
// The same for one column of rows.
uint32_t launcherRowAt(IMenuEntry* root, const Point& point, const Point& clientSize, uint32_t itemHeight);
Rect launcherRowRect(IMenuEntry* root, uint32_t index, int32_t width, uint32_t itemHeight);

// Moves the lowest plain entries of the root (which holds "More", last but
// for entries at the highest position) into "More" until the rest fit into the client height; groups never move
// and entries without text never show in "More". Answers false and changes
// nothing without a row height.
bool distributeIntoMore(IMenuEntry* root, IMenuEntry* more, int32_t clientHeight, uint32_t itemHeight);
