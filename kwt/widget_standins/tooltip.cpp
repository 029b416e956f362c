/*
 * Shows a text in a small topmost popup with the system's tooltip colours. computeSize and paint
 * must use the same font, or the text will not fit the measured window.
 */
#include "kwt/widget_standins/tooltip.h"

#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"

namespace {

class Tooltip : public IWindow {
public:
    explicit Tooltip(string const& text) : tip(text) {}

    void realize(IWindow*) override
    {
        createCanvas(nullptr, WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, false, nullptr);
    }
    Point computeSize(int, int) override
    {
        Reference<IDC> dc(createScreenDC());
        if (!dc)
            return Point(0, 0);
        dc->selectFont(getDefaultGUIFont());
        // The 6 by 4 pixels are the margins of both sides together, which is why paint starts at
        // 3, 2.
        return clientAreaToFrame(dc->getTextSize(tip) + Point(6, 4));
    }
    void paint(IDC* dc) override
    {
        dc->setBkMode(TRANSPARENT);
        dc->selectFont(getDefaultGUIFont());
        dc->setTextColor(SysColor(COLOR_INFOTEXT));
        dc->textOut(3, 2, tip);
    }
    Color getBackground() override { return SysColor(COLOR_INFOBK); }

private:
    string tip;
};

} // namespace

IWindow* createTooltip(string const& text) { return new Tooltip(text); }
