#pragma once
// Stand-in for the widget layer's text edit over a native edit control,
// until the real widget replaces this file.
#include "kwt/gdi/font.h"
#include "kwt/window/iwindow.h"

class ITextEdit : public IWindow {
public:
    virtual void setColumns(int characters) = 0;
    virtual void setLines(int lines) = 0;
    virtual void setFont(IFont* font) = 0;
    virtual void setEditable(bool editable) = 0;
};

ITextEdit* createTextEdit(bool multiLine, bool scrollBars, bool password);
