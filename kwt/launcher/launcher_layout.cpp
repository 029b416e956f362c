#include "kwt/launcher/launcher_layout.h"

uint32_t launcherItemHeight(const LauncherEms& em, uint32_t maxTextHeight)
{
    return (em.em12 > maxTextHeight ? em.em12 : maxTextHeight) + em.em03;
}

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
    const uint32_t fixed = count > moreCount ? count - moreCount : 0;
    const uint32_t fit = offeredHeight > em.em03 ? (offeredHeight - em.em03) / itemHeight : 0;
    return fixed > fit ? fixed : fit;
}

uint32_t launcherHeight(uint32_t rows, uint32_t itemHeight, const LauncherEms& em)
{
    return rows * itemHeight + em.em03;
}

uint32_t launcherRowAt(IMenuEntry* root, const Point& point, const Point& clientSize, uint32_t itemHeight)
{
    if (itemHeight == 0 || point.x < 0 || point.x >= clientSize.x || point.y < static_cast<int32_t>(LAUNCHER_TOP) ||
        point.y >= clientSize.y)
        return IMenuEntry::NONE;
    return root->visibleToIndex((static_cast<uint32_t>(point.y) - LAUNCHER_TOP) / itemHeight);
}

Rect launcherRowRect(IMenuEntry* root, uint32_t index, int32_t width, uint32_t itemHeight)
{
    const int32_t top = static_cast<int32_t>(root->indexToVisible(index) * itemHeight + LAUNCHER_TOP);
    return Rect(0, top, width, top + static_cast<int32_t>(itemHeight) + 1);
}

bool distributeIntoMore(IMenuEntry* root, IMenuEntry* more, int32_t clientHeight, uint32_t itemHeight)
{
    const uint32_t count = root->count();
    if (itemHeight == 0 || count == 0)
        return false;
    const uint32_t rows =
        clientHeight > static_cast<int32_t>(LAUNCHER_TOP) ? (clientHeight - LAUNCHER_TOP) / itemHeight : 0;
    const bool moreShows = rows < count - 1;
    root->setVisible(count - 1, moreShows);
    const uint32_t capacity = moreShows ? (rows > 0 ? rows - 1 : 0) : rows;

    // "More" holds a twin of every plain entry of the root, in the same
    // order: walk both from their ends in step.
    uint32_t twin = more->count();
    uint32_t k = 0;
    for (uint32_t i = count - 1; i > 0; --i) {
        IMenuEntry* entry = root->entryAt(i - 1);
        if (!entry || entry->isGroup())
            continue;
        const bool stays = count - 1 <= capacity + k;
        root->setVisible(i - 1, stays);
        if (twin > 0) {
            --twin;
            more->setVisible(twin, !stays && !entry->getText().empty());
        }
        ++k;
    }
    return true;
}
