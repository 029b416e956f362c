#pragma once
// One entry of the launcher's menu model: a plain entry that does something
// when chosen, or a group whose entries open in a cascading submenu. The
// defaults are those of a plain entry without sub-entries.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/string.h"

class IIcon;

class IMenuEntry : public virtual IBase {
public:
    enum : uint32_t { NONE = 0xFFFFFFFF };

    virtual string getText() = 0;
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
