#pragma once
// A window that shows an object pane with buttons beside it (the object
// form, and the action, query and command windows built on the same base):
// slots and types add their views to it exactly as to a pane, and may also
// give it a header view, status bar fields and rows below the form. A slot
// that needs the window asks the pane it was given for TYPE_ID_OBJECT_WINDOW.
#include <stdint.h>

#include "gen/form/iobject_pane.h"

class IConvertor;

class IObjectWindow : public IObjectPane {
public:
    enum { TYPE_ID = TYPE_ID_OBJECT_WINDOW };

    // The view goes to the window's header and the window's title becomes
    // the title for good (renames of the object no longer change it); the
    // view is registered in the pane under the name.
    virtual void setHeaderView(const char* name, IView* view, const string& title) = 0;
    // A status bar field showing the text, as addStatusField does.
    virtual void addStatusText(string* text) = 0;
    // A new status bar field that shows the value through the convertor
    // each time the form loads (empty while the convertor says the value is
    // unset, with blankWhenUnset); a weight other than 0 is its share of
    // the bar's width.
    virtual void addStatusField(void* value, IConvertor* convertor, bool blankWhenUnset, uint32_t weight) = 0;
    // A window below the form, beside the status bar.
    virtual void addBottom(IWindow* window) = 0;
    // Renames a button of the button column; an empty text hides it.
    virtual void setButtonText(uint32_t id, const string& text) = 0;
};

// Hands every pane operation to the window's pane; the window that derives
// sets the pane it makes.
class ObjectWindowBase : public IObjectWindow {
public:
    void addView(const char* name, IView* view, const string& postfix) override { pane->addView(name, view, postfix); }
    void addPersistent(void* persistent) override { pane->addPersistent(persistent); }
    void addViewTo(IView* view, ViewSink* sink, const string& postfix) override
    {
        pane->addViewTo(view, sink, postfix);
    }
    void setDelegate(IViewContainer* delegate) override { pane->setDelegate(delegate); }
    int addTab(const string& title, IBase* page) override { return pane->addTab(title, page); }
    void registerView(const char* name, IView* view) override { pane->registerView(name, view); }
    void addWide(IWindow* window) override { pane->addWide(window); }
    void setMargins(const Insets& margins) override { pane->setMargins(margins); }
    void setToolbar(IBase* toolbar) override { pane->setToolbar(toolbar); }
    IView* findView(IObject* object, const char* name) override { return pane->findView(object, name); }
    IObject* setObject(IObject* object) override { return pane->setObject(object); }
    IObject* addSubObject(IObject* sub, const uint32_t* path, uint32_t getCommand, uint32_t pollMs = 1000) override
    {
        return pane->addSubObject(sub, path, getCommand, pollMs);
    }
    bool isModified() override { return pane->isModified(); }
    void reloadViews() override { pane->reloadViews(); }
    void updateViews() override { pane->updateViews(); }
    bool commit(bool showErrors) override { return pane->commit(showErrors); }
    bool waitForChecks(EventListener* listener) override { return pane->waitForChecks(listener); }
    void cancelChecks() override { pane->cancelChecks(); }
    int addSection(const string& title, uint32_t order) override { return pane->addSection(title, order); }
    void useTab(const string& title) override { pane->useTab(title); }
    void selectTab(int index) override { pane->selectTab(index); }
    void addGridColumn() override { pane->addGridColumn(); }
    ObjectGrid* addObjectGrid(const string& title, uint32_t columns) override
    {
        return pane->addObjectGrid(title, columns);
    }
    void tab(const string& caption) override { pane->tab(caption); }
    void separator() override { pane->separator(); }
    CollapsibleSection* addCollapsible(const string& title, bool* expanded) override
    {
        return pane->addCollapsible(title, expanded);
    }
    // The switch groups too: a deck in a form window swaps its pages as
    // the selector changes, as in a bare pane.
    SwitchGroup* addGroup(IValue* selector, const uint32_t* stored) override
    {
        return pane->addGroup(selector, stored);
    }
    SwitchGroup* addSwitch(void* record, const member& field) override { return pane->addSwitch(record, field); }
    SwitchGroup* addTabGroup(const string& title, IValue* selector, const uint32_t* stored) override
    {
        return pane->addTabGroup(title, selector, stored);
    }
    SwitchGroup* addTabSwitch(const string& title, void* record, const member& field) override
    {
        return pane->addTabSwitch(title, record, field);
    }
    ConditionGroup* addConditionGroup(bool showHide) override { return pane->addConditionGroup(showHide); }
    IConditionController* conditionController(bool hidedynamicly) override
    {
        return pane->conditionController(hidedynamicly);
    }
    INoticeLineHost* noticeLines() override { return pane->noticeLines(); }

protected:
    Reference<IObjectPane> pane;
};
