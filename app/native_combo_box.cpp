/*
 * Wraps the system's COMBOBOX control so that it can be filled before its window exists. Choices
 * and text set early are kept in fields, and realize() replays them into the new control; later
 * changes are sent to it directly.
 */
#include "app/native_combo_box.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"

namespace {

class NativeComboBox : public INativeComboBox {
public:
    NativeComboBox() : columns(20) {}

    void realize(IWindow* parent) override
    {
        if (!createWindow(parent, string("COMBOBOX"), WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                          0, nullptr, false))
            return;
        sendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(rescaleFont(getDefaultGUIFont())), TRUE);
        for (uint32_t k = 0; k < choices.size(); ++k)
            sendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choices[k].c_str()));
        // The control does not take its text from its creation.
        IWindow::setText(initialText);
    }
    void setText(string const& text) override
    {
        // Kept only until the window exists, because realize() is the one reader of initialText.
        if (!isRealized())
            initialText = text;
        IWindow::setText(text);
    }
    Point computeSize(int, int) override
    {
        Reference<IDC> dc(createWindowDC(this));
        if (!dc)
            return Point(0, 0);
        dc->selectFont(getDefaultGUIFont());
        TEXTMETRICA tm;
        if (!dc->getTextMetrics(&tm))
            return Point(0, 0);
        return Point(columns * tm.tmAveCharWidth + GetSystemMetrics(SM_CXVSCROLL) + 8, tm.tmHeight + 8);
    }
    bool setBounds(IBoundsContext* context, Rect const& r, int flags) override
    {
        // The native control's height includes its drop-down list.
        Rect withList = r;
        // The given height is taken as that of the closed box and multiplied by 8: a box from 10
        // to 32 gets the bottom 10 + 22 * 8 = 186.
        withList.bottom = r.top + (r.bottom - r.top) * 8;
        return IWindow::setBounds(context, withList, flags);
    }
    void addChoice(string const& text) override
    {
        choices.push_back(text);
        if (isRealized())
            sendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    void setColumns(int n) override { columns = n; }

private:
    vector<string> choices;
    string initialText;
    int columns;
};

} // namespace

INativeComboBox* createNativeComboBox()
{
    return new NativeComboBox();
}
