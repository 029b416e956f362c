#include "gen/form/condition_group.h"

#include "foundation/event.h"
#include "foundation/predicate.h"
#include "kwt/view/iview.h"

ConditionGroup::ConditionGroup(IFormLayout* layout, bool showHide)
    : changeListener(createListener<ConditionGroup>(this, &ConditionGroup::changed)), parent(nullptr), layout(layout),
      holding(true), showHide(showHide)
{
}

ConditionGroup::~ConditionGroup() { letGo(); }

void ConditionGroup::letGo()
{
    for (Condition& c : conditions)
        c.source->removeValueListener(changeListener.get());
    conditions.clear();
    dependents.clear();
    if (alternative)
        alternative->letGo();
    alternative = nullptr;
    layout = nullptr;
}

void ConditionGroup::addCondition(IView* source, Predicate* test)
{
    if (!source)
        return;
    Condition c;
    c.source = source;
    c.test = test;
    conditions.add(c);
    source->addValueListener(changeListener.get());
    updateConditionState();
}

void ConditionGroup::watch(IView* view, Predicate* test) { addCondition(view, test); }

ConditionGroup* ConditionGroup::orGroup()
{
    if (!alternative) {
        alternative = new ConditionGroup(layout, showHide);
        alternative->parent = this;
    }
    return alternative.get();
}

void ConditionGroup::addView(IView* view)
{
    if (!view)
        return;
    // The views belong to the first group of an "or" chain, which decides.
    ConditionGroup* root = this;
    while (root->parent)
        root = root->parent;
    root->dependents.add(Reference<IView>(view));
    if (root->holding)
        return;
    if (root->showHide)
        view->hide();
    else
        view->disable();
}

// A condition holds while its source takes part in the form (a disabled
// source counts as absent) and its live value, where it has one, passes.
bool ConditionGroup::allHold()
{
    for (Condition& c : conditions) {
        if (!c.source->isEnabled())
            return false;
        const void* value = c.source->getValue();
        if (value && c.test && !c.test->test(value))
            return false;
    }
    return true;
}

void ConditionGroup::changed(IEvent*) { updateConditionState(); }

void ConditionGroup::updateConditionState()
{
    ConditionGroup* root = this;
    while (root->parent)
        root = root->parent;
    bool holds = false;
    for (ConditionGroup* g = root; g && !holds; g = g->alternative.get())
        holds = g->allHold();
    if (holds == root->holding)
        return;
    root->holding = holds;
    // The views' show, hide, enable and disable nest: another cause that
    // hides a view keeps it hidden when the group shows it again.
    for (Reference<IView>& view : root->dependents) {
        if (root->showHide)
            holds ? view->show() : view->hide();
        else
            holds ? view->enable() : view->disable();
    }
    if (root->showHide && root->layout)
        root->layout->relayout();
}
