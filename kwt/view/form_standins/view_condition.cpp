/*
 * Ties the enabled or visible state of dependent views to tests over watched views. One listener
 * sits on each watched view, so a change there runs evaluate(), which touches the dependents only
 * when the result flips.
 */
#include "kwt/view/form_standins/view_condition.h"

#include "foundation/event.h"
#include "kwt/view/iview.h"
#include "kwt/window/iwindow.h"

ViewCondition::ViewCondition(bool hides, IWindow* relayout)
    : hides(hides), relayout(relayout), state(true),
      listener(createListener<ViewCondition>(this, &ViewCondition::changed))
{
}

ViewCondition::~ViewCondition()
{
    for (uint32_t i = 0; i < watched.size(); ++i)
        watched[i].view->removeValueListener(listener.get());
}

void ViewCondition::watch(IView* view, Test test)
{
    Watched w;
    w.view = view;
    w.test = test;
    watched.add(w);
    view->addValueListener(listener.get());
}

void ViewCondition::addDependent(IView* view) { dependents.add(Reference<IView>(view)); }

void ViewCondition::changed(IEvent*) { evaluate(); }

void ViewCondition::evaluate()
{
    bool now = true;
    for (uint32_t i = 0; i < watched.size() && now; ++i) {
        IView* v = watched[i].view.get();
        const void* value = v->getValue();
        now = v->isEnabled() && (!value || watched[i].test(value));
    }
    // The state starts as true, so a condition that holds at first leaves its dependents alone.
    // Calls to enable() and disable() nest, so repeating one without a flip would unbalance their
    // count.
    if (now == state)
        return;
    state = now;
    for (uint32_t i = 0; i < dependents.size(); ++i) {
        IView* d = dependents[i].get();
        if (hides)
            now ? d->show() : d->hide();
        else
            now ? d->enable() : d->disable();
    }
    if (hides && relayout)
        relayout->relayout();
}
