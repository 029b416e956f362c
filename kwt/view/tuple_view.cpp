/*
 * Joins two views into one field: a pane holds the first editor, the separator label and the
 * second editor. Loading, storing and switching go to both parts in that order, and neither part
 * may be null. Only the pane and the title made here are governed by showCount; the parts receive
 * every show and hide and keep their own state.
 */
#include "kwt/view/tuple_view.h"

#include "kwt/panes/balanced_pane.h"
#include "kwt/panes/flow_pane.h"
#include "kwt/view/field_title.h"
#include "kwt/widget/label.h"

IWindow* TupleView::createTitle()
{
    // titleWindow stays null here, so showing and hiding this title is left to the first part.
    if (title.empty())
        return first->createTitle();
    titleWindow = createFieldTitle(title + ":");
    return titleWindow.get();
}

IWindow* TupleView::createEditor(IWindow* titleWindow_)
{
    // Layout 0 gives the balanced pane, -1 the left-aligned flow pane and 1 the flow pane without
    // left alignment.
    pane = layout == 0 ? createBalancedPane(2) : static_cast<IWindow*>(createFlowPane(2, layout == -1, false));
    IWindow* a = first->createEditor(titleWindow_);
    // TITLE_IS_FIELD is a marker, not a window to place, so nothing is added for such a part.
    if (a && a != TITLE_IS_FIELD)
        pane->add(a);
    pane->add(createLabel(separator, true));
    IWindow* b = second->createEditor(titleWindow_);
    if (b && b != TITLE_IS_FIELD)
        pane->add(b);
    return pane.get();
}

void TupleView::load()
{
    first->load();
    second->load();
}

void TupleView::store()
{
    first->store();
    second->store();
}

void TupleView::enable()
{
    first->enable();
    second->enable();
}

void TupleView::disable()
{
    first->disable();
    second->disable();
}

void TupleView::show()
{
    if (++showCount == 1) {
        if (titleWindow)
            titleWindow->setVisible(true);
        if (pane)
            pane->setVisible(true);
    }
    first->show();
    second->show();
}

void TupleView::hide()
{
    if (showCount-- == 1) {
        if (titleWindow)
            titleWindow->setVisible(false);
        if (pane)
            pane->setVisible(false);
    }
    first->hide();
    second->hide();
}

void TupleView::reportError(string& title_, string& text)
{
    // When both parts are invalid, only the first is reported; the second gets its turn once the
    // first is valid.
    if (!first->isValid())
        first->reportError(title_, text);
    else
        second->reportError(title_, text);
}

bool TupleView::isValidating(EventListener* listener)
{
    // Both are asked, so that each tells the listener when it ends.
    bool a = first->isValidating(listener);
    bool b = second->isValidating(listener);
    return a || b;
}

void TupleView::cancelValidation()
{
    first->cancelValidation();
    second->cancelValidation();
}

IView* tupleView(const string& title, IView* first, IView* second, const string& separator)
{
    return new TupleView(title, first, second, separator, 0);
}

IView* tupleView(const string& title, IView* first, IView* second, const string& separator, bool leftAligned)
{
    return new TupleView(title, first, second, separator, leftAligned ? -1 : 1);
}
