#pragma once
// A view that shows one value of the form in a status bar field: loading it
// formats the value into the field's text. It has no window in the form,
// never holds an edit and is always valid.
#include "kwt/view/aview.h"
#include "views/convertor.h"

class IStatusText;

class StatusFieldView : public AView {
public:
    // blankWhenUnset: the field stays empty while the convertor says the
    // value is not set.
    StatusFieldView(IStatusText* text, void* value, IConvertor* convertor, bool blankWhenUnset);
    ~StatusFieldView() override;

    IWindow* createEditor(IWindow*) override { return nullptr; }
    void load() override;
    bool isVisible() override { return true; }

private:
    Reference<IStatusText> text;
    void* value;
    Reference<IConvertor> convertor;
    bool blankWhenUnset;
};
