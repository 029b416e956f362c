/*
 * Keeps one view set per column for a single object and passes the form's load, store and check
 * calls to the sets in column order. addView fills the set that nextColumn has selected, and the
 * host places the view under the same index. reportError only hands back what a failed isValid
 * left, so isValid runs first.
 */
#include "gen/form/object_grid.h"

#include "kwt/view/object_views.h"

ObjectGrid::ObjectGrid(IBase* object, IGridHost* gridHost, uint32_t count) : current(0), host(gridHost), showCount(1)
{
    // With no column, the modulo in nextColumn would divide by zero.
    if (count == 0)
        count = 1;
    for (uint32_t i = 0; i < count; ++i)
        columns.add(Reference<IObjectViews>(createObjectViews(object, nullptr)));
}

ObjectGrid::~ObjectGrid() {}

void ObjectGrid::nextColumn() { current = (current + 1) % columns.size(); }

void ObjectGrid::addView(IView* view, const string& postfix)
{
    if (!view)
        return;
    columns[current]->add(nullptr, view);
    if (host)
        host->placeCell(current, view, postfix);
}

IWindow* ObjectGrid::createTitle() { return host ? host->window() : nullptr; }

void ObjectGrid::load()
{
    for (Reference<IObjectViews>& c : columns)
        c->update();
}

void ObjectGrid::store()
{
    for (Reference<IObjectViews>& c : columns)
        c->store();
}

bool ObjectGrid::isModified()
{
    for (Reference<IObjectViews>& c : columns)
        if (c->isModified())
            return true;
    return false;
}

void ObjectGrid::show()
{
    // Hides nest: from 1, two hides give 0 and -1, and two shows are needed before the host shows
    // the grid again.
    if (++showCount == 1 && host)
        host->showGrid(true);
}

void ObjectGrid::hide()
{
    if (--showCount == 0 && host)
        host->showGrid(false);
}

bool ObjectGrid::isValid()
{
    for (Reference<IObjectViews>& c : columns)
        if (!c->validate(errorTitle, errorText))
            return false;
    return true;
}

void ObjectGrid::reportError(string& title, string& text)
{
    title = errorTitle;
    text = errorText;
}

bool ObjectGrid::isValidating(EventListener* listener)
{
    for (Reference<IObjectViews>& c : columns)
        if (c->isValidating(listener))
            return true;
    return false;
}

void ObjectGrid::cancelValidation()
{
    // isValidating stops at the first busy column, but later ones can be busy too.
    for (Reference<IObjectViews>& c : columns)
        c->cancelValidation();
}
