// Building an object's editor: the views of one record, in slot order, in
// the pane the form gives.
#include "foundation/string.h"
#include "gen/slots/slot.h"
#include "gen/type/ctype.h"
#include "gen/type/generic_object.h"
#include "gen/type/slot_condition.h"
#include "views/skin.h"

namespace {

// A condition's controller governs its views in an editable form always,
// in a read-only one only when it hides dynamically.
bool governs(const SlotCondition* condition, bool readOnly)
{
    return condition && condition->isDynamic() && (!readOnly || condition->hidedynamicly);
}

} // namespace

void CType::buildEditor(Skin* entry, IObjectPane* pane, GenericObject* record, bool readOnly)
{
    if (!entry)
        entry = emptySkin();
    // Tabs and grid cells enter their skin entries as the form is built;
    // every form starts at the type's own.
    entry->clearScope();
    // A new object gets a name made from the prefix.
    const char* prefix = getPrefix();
    if (prefix && !readOnly && !record->hasID() && nameSlot && nameSlot->convertor())
        nameSlot->convertor()->parse(record->bytes() + nameSlot->offset, newName(string(prefix)));

    vector<IConditionController*> controllers(conditions.size(), nullptr);
    for (uint32_t i = 0; i < conditions.size(); ++i)
        if (conditions[i]->index != NO_SLOT_INDEX && conditions[i]->isDynamic())
            controllers[i] = pane->conditionController(conditions[i]->hidedynamicly);

    Views views(slots.size());
    for (uint32_t i = 0; i < slots.size(); ++i) {
        Slot* s = slots[i];
        if (!s || s->owner() || views.at(i))
            continue;
        if (!s->isLayout()) {
            Skin* own = entry->lookup(s->name ? string(s->name) : string());
            if (!own->tab.empty())
                pane->tab(own->tab);
            if (own->separator)
                pane->separator();
        }
        bool slotReadOnly = readOnly;
        if (s->condition()) {
            if (s->condition()->hides(record))
                continue;
            slotReadOnly = s->condition()->locks(record) || readOnly;
        }
        s->addView(entry, pane, record, slotReadOnly, views);
    }

    for (uint32_t i = 0; i < slots.size(); ++i) {
        Slot* s = slots[i];
        IView* view = s ? views.at(i) : nullptr;
        if (!view || !governs(s->condition(), readOnly) || s->condition()->index >= controllers.size())
            continue;
        if (IConditionController* controller = controllers[s->condition()->index])
            controller->govern(view);
    }

    // Each controller watches the views its condition's terms test, and
    // so on down the chain (resolve refused every chain that loops).
    for (uint32_t i = 0; i < conditions.size(); ++i) {
        IConditionController* controller = controllers[i];
        for (SlotCondition* c = conditions[i]; controller && c; c = c->getNext()) {
            for (uint32_t t = 0; t < c->termCount(); ++t) {
                Slot* tested = c->termSlot(t);
                IView* view = tested && tested->index < slots.size() ? views.at(tested->index) : nullptr;
                if (view && c->termPredicate(t))
                    controller->watch(view, c->termPredicate(t));
            }
            if (c->getNext())
                controller = controller->next(c->getNext()->hidedynamicly);
        }
    }
}
