/*
 * Formats one bound value through its convertor into a status bar text, and does nothing when the
 * text, the convertor or the value is null.
 */
#include "gen/form/status_field_view.h"

#include "kwt/status_bar/status_text.h"

StatusFieldView::StatusFieldView(IStatusText* t, void* v, IConvertor* c, bool blank)
    : text(t), value(v), convertor(c), blankWhenUnset(blank)
{
}

StatusFieldView::~StatusFieldView() {}

void StatusFieldView::load()
{
    if (!text || !convertor || !value)
        return;
    if (blankWhenUnset && !convertor->hasValue(value))
        text->setText(string());
    else
        text->setText(convertor->format(value));
}
