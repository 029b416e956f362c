/*
 * Picks the editor class; the single-line field takes neither enterForDialog nor unicode.
 */
#include "kwt/widget/text_edit.h"

#include "kwt/widget/edit_field.h"
#include "kwt/widget/multi_line_edit.h"

ITextEdit* createTextEdit(bool multiLine, bool enterForDialog, bool unicode)
{
    if (multiLine)
        return new MultiLineEdit(enterForDialog, unicode);
    return new EditField();
}
