#include "gen/slots/layout_slots.h"

#include "foundation/jsnode.h"
#include "gen/form/object_grid.h"
#include "gen/slots/action_slot.h"
#include "gen/slots/collecting_pane.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/slot_buttons.h"
#include "gen/slots/slot_factory.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_master.h"

namespace {

const uint32_t LAYOUT_TABS = 1;
const uint32_t LAYOUT_GRID = 2; // a grid of two columns

// Containers read their children by recursion: bounded as the groups are.
const uint32_t MAX_CONTAINER_NESTING = 16;
uint32_t nesting = 0;

string nameOf(const Slot* slot) { return slot->name ? string(slot->name) : string(); }

// The form's pane with a toolbar of the slot's own: the children's buttons
// go there, their views to the form.
class ToolbarScope : public CollectingPane {
public:
    ToolbarScope(IObjectPane* to, ISlotButtons* toolbar, vector<Reference<IView>>* into)
        : CollectingPane(to, into), toolbar(toolbar)
    {
    }
    void* cast(unsigned int id) override
    {
        if (id == ISlotButtons::TYPE_ID || id == TYPE_ID_TOOLBAR)
            return toolbar->cast(id);
        return CollectingPane::cast(id);
    }

private:
    ISlotButtons* toolbar;
};

} // namespace

void STab::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (isKey(c, "priority"))
            priority = numberKey(c, 0);
        else if (isKey(c, "combine"))
            combine = nonZeroFlag(c);
        else if (isKey(c, "inline"))
            inlineTab = nonZeroFlag(c);
        else
            readSlotKey(c);
    }
}

void STab::realize(SlotMaster* master)
{
    // Set, not raised: a tab after a grid cell makes a tab form again.
    if (!inlineTab)
        if (CType* type = master->type())
            type->layoutMode = LAYOUT_TABS;
}

IView* STab::addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views)
{
    (void)record;
    (void)readOnly;
    Skin* entry = skin->lookup(nameOf(this));
    const string title = entry->tabOr(nameOf(this));
    IView* view = nullptr;
    if (inlineTab) {
        view = slotTabHeaderView(title);
    } else if (combine) {
        pane->useTab(title);
    } else {
        int position = pane->addSection(title, priority);
        if (void* tabs = pane->cast(TYPE_ID_TAB_PANE))
            view = slotTabPageView(tabs, position);
    }
    if (view) {
        // The page's view follows the form's show and hide requests.
        Reference<IView> held(view);
        pane->addView(name, view, string());
        views.add(this, view);
    }
    // Later slots find their skin entries inside the tab's.
    skin->enter(nameOf(this));
    return view;
}

void STab::addColumn(Skin* skin, ITablePane*) { skin->enter(nameOf(this)); }

void SGridCell::realize(SlotMaster* master)
{
    if (CType* type = master->type())
        if (type->layoutMode < LAYOUT_GRID)
            type->layoutMode = LAYOUT_GRID;
}

IView* SGridCell::addView(Skin* skin, IObjectPane* pane, void*, bool, Views&)
{
    pane->addGridColumn();
    Skin* entry = skin->lookup(nameOf(this));
    if (name && !entry->hidden)
        slotAddHeader(pane, entry->tabOr(nameOf(this)));
    skin->enter(nameOf(this));
    return nullptr;
}

IView* SSeparator::createView(Skin*, void*, bool) { return slotSeparatorView(); }

IView* SLabel::createView(Skin*, void*, bool)
{
    if (nonpublic)
        return nullptr;
    return slotLabelView(nameOf(this));
}

AContainerSlot::~AContainerSlot()
{
    if (!adopted)
        for (Slot* c : children)
            delete c;
}

bool AContainerSlot::add(Slot* child)
{
    if (adopted || !child)
        return false;
    children.add(child);
    return true;
}

void AContainerSlot::realize(SlotMaster* master)
{
    if (adopted)
        return;
    adopted = true;
    for (Slot* c : children)
        master->addChild(this, c);
}

void AContainerSlot::readChildren(const JSNode* array)
{
    if (nesting >= MAX_CONTAINER_NESTING) {
        refuseDescriptor(string("slots nested too deep in <") + nameOf(this) + ">", "gen/slots", __LINE__);
        return;
    }
    ++nesting;
    children.reserveInOpenSet(children.size() + array->childCount());
    for (const JSNode* e = firstChild(array); e; e = e->next)
        if (Slot* child = createSlot(e, nullptr))
            add(child);
    --nesting;
}

void SGrid::setup(const JSNode* node)
{
    // One walk for its keys and the levels'; the children after it.
    const JSNode* childrenFrom = nullptr;
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (isKey(c, "cols"))
            columns = numberKey(c, 2);
        else if (!isKey(c, "c"))
            readSlotKey(c);
        else if (!childrenFrom)
            childrenFrom = c;
    }
    for (const JSNode* c = childrenFrom; c; c = keyFrom(c->next, "c"))
        readChildren(c);
    if (columns == 0)
        columns = 1;
}

IView* SGrid::addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views)
{
    Skin* entry = skin->lookup(nameOf(this));
    if (skinHides(entry))
        return nullptr;
    const bool childrenReadOnly = readOnly || entry->ro;
    ObjectGrid* grid = pane->addObjectGrid(entry->tabOr(nameOf(this)), columns);
    if (!grid) {
        // A pane that keeps no grids: the children are its rows.
        for (Slot* c : children)
            c->addView(skin, pane, record, childrenReadOnly, views);
        return nullptr;
    }
    views.add(this, grid);
    for (uint32_t i = 0; i < children.size(); ++i) {
        // Every child keeps its cell, so one without a view leaves a gap
        // instead of moving the later ones.
        if (i > 0)
            grid->nextColumn();
        if (IView* view = children[i]->createView(skin, pane, record, childrenReadOnly, views))
            grid->addView(view, string());
    }
    return grid;
}

void SGrid::addColumn(Skin* skin, ITablePane* pane)
{
    if (width() == NO_COLUMN_WIDTH)
        return;
    for (Slot* c : children)
        c->addColumn(skin, pane);
}

SButtonSeparator::SButtonSeparator() : buttonId(SLOT_BUTTON_AUTOMATIC_ID) {}

void SButtonSeparator::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the levels below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (isKey(c, "id"))
            buttonId = numberKey(c, SLOT_BUTTON_AUTOMATIC_ID);
        else
            readSlotKey(c);
    }
}

IView* SButtonSeparator::addView(Skin* skin, IObjectPane* pane, void*, bool, Views&)
{
    if (skinHides(skin->lookup(nameOf(this))))
        return nullptr;
    Reference<ISlotButtons> buttons(slotButtonsOf(pane));
    if (!buttons) {
        // A pane without a toolbar: this separator only is left out.
        refuseDescriptor(string("button separator <") + nameOf(this) + "> has no toolbar", "gen/slots", __LINE__);
        return nullptr;
    }
    buttons->addSeparator(buttonId);
    return nullptr;
}

void SToolbar::setup(const JSNode* node)
{
    // One walk for the levels' keys; the children after it.
    const JSNode* childrenFrom = nullptr;
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (!isKey(c, "c"))
            readSlotKey(c);
        else if (!childrenFrom)
            childrenFrom = c;
    }
    for (const JSNode* c = childrenFrom; c; c = keyFrom(c->next, "c"))
        readChildren(c);
}

IView* SToolbar::createView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views)
{
    Reference<ISlotButtons> toolbar(slotNewToolbar());
    if (!toolbar)
        return nullptr;
    IView* view = slotToolbarView(toolbar.get(), children.size());
    if (!view)
        return nullptr;
    views.add(this, view);
    vector<Reference<IView>> made;
    ToolbarScope scope(pane, toolbar.get(), &made);
    // Command buttons take their place in the row by their position among
    // the children; separators and the rest place themselves.
    for (uint32_t i = 0; i < children.size(); ++i) {
        Slot* c = children[i];
        if (AActionSlot* action = c->actionSlot()) {
            if (IView* button = action->createButton(skin, record, views, toolbar.get(), i))
                scope.addView(c->name, button, string());
        } else {
            c->addView(skin, &scope, record, readOnly, views);
        }
    }
    return view;
}
