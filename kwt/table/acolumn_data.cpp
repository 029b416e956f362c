/*
 * Paints a cell as one line of text and offers the whole text as a tooltip when it does not fit.
 * Painting and measuring both select the row's font first, so the cut test measures what is drawn.
 */
#include "kwt/table/acolumn_data.h"

#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"
#include "kwt/table/highlighted_text.h"
#include "kwt/widget/tooltip.h"

int AColumnData::paint(IDC* dc, IObject* row, const Rect& cell, const Color& highlight, const string& findText,
                       bool detail)
{
    dc->selectFont(getFont(row));
    return static_cast<int>(drawHighlightedText(dc, getText(row), cell, highlight, findText, detail || leftAligned));
}

bool AColumnData::isCut(IDC* dc, IObject* row, const string& text, const Rect& cell)
{
    dc->selectFont(getFont(row));
    // A text exactly as wide as the cell is not cut.
    return dc->getTextSize(text).x > cell.right - cell.left;
}

IWindow* AColumnData::createTooltip(IDC* dc, IObject* row, const Rect& cell)
{
    string text = getText(row);
    if (text.empty() || !isCut(dc, row, text, cell))
        return nullptr;
    return ::createTooltip(text);
}

IFont* AColumnData::getFont(IObject*) { return getDefaultGUIFont(); }

uint32_t AColumnData::find(IObject* row, const string& text) { return getText(row).find(text); }
