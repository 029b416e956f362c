/*
 * Makes the title first because createEditor takes it, then lets the editor's answer choose how
 * the view is laid out.
 */
#include "gen/form/add_view_to_pane.h"

#include "kwt/panes/field_pane.h"
#include "kwt/view/iview.h"
#include "kwt/widget/label.h"

void addViewToPane(IWindow* window, IView* view, const string& note)
{
    IFieldPane* pane = static_cast<IFieldPane*>(window->cast(IFieldPane::TYPE_ID));
    IWindow* title = view->createTitle();
    IWindow* editor = view->createEditor(title);
    if (editor == TITLE_IS_FIELD) {
        IWindow* parent = window->getParent();
        // This case comes before the test for a field pane, so a title can reach the parent of
        // another kind of window; without a parent it falls back to a full row.
        if (parent && !parent->cast(TYPE_ID_GRID_PANE))
            parent->add(title);
        else if (pane && title)
            pane->insertFullRowAfter(title, nullptr);
        return;
    }
    if (!pane)
        return;
    if (editor) {
        IWindow* extra = note.empty() ? nullptr : createLabel(note, true);
        pane->insertRowAfter(title, editor, extra, nullptr);
    } else if (title) {
        pane->insertFullRowAfter(title, nullptr);
    }
}
