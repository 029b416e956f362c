#pragma once
// Stand-in of the object layer's slot conditions: a condition over watched
// views that enables or shows its dependent views while it holds. The
// object layer replaces this file behind the same name.
#include "foundation/base.h"
#include "foundation/vector.h"

class EventListener;
class IEvent;
class IView;
class IWindow;

class ViewCondition : public IBase {
public:
    // Accepts the live value of a watched view.
    typedef bool (*Test)(const void* value);

    // hides: show/hide instead of enable/disable; relayout is the form to
    // lay out again after showing or hiding (may be null).
    ViewCondition(bool hides, IWindow* relayout);
    ~ViewCondition() override;

    // Watches the view's live value; every change evaluates again.
    void watch(IView* view, Test test);
    void addDependent(IView* view);
    // Holds when every watched view is enabled and its live value, where it
    // has one, passes its test; a flip changes every dependent view.
    void evaluate();
    bool holds() const { return state; }

private:
    void changed(IEvent*);

    struct Watched {
        Reference<IView> view;
        Test test;
    };
    bool hides;
    IWindow* relayout;
    bool state;
    vector<Watched> watched;
    vector<Reference<IView>> dependents;
    Reference<EventListener> listener;
};
