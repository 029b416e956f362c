/*
 * Counts nested disable and hide calls and switches the windows only at the outermost one.
 */
#include "kwt/view/field_switches.h"

#include "foundation/type_ids.h"
#include "kwt/view/ifield_title.h"
#include "kwt/window/iwindow.h"

bool FieldSwitches::enable(IFieldTitle* title, IWindow* editor)
{
    title->enable();
    if (++disableCount != 0)
        return false;
    editor->setEnabled(true);
    return true;
}

bool FieldSwitches::disable(IFieldTitle* title, IWindow* editor)
{
    // The title is told every time, as it keeps its own count over all rows.
    title->disable();
    // Two disables go from 0 to -2; only the enable that returns to 0 switches the editor on.
    if (disableCount-- != 0)
        return false;
    editor->setEnabled(false);
    return true;
}

void FieldSwitches::setShown(IFieldTitle* title, IWindow* editor, bool shown)
{
    if (IWindow* t = static_cast<IWindow*>(title->cast(TYPE_ID_WINDOW)))
        t->setVisible(shown);
    editor->setVisible(shown);
}

void FieldSwitches::show(IFieldTitle* title, IWindow* editor)
{
    if (++showCount == 1)
        setShown(title, editor, true);
}

void FieldSwitches::hide(IFieldTitle* title, IWindow* editor)
{
    if (showCount-- == 1)
        setShown(title, editor, false);
}
