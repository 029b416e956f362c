/*
 * Lets a second slot in a type show a value that another slot stores. realize() has to run first:
 * it looks the original up by the alias's own name and takes over its offset, so both stand for
 * the same bytes of the record. After that, views, columns, filters and texts are made by the
 * original. While it is null, those calls give null or an empty string.
 */
#include "gen/slots/alias_slots.h"

#include "gen/slots/descriptor_keys.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_master.h"

namespace {

// The original of an alias, its postfix copied; null (refused, logged) when
// the type has no slot of that name.
Slot* findOriginal(Slot* alias, SlotMaster* master)
{
    Slot* found = alias->name ? master->slot(alias->name) : nullptr;
    if (!found) {
        string line("ERROR: no original for alias <");
        line += alias->name ? alias->name : "";
        line += ">";
        refuseDescriptor(line, "gen/slots", __LINE__);
        if (CType* type = master->type())
            type->refuse(alias);
        return nullptr;
    }
    // An original without a postfix leaves the alias's own in place.
    if (found->postfix())
        alias->setPostfix(found->postfix());
    return found;
}

template <class S> Slot* makeAlias(const JSNode* node)
{
    S* slot = new S();
    slot->setup(node);
    return slot;
}

} // namespace

void SAlias::realize(SlotMaster* master)
{
    original = findOriginal(this, master);
    if (!original)
        return;
    offset = original->offset;
    // Only the form alias is paired with its original; the column alias just takes the offset.
    master->addPair(this, original);
}

member SAlias::getMbr() { return original ? original->getMbr() : Slot::getMbr(); }

IView* SAlias::createView(Skin* skin, IObjectPane*, void* record, bool readOnly, Views& views)
{
    if (!original)
        return nullptr;
    // Either side can make this view read-only: the caller, or the alias itself even where the
    // original is editable.
    IView* view = original->createView(skin, record, readOnly || isReadOnly());
    if (!view)
        return nullptr;
    // Registered under the alias, so it stays apart from the original's own view in the same form.
    views.add(this, view);
    return view;
}

string SAlias::toString(void* record) { return original ? original->toString(record) : string(); }

void SColumnAlias::realize(SlotMaster* master)
{
    original = findOriginal(this, master);
    if (original)
        offset = original->offset;
}

FilterFactory* SColumnAlias::createFilterFor(IEnum* values)
{
    return original ? original->createFilter(values) : nullptr;
}

IColumnData* SColumnAlias::createColumn() { return original ? original->createColumn() : nullptr; }

string SColumnAlias::toString(void* record) { return original ? original->toString(record) : string(); }

Slot* makeAliasSlot(const JSNode* node) { return makeAlias<SAlias>(node); }
Slot* makeColumnAliasSlot(const JSNode* node) { return makeAlias<SColumnAlias>(node); }
