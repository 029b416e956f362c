#pragma once
// A text view that shows every character as "*".
#include "kwt/view/text_edit_view.h"

class PasswordView : public TextEditView {
public:
    PasswordView(string const& title, void* value, IConvertor* convertor);
    ITextEdit* createTextField(bool multiLine) override;
};

IView* passwordView(string const& title, void* value);
