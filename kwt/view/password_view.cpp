/*
 * Builds a text editor that masks its input, by overriding the step that creates the text field;
 * loading and storing stay with the base class.
 */
#include "kwt/view/password_view.h"

#include "views/text_convertors.h"

PasswordView::PasswordView(const string& title, void* value, IConvertor* convertor)
    : TextEditView(title, value, convertor, 0, 1)
{
}

ITextEdit* PasswordView::createTextField(bool multiLine)
{
    ITextEdit* field = TextEditView::createTextField(multiLine);
    field->setPasswordChar('*');
    return field;
}

IView* passwordView(const string& title, void* value)
{
    return new PasswordView(title, value, textConvertor(0, 0xFFFFFFFFu, false));
}
