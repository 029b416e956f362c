#pragma once
// The table filter ("filter"): a drop-down above a table window that shows
// all rows, the rows of a named condition, or the rows whose filtered slot
// shows one of the listed values. A filter whose slot or a condition names
// nothing in the type is refused (logged), never the program.
#include "gen/slots/slot.h"
#include "gen/slots/table_filter.h"

class CEnum;
struct JSNode;

class SFilter : public Slot {
public:
    SFilter() : filterOnName(nullptr), filterOn(nullptr), values(nullptr) {}
    ~SFilter() override;
    void setup(const JSNode* node);
    void realize(SlotMaster* master) override;
    void release() override;
    void addColumn(Skin* skin, ITablePane* pane) override;
    // The choice list the table gets (count 0); null for a refused filter.
    TableFilter* createTableFilter();
    // Its lists lie outside the set, and a value list may.
    bool holdsOnlySetObjects() const override;

    struct NamedCondition {
        const char* label; // shared texts
        const char* on;
    };
    const char* filterOnName; // shared text
    Slot* filterOn;           // resolved at realize
    CEnum* values;            // owned; null for none
    vector<NamedCondition> named;
    vector<FilterCondition> conditions; // resolved at realize
};

Slot* makeFilterSlot(const JSNode* node);
// A filter over the named slot with the values (taken) and no conditions,
// for the program's own tables.
SFilter* sfilter(const char* filterOnName, CEnum* values);
