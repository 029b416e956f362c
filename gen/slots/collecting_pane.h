#pragma once
// A form's pane seen through a slot that shows other slots inside its own
// view: everything goes to the form's pane, and the views added are also
// kept in the slot's list, so that the slot can pass showing and hiding on
// to them.
#include "foundation/base.h"
#include "foundation/vector.h"
#include "gen/form/iobject_pane.h"
#include "gen/form/object_grid.h"
#include "kwt/view/iview.h"

class CollectingPane : public IObjectPane {
public:
    CollectingPane(IObjectPane* to, vector<Reference<IView>>* into) : to(to), into(into) {}
    void* cast(unsigned int id) override
    {
        return id == TYPE_ID_OBJECT_PANE ? static_cast<IObjectPane*>(this) : to->cast(id);
    }
    void addView(const char* name, IView* view, const string& postfix) override
    {
        if (view)
            into->add(Reference<IView>(view));
        to->addView(name, view, postfix);
    }
    void addPersistent(void* persistent) override { to->addPersistent(persistent); }
    void registerView(const char* name, IView* view) override { to->registerView(name, view); }
    void addWide(IWindow* window) override { to->addWide(window); }
    IObject* setObject(IObject* object) override { return to->setObject(object); }
    IObject* addSubObject(IObject* sub, const uint32_t* path, uint32_t command, uint32_t pollMs) override
    {
        return to->addSubObject(sub, path, command, pollMs);
    }
    int addSection(const string& title, uint32_t order) override { return to->addSection(title, order); }
    void useTab(const string& title) override { to->useTab(title); }
    void tab(const string& caption) override { to->tab(caption); }
    void separator() override { to->separator(); }
    ObjectGrid* addObjectGrid(const string& title, uint32_t columns) override
    {
        ObjectGrid* grid = to->addObjectGrid(title, columns);
        if (grid)
            into->add(Reference<IView>(grid));
        return grid;
    }
    IConditionController* conditionController(bool hidedynamicly) override
    {
        return to->conditionController(hidedynamicly);
    }
    INoticeLineHost* noticeLines() override { return to->noticeLines(); }

private:
    IObjectPane* to;
    vector<Reference<IView>>* into;
};
