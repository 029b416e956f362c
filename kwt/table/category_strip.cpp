/*
 * Paints a category's header: background, a two-line etched rule, the name over it and a light
 * line along the bottom. The rule has to come before the name, whose opaque background is what
 * interrupts the rule behind the text.
 */
#include "kwt/table/category_strip.h"

#include <windows.h>

#include "foundation/color.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"
#include "kwt/gdi/pen.h"

namespace {

// Made once, for every table of the process.
IFont* stripFont()
{
    static Reference<IFont> font(createFont(12, true, false, false, 0));
    return font;
}

} // namespace

void paintCategoryStrip(IDC* dc, const Rect& strip, uint32_t lineHeight, const string& name)
{
    Reference<IBrush> window(createSolidBrush(SysColor(COLOR_WINDOW)));
    dc->fillRect(strip, window);
    int height = strip.bottom - strip.top;
    // Rule and text move down together by the extra height: a strip from 100 to 130 with line
    // height 20 gives d = 10, the text at 110 and the rule at 117.
    int d = height - static_cast<int>(lineHeight);
    Color shadow = SysColor(COLOR_BTNSHADOW);
    int ruleY = strip.top + d + 7;
    Reference<IPen> darker(createPen(shadow.brightness(70)));
    dc->selectPen(darker);
    dc->drawLine(strip.left + 2, ruleY, strip.right - 4, ruleY);
    Reference<IPen> plain(createPen(shadow));
    dc->selectPen(plain);
    dc->drawLine(strip.left + 2, ruleY + 1, strip.right - 4, ruleY + 1);
    if (!name.empty()) {
        string text(" ");
        text += name;
        text += " ";
        // Leaves 16 pixels free on both sides; a strip 32 pixels wide or less shows no name.
        int width = strip.right - strip.left - 32;
        if (width > 0) {
            dc->selectFont(stripFont());
            dc->setTextColor(shadow);
            dc->setBkColor(SysColor(COLOR_WINDOW));
            dc->setBkMode(OPAQUE);
            dc->drawText(strip.left + 16, strip.top + d, text, static_cast<unsigned int>(width), true, true);
        }
    }
    Reference<IPen> light(createPen(SysColor(COLOR_3DLIGHT)));
    dc->selectPen(light);
    dc->drawLine(strip.left, strip.bottom - 1, strip.right, strip.bottom - 1);
}
