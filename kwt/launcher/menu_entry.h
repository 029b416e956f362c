#pragma once
// One entry of the launcher's menu model: a plain entry that does something
// when chosen, or a group whose entries open in a cascading submenu. The
// defaults are those of a plain entry without sub-entries.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/string.h"

class IIcon;

// Byte-wise order of signed bytes, a proper prefix first: negative when a
// sorts before b.
int compareLauncherTexts(const string& a, const string& b);

class IMenuEntry : public virtual IBase {
public:
    enum : uint32_t { NONE = 0xFFFFFFFF };

    virtual string getText() = 0;
    // The entry's text against another in compareLauncherTexts' order. An
    // entry that keeps its text compares it in place: groups sort and search
    // by text, and a copy of each text they pass is a block of the heap.
    virtual int compareText(const string& other) { return compareLauncherTexts(getText(), other); }
    virtual IIcon* getIcon() = 0;
    virtual void setIcon(IIcon*) {}
    virtual bool isGroup() { return false; }
    virtual uint32_t count() { return 0; }
    virtual IMenuEntry* entryAt(unsigned int) { return nullptr; }
    virtual bool add(IMenuEntry*, unsigned int) { return false; }
    virtual void remove(IMenuEntry*) {}
    virtual uint32_t visibleToIndex(unsigned int n) { return n; }
    virtual uint32_t indexToVisible(unsigned int index) { return index; }
    virtual void setVisible(unsigned int, bool) {}
    virtual bool isVisible(unsigned int) { return true; }
    virtual void activate() {}
};
