/*
 * Draws the cells and makes the tooltips of the row number, comment and flag columns. The first
 * two inherit their text and pass it to the shared helpers, which measure it the same way for
 * painting and for the tooltip. The flag column has no text and asks the first source for a fresh
 * RowInfo at each paint and tooltip. paint answers the pixels it used, at most the cell's width
 * when the cell has one.
 */
#include "kwt/table/system_column_data.h"

#include "foundation/color.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"
#include "kwt/table/comment_column_data.h"
#include "kwt/table/row_info.h"
#include "kwt/table/row_number_column_data.h"
#include "kwt/widget/tooltip.h"

namespace {

const int COLOR_WINDOW_INDEX = 5;

// A cell's text, cut with an ellipsis; right-aligned when asked and it fits.
int drawCellText(IDC* dc, const string& text, const Rect& cell, bool rightAligned)
{
    int width = cell.right - cell.left;
    // The width is cast to unsigned below, where a negative one would become huge.
    if (width <= 0 || text.empty())
        return 0;
    int used = dc->getTextSize(text).x;
    bool fits = used <= width;
    // Text that is too wide starts at the left even in a right-aligned column. In a 50-pixel cell,
    // text of 30 is right-aligned and answers 30, while text of 70 is cut and answers 50.
    dc->drawText(cell.left, cell.top, text, static_cast<unsigned int>(width), true, !(rightAligned && fits));
    return fits ? used : width;
}

// A tooltip with the whole text when the cell cuts it.
IWindow* tooltipIfCut(IDC* dc, const string& text, const Rect& cell)
{
    // Text exactly as wide as the cell counts as fitting, as in drawCellText, so no tooltip
    // repeats text shown whole.
    if (text.empty() || dc->getTextSize(text).x <= cell.right - cell.left)
        return nullptr;
    return createTooltip(text);
}

class WindowRowNumbers : public RowNumberColumnData {
public:
    using RowNumberColumnData::RowNumberColumnData;
    int paint(IDC* dc, IObject* row, const Rect& cell, const Color&, const string&, bool) override
    {
        return drawCellText(dc, getText(row), cell, true);
    }
    IWindow* createTooltip(IDC* dc, IObject* row, const Rect& cell) override
    {
        return tooltipIfCut(dc, getText(row), cell);
    }
    IFont* getFont(IObject*) override { return getDefaultGUIFont(); }
};

class WindowComments : public CommentColumnData {
public:
    using CommentColumnData::CommentColumnData;
    int paint(IDC* dc, IObject* row, const Rect& cell, const Color&, const string&, bool) override
    {
        return drawCellText(dc, getText(row), cell, false);
    }
    IWindow* createTooltip(IDC* dc, IObject* row, const Rect& cell) override
    {
        return tooltipIfCut(dc, getText(row), cell);
    }
    IFont* getFont(IObject*) override { return getDefaultGUIFont(); }
};

// The row's flags left to right; one that would pass the cell's right edge
// gives way to "..." on the background.
class WindowFlags : public IColumnData {
public:
    // Keeps a reference to the vector, so it must outlive this object; sources added later are
    // seen.
    explicit WindowFlags(const vector<Reference<ITableData>>& sources) : sources(sources) {}
    int paint(IDC* dc, IObject* row, const Rect& cell, const Color&, const string&, bool) override
    {
        RowInfo info;
        if (!fill(row, info))
            return 0;
        int x = cell.left;
        for (uint32_t i = 0; i < info.flags.size(); ++i) {
            int before = x;
            // A flag's width is known only after painting, so the one that crosses the edge is
            // painted first and then covered from its left side. In a cell from 0 to 40 with flags
            // 16 wide, the third ends at 48, so the fill and the "..." take 32 to 40. A flag
            // ending exactly at the edge stays.
            x += info.flags[i]->paint(dc, Point(x, cell.top));
            if (x > cell.right) {
                Reference<IBrush> background(createSolidBrush(SysColor(COLOR_WINDOW_INDEX)));
                dc->fillRect(Rect(before, cell.top, cell.right, cell.bottom), background);
                dc->drawText(before, cell.top, "...", 3, static_cast<unsigned int>(cell.right - before), false, true);
                return cell.right - cell.left;
            }
        }
        return x - cell.left;
    }
    IWindow* createTooltip(IDC*, IObject* row, const Rect&) override
    {
        RowInfo info;
        if (!fill(row, info))
            return nullptr;
        string tips = flagTips(info);
        // The global scope is needed because the member of the same name hides the free function.
        // Unlike the text columns, the tooltip does not depend on whether the cell cuts anything.
        return tips.empty() ? nullptr : ::createTooltip(tips);
    }
    bool alwaysHasValue() override { return false; }
    bool hasValue(IObject*) override { return false; }
    // The flags have no text to find.
    string getText(IObject*) override { return string(); }
    // Never less either way, so all rows tie on this column and a sort falls through to the next
    // key or the source's order.
    bool less(IObject*, IObject*) override { return false; }
    IListener* notifier() override { return nullptr; }
    uint32_t getCategory(IObject*) override { return ITableData::NONE; }
    string getCategoryName(IObject*) override { return string(); }
    IFont* getFont(IObject*) override { return getDefaultGUIFont(); }

private:
    bool fill(IObject* row, RowInfo& info)
    {
        // Without a source or a row there is nothing to ask: paint then uses 0 pixels and no
        // tooltip appears.
        if (sources.empty() || !row)
            return false;
        sources[0]->getRowInfo(row, info);
        return true;
    }

    const vector<Reference<ITableData>>& sources;
};

} // namespace

IColumnData* createRowNumberColumnData(const vector<Reference<ITableData>>& sources)
{
    return new WindowRowNumbers(sources);
}

IColumnData* createFlagsColumnData(const vector<Reference<ITableData>>& sources) { return new WindowFlags(sources); }

IColumnData* createCommentColumnData(const vector<Reference<ITableData>>& sources, const bool& inlineComments)
{
    return new WindowComments(sources, inlineComments);
}
