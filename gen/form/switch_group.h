#pragma once
// A part of a form that shows one of several alternative sets of views,
// chosen by a u32 selector: the live value of another view, or a value of
// the object record. Changing the selector swaps the shown set at once, and
// only the shown set is validated, stored and counted as modified; a value
// that no alternative takes shows none (in a tab group: hides the page).
//
// The group is one view of the form's view set (loaded, stored and checked
// through it) and, while a layout realizes its pages, the pane's delegate
// (IViewContainer) that receives their views. It is window-free: the pane
// lays its rows out and shows its page through ISwitchHost.
//
// Invariants: every view added belongs to exactly one view set (an
// alternative's, or the fixed set of views added before any alternative,
// which is always shown and stored, so no value is lost); only the current
// alternative's views are shown.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/member.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "gen/form/aview_group.h"

class EventListener;
class IEvent;
class IObjectViews;
class IValue;

// Where the group's rows live: the field pane it was made over and, for a
// tab group, the page it fills.
class ISwitchHost {
public:
    virtual ~ISwitchHost() {}
    // Lays the view out as a row of the group's field pane.
    virtual void placeRow(IView* view, const string& postfix) = 0;
    // The pane after views were shown or hidden.
    virtual void relayout() = 0;
    // Shows or hides the group's tab page (tab groups only).
    virtual void showPage(bool shown) = 0;
};

// Gives the selector value and tells of its changes.
class ISwitchSelector : public virtual IBase {
public:
    // False when there is no value to choose by.
    virtual bool value(uint32_t& out) = 0;
    virtual void listen(EventListener* listener) = 0;
    virtual void stopListening(EventListener* listener) = 0;
};

// The live value of a view (a u32); while the view has no live value (a
// text-edited number), the stored value when one is given.
ISwitchSelector* valueSelector(IValue* live, const uint32_t* stored);
// A u32 of the object record: what was stored last. Reported changes come
// as loads of the form.
ISwitchSelector* fieldSelector(const uint32_t* stored);

// What an alternative takes.
class ISwitchCase : public virtual IBase {
public:
    virtual bool matches(uint32_t value) = 0;
};

class SwitchGroup : public AViewGroup {
public:
    // object: the form's object the views show; tabPage: the group fills a
    // tab page of its own, hidden while no alternative is chosen.
    SwitchGroup(IBase* object, ISwitchSelector* selector, ISwitchHost* host, bool tabPage);
    ~SwitchGroup() override;

    // An alternative taken by any of the values; views added next belong
    // to it. The first alternative is current until the first choice.
    void addValueCase(const vector<uint32_t>& values);
    // An alternative taken when test(value, cookie) says so; the cookie
    // must outlive the group.
    void addTestCase(bool (*test)(uint32_t value, void* cookie), void* cookie);
    void addCase(ISwitchCase* matcher);

    // IViewContainer: the view joins the last alternative (hidden unless
    // it is current) and is laid out as a row of the group's field pane.
    void addView(IView* view, const string& postfix) override { addNamedView(nullptr, view, postfix); }
    void addNamedView(const char* name, IView* view, const string& postfix) override;
    // The first view under the name, of any alternative; null when none.
    IView* find(const char* name);

    // Chooses the alternative the selector value takes now.
    void reselect();
    // The host went (the form ended): nothing is laid out any more, and
    // the selector is no longer heard.
    void letGo();

    IBase* object() const { return shown.get(); }
    uint32_t alternativeCount() const { return alternatives.size(); }
    // The index of the current alternative; -1 when none.
    int currentIndex() const;

    // IView: the rows are the views' own.
    void load() override;
    void store() override;
    void update() override;
    bool isModified() override;
    bool isVisible() override { return true; }
    bool isValid() override;
    void reportError(string& title, string& text) override;
    bool isValidating(EventListener* listener) override;
    void cancelValidation() override;

private:
    struct Alternative {
        Reference<IObjectViews> views;
        Reference<ISwitchCase> matcher;
        vector<Reference<IView>> members;
    };
    void showViews(Alternative* alternative, bool shown);
    void selectorChanged(IEvent*);

    Reference<IBase> shown; // the form's object
    Reference<ISwitchSelector> selector;
    Reference<EventListener> changeListener;
    ISwitchHost* host;                 // null once let go
    vector<Alternative*> alternatives; // owned
    Alternative* current;
    Reference<IObjectViews> fixedViews; // views added before any alternative
    string errorTitle, errorText;
    bool tabPage;
    bool pageShown;
};
