#pragma once
// "statusbar": value slots of the object shown as fields of the object
// window's status bar, each with its name before the value and its unit
// after it, loaded with the form. Only a pane that belongs to an object
// window has a status bar; elsewhere (a command window, a wizard) the slot
// is refused with one line and the form opens without it.
//
// A statusbar with its own polled item ("path", "cmd", "autorefresh")
// serves the status bar of table windows, which has no fields yet: such a
// slot is refused with its line.
#include <stdint.h>

#include "foundation/vector.h"
#include "gen/slots/slot.h"

struct JSNode;

class SStatusBar : public AValueSlot {
public:
    SStatusBar();
    ~SStatusBar() override;
    void setup(const JSNode* node);
    bool add(Slot* child) override;
    void realize(SlotMaster* master) override;
    IConvertor* createConvertor() override;
    IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    void addColumn(Skin* skin, ITablePane* pane) override;
    bool isReadOnly() override { return true; }

    uint32_t childCount() const { return children.size(); }
    bool withoutTitle;
    bool ownItem; // "path", "cmd" or "autorefresh" came

private:
    vector<Slot*> children;    // owned until realize hands them to the type
    vector<const char*> names; // each child's own name (null: none), owned
    bool adopted;
};

Slot* makeStatusBarSlot(const JSNode* node);
