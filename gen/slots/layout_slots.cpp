#include "gen/slots/layout_slots.h"

#include "foundation/jsnode.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/type/ctype.h"
#include "gen/type/slot_master.h"

namespace {

const uint32_t LAYOUT_TABS = 1;
const uint32_t LAYOUT_GRID = 2; // a grid of two columns

string nameOf(const Slot* slot) { return slot->name ? string(slot->name) : string(); }

} // namespace

void STab::setup(const JSNode* node)
{
    Slot::setup(node);
    for (const JSNode* c = firstChild(node); c; c = c->next) {
        if (isKey(c, "priority"))
            priority = numberKey(c, 0);
        else if (isKey(c, "combine"))
            combine = nonZeroFlag(c);
        else if (isKey(c, "inline"))
            inlineTab = nonZeroFlag(c);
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
