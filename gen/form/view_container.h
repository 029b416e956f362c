#pragma once
// Where a layout puts the views its children make: a form's pane, or a
// part of it (a collapsible section, a group) that a pane hands its views
// to while it is the pane's delegate.
#include "foundation/base.h"
#include "foundation/string.h"

class IObject;
class IView;

// The caller's collector of the views it makes.
class ViewSink {
public:
    virtual ~ViewSink() {}
    virtual void viewAdded(IView* view) = 0;
};

class IViewContainer : public virtual IBase {
public:
    // Lays the view out with the postfix as a label after it.
    virtual void addView(IView* view, const string& postfix) = 0;
    // addView, keeping the view under the name (not copied) where the
    // container keeps names; the others lay it out without.
    virtual void addNamedView(const char* name, IView* view, const string& postfix)
    {
        (void)name;
        addView(view, postfix);
    }
    // addView, then the sink is told the view.
    virtual void addViewTo(IView* view, ViewSink* sink, const string& postfix)
    {
        addView(view, postfix);
        if (sink && view)
            sink->viewAdded(view);
    }
    // Views added from now on belong to the object; answers the previous
    // one. A container that keeps one object's views answers null and
    // changes nothing.
    virtual IObject* setObject(IObject* object)
    {
        (void)object;
        return nullptr;
    }
};
