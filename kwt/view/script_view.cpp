/*
 * Stacks a title label above a text area, building both in createTitle because the pane is title
 * and editor in one. The inner view does the loading and storing.
 */
#include "kwt/view/script_view.h"

#include "kwt/panes/surrounded_pane.h"
#include "kwt/view/convertor_view.h"
#include "kwt/view/text_edit_view.h"
#include "kwt/widget/label.h"
#include "views/text_convertors.h"

IWindow* ScriptView::createTitle()
{
    ISurroundedPane* pane = createSurroundedPane(6, 0);
    Label* label = createLabel(title + ":", true);
    pane->setTop(label);
    // The label is the field's title: it shows the field's state.
    IWindow* editor = inner->createEditor(label);
    // TITLE_IS_FIELD is a marker to compare with, not a window that can be placed.
    if (editor && editor != TITLE_IS_FIELD)
        pane->setCenter(editor);
    return pane;
}

IView* scriptView(const string& title, void* value, bool readOnly)
{
    IConvertor* text = textConvertor(0, 0xFFFFFFFFu, false);
    IView* inner = readOnly ? convertorView(title, value, text, 20, 10, false) : textView(title, value, text, 20, 10);
    return new ScriptView(title, inner);
}
