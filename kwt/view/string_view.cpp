/*
 * Keeps a text copy of the box for getValue, refreshed before the listeners are told. Loading
 * tells them itself, because the base class detaches its change listener while it sets the text.
 */
#include "kwt/view/string_view.h"

StringView::StringView(const string& title, void* value, IConvertor* convertor, unsigned int width)
    : TextEditView(title, value, convertor, width, 1)
{
}

void StringView::load()
{
    TextEditView::load();
    syncValue();
    valueListeners.tell();
}

void StringView::syncValue() { liveText = editor->getText(); }

void StringView::valueChanged()
{
    syncValue();
    valueListeners.tell();
}

IView* stringView(const string& title, void* value, IConvertor* convertor, unsigned int width)
{
    return new StringView(title, value, convertor, width);
}
