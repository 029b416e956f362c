#pragma once
// A text view that shows every character as "*".
#include "kwt/view/text_edit_view.h"

class PasswordView : public TextEditView {
public:
    PasswordView(const string& title, void* value, IConvertor* convertor);
    ITextEdit* createTextField(bool multiLine) override;
};

IView* passwordView(const string& title, void* value);
