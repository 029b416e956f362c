#pragma once
// The group slot ("group"): a titled part of the form that the user opens
// and closes, over child slots ("c"). With an "id" its open state is a bool
// of the message; without "id" and "keys" the group packs its children
// itself and is open when the message holds any of their fields, so a
// closed group sends them as absent. "keys" names the children whose
// values keep the section open.
#include <stdint.h>

#include "foundation/vector.h"
#include "gen/slots/slot.h"

struct JSNode;

class SGroup : public AValueSlot {
public:
    SGroup();
    ~SGroup() override;
    // Once its type adopted the children; its lists are its set's cuts.
    bool holdsOnlySetObjects() const override { return adopted && children.goesWithItsSet() && keys.goesWithItsSet(); }
    void setup(const JSNode* node);
    // Appends a child, which the group owns until realize.
    bool add(Slot* child) override;

    void realize(SlotMaster* master) override;
    member getMbr() override;
    void copy(void* to, const void* from) override;
    string toString(void* record) override;
    IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    void addColumn(Skin* skin, ITablePane* pane) override;
    bool packsChild(Slot*, bool, bool) override { return packsChildren; }

    vector<Slot*> children;
    vector<Slot*> keys;
    bool packsChildren;

private:
    bool adopted;
};
