#pragma once
// The slots that arrange a form and carry no value: tab pages ("tab"), the
// columns of a grid form ("gridcell"), grids of child slots ("grid"),
// separator lines ("separator"), labels ("label"), a toolbar of child
// command slots ("toolbar") and separators of the form's toolbar
// ("buttonsep"). The order of tabs and grid cells decides the form's
// layout mode: a tab asks for tab pages, a grid cell for a grid of two
// columns at least, and the last one realized wins over earlier ones.
#include <stdint.h>

#include "foundation/vector.h"
#include "gen/slots/slot.h"

struct JSNode;

class STab : public Slot {
public:
    bool holdsOnlySetObjects() const override { return true; }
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
    bool holdsOnlySetObjects() const override { return true; }
    void setup(const JSNode* node) { Slot::setup(node); }
    void realize(SlotMaster* master) override;
    IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    bool isAlias() override { return true; }
    bool isLayout() override { return true; }
};

class SSeparator : public AValueSlot {
public:
    bool holdsOnlySetObjects() const override { return true; }
    void setup(const JSNode* node) { AValueSlot::setup(node); }
    bool isReadOnly() override { return true; }
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
};

class SLabel : public Slot {
public:
    bool holdsOnlySetObjects() const override { return true; }
    void setup(const JSNode* node) { Slot::setup(node); }
    IView* createView(Skin* skin, void* record, bool readOnly) override;
    using Slot::createView;
};

// Children owned until realize, then the type's (registered under the
// container).
class AContainerSlot : public Slot {
public:
    AContainerSlot() : adopted(false) {}
    ~AContainerSlot() override;
    // Once its type adopted the children, whose list is its set's cut.
    bool holdsOnlySetObjects() const override { return adopted && children.goesWithItsSet(); }
    bool add(Slot* child) override;
    void realize(SlotMaster* master) override;
    // Reads the children of a "c" array.
    void readChildren(const JSNode* array);

    vector<Slot*> children;

private:
    bool adopted;
};

// The children in a grid of "cols" columns (default 2), row by row.
class SGrid : public AContainerSlot {
public:
    SGrid() : columns(2) {}
    void setup(const JSNode* node);
    IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    void addColumn(Skin* skin, ITablePane* pane) override;
    bool isLayout() override { return true; }

    uint32_t columns;
};

// A separator of the form's toolbar; "id" its toolbar id (default: the
// toolbar chooses).
class SButtonSeparator : public Slot {
public:
    bool holdsOnlySetObjects() const override { return true; }
    SButtonSeparator();
    void setup(const JSNode* node);
    IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;

    uint32_t buttonId;
};

// A toolbar row in the form whose buttons are the children's.
class SToolbar : public AContainerSlot {
public:
    void setup(const JSNode* node);
    IView* createView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    using Slot::createView;
};
