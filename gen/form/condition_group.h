#pragma once
// A group of a form's views that are enabled (or shown) only while its
// conditions hold. Each condition is a source view whose live value a
// predicate accepts; a group may have "or" groups after it, whose
// conditions suffice as well. The pane makes one group per dynamic
// condition of the form and keeps it as long as its views.
#include "foundation/base.h"
#include "foundation/vector.h"
#include "gen/slots/slot_ui.h"

class EventListener;
class IEvent;
class IView;
class Predicate;

// What a group lays out again after it showed or hid views.
class IFormLayout {
public:
    virtual ~IFormLayout() {}
    virtual void relayout() = 0;
};

class ConditionGroup : public IBase, public IConditionController {
public:
    // showHide: show and hide the views, else enable and disable them;
    // layout may be null.
    ConditionGroup(IFormLayout* layout, bool showHide);
    ~ConditionGroup() override;

    // The source's changes evaluate the group again; evaluates it now.
    // The predicate is the descriptor's and outlives the group.
    void addCondition(IView* source, Predicate* test);
    // The "or" group after this one, made on the first call.
    ConditionGroup* orGroup();
    // A view the group controls: disabled or hidden at once while the
    // group does not hold.
    void addView(IView* view);
    // Whether the views are enabled (shown) now.
    bool state() const { return holding; }
    // Lets go of the sources' listeners and the views (the form ended).
    void letGo();

    // IConditionController, as the descriptor's editor builder drives it.
    void govern(IView* view) override { addView(view); }
    void watch(IView* view, Predicate* test) override;
    IConditionController* next(bool) override { return orGroup(); }

private:
    struct Condition {
        Reference<IView> source;
        Predicate* test;
    };
    bool allHold();
    void changed(IEvent*);
    void updateConditionState();

    Reference<EventListener> changeListener;
    vector<Condition> conditions;
    ConditionGroup* parent; // the group this "or" group belongs to
    Reference<ConditionGroup> alternative;
    IFormLayout* layout;
    vector<Reference<IView>> dependents;
    bool holding;
    bool showHide;
};
