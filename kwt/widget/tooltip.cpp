/*
 * Splits text into lines, measures them as one block and paints them at an even spacing.
 * computeSize stores the line height that paintLines uses, so it has to run before the first
 * paint; until then the height is 0. Once the native window exists, setLines does this itself and
 * then asks for a repaint.
 */
#include "kwt/widget/tooltip.h"

#include "foundation/stream.h"
#include "foundation/type_ids.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/font.h"
#include "kwt/widget/text_measure.h"

Tooltip::Tooltip(const string& text) : lineHeight(0)
{
    // Hidden at first; the tracker turns it visible after setting its bounds.
    setVisible(false);
    setLines(text);
}

void Tooltip::realize(IWindow* parent)
{
    if (!createCanvas(parent, WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, false, nullptr))
        logStream << "ERROR: could not create tooltip window" << endl;
}

void* Tooltip::cast(unsigned int id)
{
    if (id == TYPE_ID_WINDOW || id == TYPE_ID_TOOLTIP_WINDOW)
        return static_cast<IWindow*>(this);
    return nullptr;
}

// Shared by computeSize and paintLines, so the room reserved around the text matches where it is
// drawn.
Insets Tooltip::insets()
{
    const int e1 = getEMSize(0.1f), e2 = getEMSize(0.2f);
    return Insets(e2 + 1, e1 + 1, e2 + 1, e1 + 1);
}

void Tooltip::setLines(const string& text)
{
    uint32_t start = 0;
    // Runs one step past the last character to close the final line: "a\n" gives "a" and an empty
    // line, and an empty text gives one empty line.
    for (uint32_t i = 0; i <= text.length(); ++i) {
        if (i == text.length() || text[i] == '\n') {
            lines.add(string(text.c_str() + start, i - start));
            start = i + 1;
        }
    }
    HWND handle = getWindowHandle(this);
    if (!handle || hasFlag(FLAG_LIGHTWEIGHT))
        return;
    const Point size = computeSize(-1, -1);
    SetWindowPos(handle, nullptr, 0, 0, size.x, size.y, SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW);
    invalidate(false);
}

Point Tooltip::computeSize(int, int)
{
    Reference<IDC> dc(createMeasuringDC(this));
    int width = 0, height = 0;
    for (const string& line : lines) {
        const Point s = dc ? dc->getTextSize(line) : Point(0, 0);
        width = s.x > width ? s.x : width;
        height = s.y > height ? s.y : height;
    }
    // The tallest line sets the step for every row: heights 13, 15 and 13 take 45 pixels, not 41.
    lineHeight = height;
    const Insets in = insets();
    return clientAreaToFrame(Point(in.left + in.right + width, in.top + in.bottom + (int)lines.size() * height));
}

void Tooltip::paintLines()
{
    Reference<IDC> dc(createPaintDC(this));
    if (!dc)
        return;
    Rect r = getClientAreaBounds();
    Reference<IBrush> back(createSolidBrush(SysColor(COLOR_INFOBK)));
    dc->fillRect(r, back);
    dc->setBkColor(SysColor(COLOR_INFOBK));
    dc->setTextColor(SysColor(COLOR_INFOTEXT));
    dc->selectFont(getDefaultGUIFont());
    r.narrow(insets());
    for (uint32_t i = 0; i < lines.size(); ++i)
        dc->textOut(r.left, r.top + (int)i * lineHeight, lines[i]);
}

bool Tooltip::onMsg(unsigned int msg, WPARAM, LPARAM, LRESULT* result)
{
    if (msg != WM_PAINT)
        return false;
    paintLines();
    *result = 0;
    return true;
}

Tooltip* createTooltip(const string& text) { return new Tooltip(text); }
