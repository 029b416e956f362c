/*
 * Shows an optional value as read-only text, with load taking both text and colour from the
 * presence byte.
 */
#include "kwt/view/opt_view.h"

#include <windows.h>

IWindow* OptView::createEditor(IWindow* title)
{
    IWindow* editor = ConvertorView::createEditor(title);
    if (editor)
        shown = editor;
    return editor;
}

void OptView::load()
{
    if (!shown)
        return;
    // The value is not formatted here, so its bytes need not mean anything while absent.
    if (*present == 0) {
        shown->setText(string());
        return;
    }
    // 1 is a set value; any other byte means the default.
    shown->setForeground(*present == 1 ? Color(0u) : Color(SysColor(COLOR_BTNSHADOW)));
    shown->setText(convertor->format(value));
}

IView* optView(const string& title, unsigned char* present, void* value, IConvertor* convertor)
{
    return new OptView(title, present, value, convertor);
}
