/*
 * Wraps the system's BUTTON control as a check box whose state can be set before its window
 * exists. Until then the state lives in a field; realize() hands it to the new control, which
 * toggles itself on a click, so isChecked() asks the control and refreshes the field.
 */
#include "app/native_check_box.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"

namespace {

class NativeCheckBox : public INativeCheckBox {
public:
    NativeCheckBox(string const& text, bool checked) : checked(checked) { setText(text); }

    void realize(IWindow* parent) override
    {
        if (createWindow(parent, string("BUTTON"), WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, 0, nullptr, false)) {
            sendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(rescaleFont(getDefaultGUIFont())), TRUE);
            sendMessage(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
        }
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
        const string text = getText();
        const int box = GetSystemMetrics(SM_CXMENUCHECK);
        // The width is the check mark, a gap of 8 and one average character more than the text: 10
        // letters at 6 pixels with a 13 pixel mark need 13 + 8 + 66 = 87.
        return Point(box + 8 + static_cast<int>(text.length() + 1) * tm.tmAveCharWidth, tm.tmHeight + 6);
    }
    bool isChecked() override
    {
        if (isRealized())
            checked = sendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
        return checked;
    }
    void setChecked(bool on) override
    {
        checked = on;
        if (isRealized())
            sendMessage(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    }

private:
    bool checked;
};

} // namespace

INativeCheckBox* createNativeCheckBox(string const& text, bool checked)
{
    return new NativeCheckBox(text, checked);
}
