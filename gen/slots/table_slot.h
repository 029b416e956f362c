#pragma once
// "table": a read-only table of other device objects inside an object's
// form (a map type made from "c", at "path"), and below it a detail area
// (a type made from "views") that shows the row the user selects and
// follows that row's changes.
#include <stdint.h>

#include "gen/slots/slot.h"

class CMap;
class CType;
struct JSNode;

class STable : public Slot {
public:
    STable();
    ~STable() override;
    void setup(const JSNode* node);
    bool add(Slot* child) override;
    void realize(SlotMaster* master) override;
    void release() override;
    // Both types are its set's and go whole with it (CType::noteGoesWhole):
    // a view made after the load (a container, a table, a detail) marks the
    // slot to be visited, as its type reads only its own slots' marks.
    bool holdsOnlySetObjects() const override;
    IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;

    CMap* listType() const { return list; }
    CType* detailType() const { return detail; }
    bool usable() const { return realized; }

private:
    CMap* list;    // owned
    CType* detail; // owned
    bool hasPath;
    bool realized;
};

Slot* makeTableSlot(const JSNode* node);
