#pragma once
// An optional value shown read-only: nothing without a value, grey when it
// is the default.
#include "kwt/view/convertor_view.h"
#include "kwt/window/iwindow.h"

class OptView : public ConvertorView {
public:
    OptView(const string& title, unsigned char* present, void* value, IConvertor* convertor)
        : ConvertorView(title, value, convertor, 0, 0, false), present(present)
    {
    }
    IWindow* createEditor(IWindow* title) override;
    void load() override;

private:
    unsigned char* present;
    Reference<IWindow> shown;
};

IView* optView(const string& title, unsigned char* present, void* value, IConvertor* convertor);
