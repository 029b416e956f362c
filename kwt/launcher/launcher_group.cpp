/*
 * Keeps a group's entries in one ordered list and answers by index. add picks the place by text or
 * by position, the flags set by setVisible say which records take a row, and visibleToIndex and
 * indexToVisible translate between rows and indexes. An index holds only until the next add or
 * remove, which may shift the records behind it.
 */
#include "kwt/launcher/launcher_group.h"

// Compares bytes as signed, whatever the compiler's plain char is: 0xE9 counts as -23 and sorts
// before "A" (65). When one text begins the other, the shorter comes first.
int compareLauncherTexts(const string& a, const string& b)
{
    const uint32_t n = a.length() < b.length() ? a.length() : b.length();
    for (uint32_t i = 0; i < n; ++i) {
        const signed char x = static_cast<signed char>(a.data()[i]);
        const signed char y = static_cast<signed char>(b.data()[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.length() == b.length())
        return 0;
    return a.length() < b.length() ? -1 : 1;
}

IMenuEntry* LauncherGroup::entryAt(unsigned int index)
{
    return index < records.size() ? records[index].entry.get() : nullptr;
}

bool LauncherGroup::add(IMenuEntry* entry, unsigned int position)
{
    uint32_t at = 0;
    if (sortByText) {
        const string newText = entry ? entry->getText() : string();
        at = records.size();
        for (uint32_t i = 0; i < records.size(); ++i) {
            IMenuEntry* e = records[i].entry.get();
            // Stops at the first greater text, so equal texts keep their order of arrival; a null
            // entry counts as empty text.
            if ((e ? e->compareText(newText) : compareLauncherTexts(string(), newText)) > 0) {
                at = i;
                break;
            }
        }
    } else {
        // After the last record whose position is at most the new one.
        for (uint32_t i = records.size(); i > 0; --i) {
            // With positions 10, 20, 20, 30 a new 20 goes in at index 3; when all are greater, at
            // stays 0.
            if (records[i - 1].position <= position) {
                at = i;
                break;
            }
        }
    }
    // An insert grows the list by exactly one record: a session's start adds
    // hundreds of entries, so room is doubled instead.
    if (records.size() == records.capacity())
        records.reserve(records.empty() ? 4 : 2 * records.size());
    Record record;
    record.entry = entry;
    record.position = position;
    records.insert(records.begin() + at, record);
    return true;
}

void LauncherGroup::remove(IMenuEntry* entry)
{
    const uint32_t i = indexOf(entry);
    if (i != NONE)
        records.erase(records.begin() + i);
}

// With the second of four records hidden, row 1 is index 2.
uint32_t LauncherGroup::visibleToIndex(unsigned int n)
{
    for (uint32_t i = 0; i < records.size(); ++i) {
        if (!records[i].visible)
            continue;
        if (n == 0)
            return i;
        --n;
    }
    return NONE;
}

// The way back: in the same list index 2 is row 1. A hidden record gives the row it would take.
uint32_t LauncherGroup::indexToVisible(unsigned int index)
{
    uint32_t n = 0;
    for (uint32_t i = 0; i < index && i < records.size(); ++i)
        if (records[i].visible)
            ++n;
    return n;
}

void LauncherGroup::setVisible(unsigned int index, bool visible)
{
    if (index < records.size())
        records[index].visible = visible;
}

bool LauncherGroup::isVisible(unsigned int index) { return index < records.size() && records[index].visible; }

uint32_t LauncherGroup::positionAt(unsigned int index) const
{
    return index < records.size() ? records[index].position : NONE;
}

uint32_t LauncherGroup::visibleCount() const
{
    uint32_t n = 0;
    for (const Record& r : records)
        if (r.visible)
            ++n;
    return n;
}

// Hidden records are found too, so an emptied group is used again and not made twice.
uint32_t LauncherGroup::find(const string& name)
{
    for (uint32_t i = 0; i < records.size(); ++i) {
        IMenuEntry* e = records[i].entry.get();
        if (e && e->compareText(name) == 0)
            return i;
    }
    return NONE;
}

uint32_t LauncherGroup::indexOf(IMenuEntry* entry) const
{
    for (uint32_t i = 0; i < records.size(); ++i)
        if (records[i].entry.get() == entry)
            return i;
    return NONE;
}
