#pragma once
// A titled part of a form's field pane that the user opens and closes with
// its header. It opens by itself on a load when it holds values, and a
// section stored closed sends its values as absent: optional views lose
// their presence, and the values given with addValue are reset.
//
// The section keeps its views in a view set of its own and is itself one
// view of the form's set, so that its children are stored before a closed
// section resets what they hold, whatever each view does when it is
// disabled. Without a title there is no header: the section is open for
// good and its views are shown.
#include "foundation/base.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "gen/form/aview_group.h"

class EventListener;
class Header;
class IConvertor;
class IEvent;
class IFieldPane;
class IObjectViews;

class CollapsibleSection : public AViewGroup {
public:
    // expandedField: a bool of the record that keeps the open state (may be
    // null); the views' object is that of the form's current view set.
    CollapsibleSection(IBase* object, IFieldPane* fieldPane, const string& title, bool* expandedField);
    ~CollapsibleSection() override;

    // Lays the view out as a row of the field pane; hidden and disabled
    // while the section is closed.
    void addView(IView* view, const string& postfix) override;
    // A value that keeps the section open while it is set and is reset
    // (convertor's clear) when the section is stored closed.
    virtual void addValue(IConvertor* convertor, void* value);
    // Enables or disables the header.
    virtual void setEnabled(bool enabled);
    bool isExpanded() const { return expanded; }
    // Opens a closed section, closes an open one (a header click).
    void toggle();
    Header* header() { return heading.get(); }
    // Whether the record holds anything the section shows.
    bool hasValues();

    // IView: the section's rows are its views' own.
    void load() override;
    void store() override;
    void update() override;
    bool isModified() override;
    // Counted: the header and every view hide with the section (a deck's
    // page that goes) and show again with it, each view as the open state
    // leaves it.
    void show() override;
    void hide() override;
    bool isVisible() override { return showCount > 0; }
    bool isValid() override;
    void reportError(string& title, string& text) override;
    bool isValidating(EventListener* listener) override;
    void cancelValidation() override;

private:
    struct Value {
        Reference<IConvertor> convertor;
        void* value;
    };
    void clicked(IEvent*);
    void relayoutPane();

    Reference<IObjectViews> views;
    IFieldPane* fieldPane; // the form's, which holds the section's rows
    Reference<Header> heading;
    Reference<EventListener> clickListener;
    bool* expandedField;
    vector<IView*> optionalViews; // held by views
    vector<Value> values;
    vector<Reference<IView>> sectionViews;
    bool expanded;
    bool loadedExpanded; // the state the last load left
    int showCount;
    string errorTitle, errorText;
};
