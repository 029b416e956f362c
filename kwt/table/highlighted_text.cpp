/*
 * Measures the text once, then works in two layers: the shade behind the first match is filled
 * first, so the text lands on top of it. The same offset moves both shade and text, which keeps
 * them aligned. Text without an offset, because it is left-aligned, too wide or an exact fit, goes
 * through the ellipsis path.
 */
#include "kwt/table/highlighted_text.h"

#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/table/lower_cased.h"

uint32_t drawHighlightedText(IDC* dc, const string& text, const Rect& cell, const Color& background,
                             const string& findText, bool leftAligned)
{
    if (text.empty())
        return 0;
    int cellWidth = cell.right - cell.left;
    Point size = dc->getTextSize(text);
    int offset = 0;
    if (!leftAligned && size.x < cellWidth)
        offset = cellWidth - size.x;
    if (!findText.empty()) {
        uint32_t at = lowerCased(text).find(findText);
        if (at != string::npos) {
            int left = cell.left + offset + (at ? dc->getTextSize(string(text, 0, at)).x : 0);
            int right = left + dc->getTextSize(string(text, at, findText.size())).x;
            // A match that runs past the cell is cut at its edge; one that starts beyond the edge
            // leaves right <= left and paints nothing.
            if (right > cell.right)
                right = cell.right;
            if (right > left) {
                Reference<IBrush> shade(createSolidBrush(background.brightness(75)));
                dc->fillRect(Rect(left, cell.top + 1, right, cell.top + size.y), shade);
            }
        }
    }
    if (offset) {
        dc->textOut(cell.left + offset, cell.top, text);
        return static_cast<uint32_t>(cellWidth);
    }
    if (cellWidth <= 0)
        return 0;
    return static_cast<uint32_t>(
        dc->drawTextEllipsis(cell.left, cell.top, text, static_cast<unsigned int>(cellWidth), true));
}
