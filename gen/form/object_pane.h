#pragma once
// The body of an object form: the views that a type's slots hand over, laid
// out as rows of field panes, in tab pages or grid columns as the mode and
// the layout slots ask, with one view set per object shown (the main object,
// sub-objects read by holders of their own, objects set with setObject).
//
// Every view finds a place: rows handed over before the first tab page or
// grid column go to a field pane above the pages, a tab page asked for in
// another mode opens a tab pane below the rows, and a grid column asked for
// without a grid is refused with one log line while its views stay in the
// rows. No view is ever dropped for want of a pane.
#include "api/form/sub_object_polls.h"
#include "foundation/base.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "gen/form/condition_group.h"
#include "gen/form/iobject_pane.h"
#include "gen/form/object_grid.h"
#include "gen/form/switch_group.h"
#include "gen/slots/notice_lines.h"
#include "kwt/persist/persistent.h"

class EventListener;
class IEvent;
class IFieldPane;
class IGridPane;
class IObjectViews;
class ISurroundedPane;
class ITabPane;
class ObjectHolder;

class ObjectPane : public IObjectPane, public INoticeLineHost, public IFormLayout, public IPersistent {
public:
    // mode: PANE_FORM, PANE_TABS, or the number of grid columns.
    ObjectPane(IObject* object, int mode, bool fieldStyle);
    ~ObjectPane() override;

    // TYPE_ID_OBJECT_PANE the pane, TYPE_ID_PERSISTENT its state (the
    // selected tab and its views' own), 3 the toolbar; anything else the
    // top window's answer.
    void* cast(unsigned int id) override;

    IWindow* window();
    // Null until the first tab opens.
    ITabPane* tabs() { return tabPane.get(); }
    // The number of views laid out.
    uint32_t viewCount() const { return laidOut; }
    uint32_t viewSetCount() const { return viewSets.size(); }
    IObjectViews* viewSet(uint32_t i) { return viewSets[i].get(); }
    uint32_t holderCount() const { return polls.count(); }
    ObjectHolder* holder(uint32_t i) { return polls.holder(i); }
    // The top window went: views, holders and listeners are let go.
    void ended();

    void addView(const char* name, IView* view, const string& postfix) override;
    // The view's IPersistent; the view set that holds the view keeps it.
    void addPersistent(void* persistent) override;
    void addViewTo(IView* view, ViewSink* sink, const string& postfix) override;
    void setDelegate(IViewContainer* container) override { delegate = container; }
    int addTab(const string& title, IBase* page) override;
    void registerView(const char* name, IView* view) override;
    void addWide(IWindow* window) override;
    void setMargins(const Insets& margins) override;
    void setToolbar(IBase* toolbar) override;
    IView* findView(IObject* object, const char* name) override;
    IObject* setObject(IObject* object) override;
    IObject* addSubObject(IObject* sub, const uint32_t* path, uint32_t getCommand, uint32_t pollMs) override;
    bool isModified() override;
    void reloadViews() override;
    void updateViews() override;
    bool commit(bool showErrors) override;
    bool waitForChecks(EventListener* listener) override;
    void cancelChecks() override;
    int addSection(const string& title, uint32_t order) override;
    void useTab(const string& title) override;
    void selectTab(int index) override;
    void addGridColumn() override;
    ObjectGrid* addObjectGrid(const string& title, uint32_t columns) override;
    void tab(const string& caption) override;
    void separator() override;
    INoticeLineHost* noticeLines() override { return this; }
    ConditionGroup* addConditionGroup(bool showHide) override;
    CollapsibleSection* addCollapsible(const string& title, bool* expanded) override;
    SwitchGroup* addGroup(IValue* selector, const uint32_t* stored) override;
    SwitchGroup* addSwitch(void* record, const member& field) override;
    SwitchGroup* addTabGroup(const string& title, IValue* selector, const uint32_t* stored) override;
    SwitchGroup* addTabSwitch(const string& title, void* record, const member& field) override;
    uint32_t switchGroupCount() const { return switchGroups.size(); }
    IConditionController* conditionController(bool hidedynamicly) override { return addConditionGroup(hidedynamicly); }
    uint32_t conditionGroupCount() const { return conditionGroups.size(); }

    // INoticeLineHost: the object's notices, one red line each below the
    // form.
    INoticeLine* makeLine() override;
    // Also the condition groups' layout after they showed or hid views.
    void relayout() override;

    // IPersistent: the tab pane's state, then each persistent view's, in
    // one settings message.
    void restoreState(IMessage* message) override;
    void saveState(IMessage* message, unsigned int level) override;

private:
    // The field pane rows go to now: the current one, else the rows above
    // the pages (made when first needed).
    IFieldPane* rows();
    IFieldPane* newPage(const string& title, uint32_t order);
    // The tab pane, made below the rows when the mode had none.
    ITabPane* ensureTabs(const string& title);
    void onTopDestroyed(IEvent* event);
    // A group over the current rows, or over a new tab page of the title.
    SwitchGroup* makeSwitch(ISwitchSelector* selector, const string* pageTitle);
    class SwitchPlace;

    bool fieldStyle;
    Reference<ISurroundedPane> body;
    Reference<IWindow> column; // the rows, then the pages or grid
    Reference<IFieldPane> lead;
    Reference<ITabPane> tabPane;
    Reference<IGridPane> gridPane;
    IFieldPane* current;
    vector<Reference<IFieldPane>> pages;
    vector<string> pageTitles;
    vector<uint32_t> pageOrders;
    vector<Reference<IFieldPane>> columns;
    vector<Reference<IWindow>> rowWindows; // separators, headers, wide rows
    Reference<IWindow> noticeStack;        // made with the first notice line
    Reference<IBase> toolbar;
    Reference<IObject> object;
    Reference<IObject> currentObject;
    Reference<IObjectViews> currentViews;
    vector<Reference<IObjectViews>> viewSets;
    SubObjectPolls polls;
    vector<Reference<ConditionGroup>> conditionGroups;
    vector<Reference<SwitchGroup>> switchGroups;
    vector<Reference<ObjectGrid>> grids;
    vector<SwitchPlace*> switchPlaces; // owned
    vector<IPersistent*> persistents;  // views of the view sets
    Reference<IViewContainer> delegate;
    vector<Reference<IBase>> addedPages;
    Reference<EventListener> destroyListener;
    uint32_t laidOut;
};

// A new pane (one reference) of the object in the mode.
IObjectPane* createObjectPane(IObject* object, int mode, bool fieldStyle);
