/*
 * Gives a table a filter on one of its type's slots, with an optional value list and named
 * conditions. Setup keeps only texts, because the slot and the conditions they name are looked up
 * when the type is realized. The table filter is built from those resolved pointers, so a filter
 * that was refused or not yet realized yields none and the pane stays untouched.
 */
#include "gen/slots/filter_slot.h"

#include "foundation/jsnode.h"
#include "foundation/shared_text.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_condition.h"
#include "gen/type/slot_master.h"
#include "views/cenum.h"

namespace {

void readConditions(vector<SFilter::NamedCondition>& named, const JSNode* list)
{
    for (const JSNode* entry = firstChild(list); entry; entry = entry->next) {
        const JSNode* label = nullptr;
        const JSNode* on = nullptr;
        for (const JSNode* c = firstChild(entry); c; c = c->next) {
            if (isKey(c, "name") && c->kind == JSNode::JS_STRING)
                label = c;
            else if (isKey(c, "on") && c->kind == JSNode::JS_STRING)
                on = c;
        }
        // Entries lacking either text are skipped.
        if (label && on)
            named.add(SFilter::NamedCondition{sharedTextCopy(label->value.text), sharedTextCopy(on->value.text)});
    }
}

bool refuseFilter(SFilter* filter, SlotMaster* master, const char* what, const char* missing)
{
    string line("filter <");
    line += filter->name ? filter->name : "";
    line += "> names no ";
    line += what;
    line += " <";
    line += missing ? missing : "";
    line += ">";
    refuseDescriptor(line, "gen/slots", __LINE__);
    // Clearing both fields drops what was already resolved: if the second of three conditions is
    // missing, the first does not stay either, and createTableFilter returns null.
    filter->filterOn = nullptr;
    filter->conditions.clear();
    if (CType* type = master->type())
        type->refuse(filter);
    return false;
}

} // namespace

bool SFilter::holdsOnlySetObjects() const
{
    // Named and resolved conditions live in vectors of the slot's own, so a slot that has some
    // must answer false.
    return (!values || values->goesWithItsSet()) && named.empty() && conditions.empty();
}

SFilter::~SFilter()
{
    releaseSharedText(filterOnName);
    for (uint32_t i = 0; i < named.size(); ++i) {
        releaseSharedText(named[i].label);
        releaseSharedText(named[i].on);
    }
    releaseEnum(values);
}

void SFilter::setup(const JSNode* node)
{
    // One walk: its own keys here, every other to the level below.
    for (const JSNode* c = firstLevelKey(node); c; c = nextLevelKey(c)) {
        if (isKey(c, "filteron")) {
            replaceSharedText(filterOnName, c);
        } else if (isKey(c, "values")) {
            if (c->kind == JSNode::JS_OBJECT) {
                // The earlier list is released first, so a repeated key keeps only the last
                // object.
                releaseEnum(values);
                values = createEnum(c);
            }
        } else if (isKey(c, "conds")) {
            if (c->kind == JSNode::JS_ARRAY)
                readConditions(named, c);
        } else {
            readSlotKey(c);
        }
    }
}

void SFilter::realize(SlotMaster* master)
{
    // Starts from empty, so realizing again does not list the conditions twice.
    conditions.clear();
    filterOn = filterOnName ? master->slot(filterOnName) : nullptr;
    if (!filterOn) {
        refuseFilter(this, master, "slot", filterOnName);
        return;
    }
    for (uint32_t i = 0; i < named.size(); ++i) {
        SlotCondition* found = master->condition(named[i].on);
        if (!found) {
            refuseFilter(this, master, "condition", named[i].on);
            return;
        }
        conditions.add(FilterCondition{string(named[i].label), found});
    }
}

void SFilter::release()
{
    Slot::release();
    releaseEnum(values);
    // Set to null because the destructor releases values as well and would otherwise release the
    // same list twice.
    values = nullptr;
}

TableFilter* SFilter::createTableFilter()
{
    if (!filterOn)
        return nullptr;
    return new TableFilter(filterOn, conditions, values ? values->getEnum() : nullptr);
}

void SFilter::addColumn(Skin*, ITablePane* pane)
{
    Reference<TableFilter> filter(createTableFilter());
    // One filter object fills both arguments of the pane's selector.
    if (filter)
        pane->setValueSelector(filter.get(), filter.get());
}

Slot* makeFilterSlot(const JSNode* node)
{
    SFilter* slot = new SFilter();
    slot->setup(node);
    return slot;
}

SFilter* sfilter(const char* filterOnName, CEnum* values)
{
    SFilter* slot = new SFilter();
    slot->filterOnName = sharedTextCopy(filterOnName);
    // The slot takes the list over: release or the destructor gives it up, so the caller must not.
    slot->values = values;
    slot->setName(filterOnName);
    return slot;
}
