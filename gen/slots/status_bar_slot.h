#pragma once
// "statusbar": value slots of the object shown as fields of the object
// window's status bar, each with its name before the value and its unit
// after it, loaded with the form. Only a pane that belongs to an object
// window has a status bar; elsewhere (a command window, a wizard) the slot
// is refused with one line and the form opens without it.
//
// A statusbar with its own polled item ("path", "cmd", "autorefresh")
// serves the status bar of table windows: its children become the fields of
// an item of their own, polled at the path (the owner type's when none is
// given) while the types live, and each table pane of the owner type shows
// them below its rows. Without an own item its children are columns.
#include <stdint.h>

#include "foundation/vector.h"
#include "gen/slots/poll_keys.h"
#include "gen/slots/slot.h"

class CItem;
struct JSNode;

class SStatusBar : public AValueSlot {
public:
    SStatusBar();
    ~SStatusBar() override;
    // Fields its type adopted, in lists of its set; one that polls an item
    // of its own holds the item, its holder and its path.
    bool holdsOnlySetObjects() const override
    {
        return adopted && !item && !poll.path() && children.goesWithItsSet() && names.goesWithItsSet();
    }
    void setup(const JSNode* node);
    bool add(Slot* child) override;
    void realize(SlotMaster* master) override;
    void release() override;
    IConvertor* createConvertor() override;
    IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    void addColumn(Skin* skin, ITablePane* pane) override;
    bool isReadOnly() override { return true; }

    uint32_t childCount() const { return children.size(); }
    bool withoutTitle;
    bool ownItem() const { return poll.given(); }
    // The own item once realized (null otherwise, or when it was refused).
    CItem* polledItem() const { return item; }

private:
    bool realizeOwnItem(SlotMaster* master);

    vector<Slot*> children;    // owned until realize hands them to the type
    vector<const char*> names; // each child's own name (null: none), owned shared texts
    bool adopted;
    // The own item's keys ("cmd" 0: the holder's own get command) and the
    // item (owned; it owns the children once they are added to it).
    PollKeys poll;
    CItem* item;
};

Slot* makeStatusBarSlot(const JSNode* node);
