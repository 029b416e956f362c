#pragma once
// The slots that arrange a form and carry no value: tab pages ("tab"), the
// columns of a grid form ("gridcell"), separator lines ("separator") and
// labels ("label"). The order of tabs and grid cells decides the form's
// layout mode: a tab asks for tab pages, a grid cell for a grid of two
// columns at least, and the last one realized wins over earlier ones.
#include <stdint.h>

#include "gen/slots/slot.h"

struct JSNode;

class STab : public Slot {
public:
    STab() : priority(0), combine(false), inlineTab(false) {}
    void setup(const JSNode* node);
    void realize(SlotMaster* master) override;
    IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    void addColumn(Skin* skin, ITablePane* pane) override;
    bool isAlias() override { return true; }
    bool isLayout() override { return true; }

    uint32_t priority;
    bool combine;
    bool inlineTab;
};

class SGridCell : public Slot {
public:
    void setup(const JSNode* node) { Slot::setup(node); }
    void realize(SlotMaster* master) override;
    IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    bool isAlias() override { return true; }
    bool isLayout() override { return true; }
};

class SSeparator : public AValueSlot {
public:
    void setup(const JSNode* node) { AValueSlot::setup(node); }
    bool isReadOnly() override { return true; }
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
};

class SLabel : public Slot {
public:
    void setup(const JSNode* node) { Slot::setup(node); }
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
};
