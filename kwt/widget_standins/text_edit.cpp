/*
 * Puts the system EDIT control behind the toolkit's editor interface. The constructor fixes the
 * kind of editor, and the setters store what may change. realize turns the stored values into
 * window styles and a first font message, while later changes of font or editable state go to the
 * control at once, so the setters work before and after realization. computeSize uses only stored
 * values and font metrics.
 */
#include "kwt/widget_standins/text_edit.h"

#include "kwt/gdi/dc.h"

namespace {

class TextEdit : public ITextEdit {
public:
    TextEdit(bool multiLine, bool scrollBars, bool password)
        : multiLine(multiLine), scrollBars(scrollBars), password(password), columns(20), lines(1), editable(true)
    {
    }

    void realize(IWindow* parent) override
    {
        unsigned int style = WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL;
        if (multiLine)
            style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
        if (scrollBars)
            style |= WS_VSCROLL | WS_HSCROLL;
        if (password)
            style |= ES_PASSWORD;
        if (!editable)
            style |= ES_READONLY;
        // A font chosen before realization reaches the control here; the test order keeps the
        // message from being sent when creation failed.
        if (createWindow(parent, string("EDIT"), style, WS_EX_CLIENTEDGE, nullptr, true) && font)
            sendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(rescaleFont(font)), TRUE);
    }
    Point computeSize(int, int) override
    {
        Reference<IDC> dc(createWindowDC(this));
        if (!dc)
            return Point(0, 0);
        dc->selectFont(font ? font.get() : getDefaultGUIFont());
        TEXTMETRICA tm;
        if (!dc->getTextMetrics(&tm))
            return Point(0, 0);
        // Both edges plus 4 pixels: with an edge of 2 this is 8, so 20 columns of 7 pixels ask for
        // a width of 148.
        int extra = 2 * GetSystemMetrics(SM_CXEDGE) + 4;
        int w = columns * tm.tmAveCharWidth + extra;
        int h = lines * tm.tmHeight + extra;
        if (scrollBars) {
            w += GetSystemMetrics(SM_CXVSCROLL);
            h += GetSystemMetrics(SM_CYHSCROLL);
        }
        return Point(w, h);
    }
    void setColumns(int n) override { columns = n; }
    void setLines(int n) override { lines = n; }
    void setFont(IFont* f) override
    {
        font = f;
        // A null font clears the stored reference but leaves the control with the font it has.
        if (isRealized() && f)
            sendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(rescaleFont(f)), TRUE);
    }
    void setEditable(bool on) override
    {
        editable = on;
        if (isRealized())
            sendMessage(EM_SETREADONLY, on ? FALSE : TRUE, 0);
    }

private:
    bool multiLine;
    bool scrollBars;
    bool password;
    int columns;
    int lines;
    bool editable;
    Reference<IFont> font;
};

} // namespace

ITextEdit* createTextEdit(bool multiLine, bool scrollBars, bool password)
{
    return new TextEdit(multiLine, scrollBars, password);
}
