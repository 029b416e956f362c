#pragma once
// The form an object's views are laid out in: descriptor types and their
// slots hand each view over with its slot's name, layout slots open tab
// pages, sections and grid columns, and the windows that embed the pane
// drive the form as one (modified, commit, reload, checks). A pane keeps
// one view set per object it shows: the main object's first, then each
// object set with setObject or added as a sub-object.
//
// Only addView and addPersistent must be given; the other operations have
// the behaviour of a pane that lays views out and keeps nothing (the
// recording panes of tests), so a form-wide answer there is "nothing
// modified, valid, no checks".
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/string.h"
#include "foundation/type_ids.h"
#include "gen/form/view_container.h"

class CollapsibleSection;
class ConditionGroup;
class EventListener;
class IConditionController;
class INoticeLineHost;
class IObject;
class IView;
class IValue;
class IWindow;
class ObjectGrid;
class SwitchGroup;
struct Insets;
struct member;

// The layout a pane is made with.
enum ObjectPaneMode : int {
    PANE_FORM = 0, // one field pane of rows
    PANE_TABS = 1, // tab pages, opened with addSection
    // 2 or more: a grid of that many columns, opened with addGridColumn
};

class IObjectPane : public virtual IBase {
public:
    enum { TYPE_ID = TYPE_ID_OBJECT_PANE };

    // Adds the view to the current object's view set under the name (null:
    // none; the name must outlive the pane) and lays it out as a row of the
    // current field pane, with the postfix as a label after it.
    virtual void addView(const char* name, IView* view, const string& postfix) = 0;
    // A view that keeps settings of its own (class id 108) is handed over too.
    virtual void addPersistent(void* persistent) = 0;
    // addView without a name, then the sink is told the view.
    virtual void addViewTo(IView* view, ViewSink* sink, const string& postfix)
    {
        addView(nullptr, view, postfix);
        if (sink && view)
            sink->viewAdded(view);
    }
    // While a delegate is set, addView, addViewTo and setObject go to it
    // (a layout that realizes its children into a part of the form); null
    // ends the delegation.
    virtual void setDelegate(IViewContainer* delegate) { (void)delegate; }
    // A caller-made page of a tab form (the page's window answers class id
    // 1); answers its position.
    virtual int addTab(const string& title, IBase* page)
    {
        (void)title;
        (void)page;
        return 0;
    }
    // Adds the view to the current view set only: nothing is laid out.
    virtual void registerView(const char* name, IView* view)
    {
        (void)name;
        (void)view;
    }
    // A window across the current field pane.
    virtual void addWide(IWindow* window) { (void)window; }
    virtual void setMargins(const Insets& margins) { (void)margins; }
    virtual void setToolbar(IBase* toolbar) { (void)toolbar; }
    // The first view under the name, in the object's view set (any view set
    // for a null object); null when none.
    virtual IView* findView(IObject* object, const char* name)
    {
        (void)object;
        (void)name;
        return nullptr;
    }
    // Views added from now on belong to the object; answers the object they
    // belonged to before.
    virtual IObject* setObject(IObject* object)
    {
        (void)object;
        return nullptr;
    }
    // Shows a second object, read by a holder of its own at the path with
    // the get command and keyed by the main object's id once it has one,
    // again every pollMs while the form is open (0: once); views added from
    // now on belong to it. Answers the previous object.
    virtual IObject* addSubObject(IObject* sub, const uint32_t* path, uint32_t getCommand, uint32_t pollMs = 1000)
    {
        (void)path;
        (void)getCommand;
        (void)pollMs;
        return setObject(sub);
    }

    // Form-wide operations over every view set.
    virtual bool isModified() { return false; }
    virtual void reloadViews() {}
    virtual void updateViews() {}
    // Validates every view set and, when all are valid, stores them; the
    // first invalid view's message is shown when showErrors.
    virtual bool commit(bool showErrors)
    {
        (void)showErrors;
        return true;
    }
    // True when checks of the last validation still run; the listener is
    // then told once they have ended.
    virtual bool waitForChecks(EventListener* listener)
    {
        (void)listener;
        return false;
    }
    virtual void cancelChecks() {}

    // A tab page (tab mode), or a header row in the other modes, where the
    // next views go; answers the page's position (0 for a header).
    virtual int addSection(const string& title, uint32_t order)
    {
        (void)title;
        (void)order;
        return 0;
    }
    // Further views go to the page with the title.
    virtual void useTab(const string& title) { (void)title; }
    virtual void selectTab(int index) { (void)index; }
    // Opens the next column of a grid pane; further views go there.
    virtual void addGridColumn() {}
    // A grid of the columns (framed and titled unless the title is empty)
    // as one view of the current view set, laid out like any view; the
    // views added to it go to its current column. Null in a pane that lays
    // nothing out.
    virtual ObjectGrid* addObjectGrid(const string& title, uint32_t columns)
    {
        (void)title;
        (void)columns;
        return nullptr;
    }

    // A section of the current field pane that the user opens and closes
    // (the title's header; none for an empty title), whose state the bool
    // of the record keeps when given; its views are added through it. Null
    // in a pane that lays nothing out.
    virtual CollapsibleSection* addCollapsible(const string& title, bool* expanded)
    {
        (void)title;
        (void)expanded;
        return nullptr;
    }

    // A switch group over the current field pane, added to the current view
    // set: chosen by the live value of the selector (the stored u32 while
    // the selector has no live value), or by the u32 of the record at the
    // member. The tab forms put the group on a page of its own with the
    // title, which it hides while no alternative is chosen. Null in a pane
    // that lays nothing out, or for a member that is no u32.
    virtual SwitchGroup* addGroup(IValue* selector, const uint32_t* stored)
    {
        (void)selector;
        (void)stored;
        return nullptr;
    }
    virtual SwitchGroup* addSwitch(void* record, const member& field)
    {
        (void)record;
        (void)field;
        return nullptr;
    }
    virtual SwitchGroup* addTabGroup(const string& title, IValue* selector, const uint32_t* stored)
    {
        (void)title;
        (void)selector;
        (void)stored;
        return nullptr;
    }
    virtual SwitchGroup* addTabSwitch(const string& title, void* record, const member& field)
    {
        (void)title;
        (void)record;
        (void)field;
        return nullptr;
    }

    // The skin's tab page that starts with the next view (opened, or
    // reopened when it exists) and its separators.
    virtual void tab(const string& caption) { (void)caption; }
    virtual void separator() {}
    // A group of views enabled (showHide: shown) only while its conditions
    // hold; the pane keeps it as long as its views. Null in a pane that
    // keeps no groups.
    virtual ConditionGroup* addConditionGroup(bool showHide)
    {
        (void)showHide;
        return nullptr;
    }
    // The controller of one dynamic condition of the form (a condition
    // group in the panes that keep them); null when the pane makes none.
    virtual IConditionController* conditionController(bool hidedynamicly)
    {
        (void)hidedynamicly;
        return nullptr;
    }
    // Where the object window shows the object's notices; null in a pane
    // without an object window (a command window, a wizard).
    virtual INoticeLineHost* noticeLines() { return nullptr; }
};
