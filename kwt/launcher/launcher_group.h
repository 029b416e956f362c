#pragma once
// A group of launcher entries: the launcher's root, its "More" group and
// every named group. Each record keeps its entry, the position it was added
// at and whether its row shows. The root and "More" keep position order
// (equal positions in order of arrival); named groups keep text order.
#include <stdint.h>

#include "foundation/vector.h"
#include "kwt/launcher/menu_entry.h"

class LauncherGroup : public IMenuEntry {
public:
    LauncherGroup(const string& text, bool sortByText) : text(text), sortByText(sortByText) {}

    string getText() override { return text; }
    int compareText(const string& other) override { return compareLauncherTexts(text, other); }
    // Icons belong to the window side, which derives its group from this one.
    IIcon* getIcon() override { return nullptr; }
    bool isGroup() override { return true; }
    uint32_t count() override { return records.size(); }
    IMenuEntry* entryAt(unsigned int index) override;
    // Always takes the entry; the new record is visible.
    bool add(IMenuEntry* entry, unsigned int position) override;
    // Erases the first record of the entry, if any.
    void remove(IMenuEntry* entry) override;
    // The index of the n-th visible record (from 0), NONE when there is none.
    uint32_t visibleToIndex(unsigned int n) override;
    // The number of visible records before the index.
    uint32_t indexToVisible(unsigned int index) override;
    void setVisible(unsigned int index, bool visible) override;
    bool isVisible(unsigned int index) override;

    bool sortsByText() const { return sortByText; }
    uint32_t positionAt(unsigned int index) const;
    uint32_t visibleCount() const;
    // The first record whose entry's text equals the text, NONE when none.
    uint32_t find(const string& name);
    uint32_t indexOf(IMenuEntry* entry) const;

private:
    struct Record {
        Reference<IMenuEntry> entry;
        uint32_t position = 0;
        bool visible = true;
    };

    string text;
    bool sortByText;
    vector<Record> records;
};
