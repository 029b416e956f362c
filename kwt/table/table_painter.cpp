/*
 * Draws a table view and answers hit tests on it, reading rows, columns, selection and markers
 * from the model and geometry from a TablePaintArea. A full paint settles the pending sort, then
 * draws the band, the header, the rows with the band and header clipped out, the focus frame, the
 * markers and last the border. Each row reports the height it really took, and the row loop stores
 * a differing height in the model and adds the difference to changedHeights. The tooltip lookup
 * and the drag image repeat the same walks over columns and rows, so a change of layout in one
 * place must be made in the others too.
 */
#include "kwt/table/table_painter.h"

#include <windows.h>

#include "foundation/color.h"
#include "kwt/gdi/bitmap.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/font.h"
#include "kwt/gdi/icon.h"
#include "kwt/gdi/pen.h"
#include "kwt/table/category_strip.h"
#include "kwt/table/highlighted_text.h"
#include "kwt/table/parent_nodes.h"
#include "kwt/table/row_info.h"
#include "kwt/widget/tooltip.h"

namespace {

// System colour indexes in the numbering of Windows, handed to SysColor.
enum {
    WINDOW = 5,
    BUTTON_FACE = 15,
    BUTTON_SHADOW = 16,
    BUTTON_TEXT = 18,
    BUTTON_HIGHLIGHT = 20,
    LIGHT_3D = 22,
};

// Bitmap resource ids. sortIcon turns them into array positions by subtracting the first, so they
// must stay consecutive and keep the lowest value first.
enum {
    SORT_FIRST_DESCENDING = 300,
    SORT_FIRST_ASCENDING = 301,
    SORT_SECOND_DESCENDING = 302,
    SORT_SECOND_ASCENDING = 303
};

// The few colours a paint fills with, each brush made once: a paint
// fills every cell, and a brush made and freed per cell would cost more
// than the fill. Keyed by the colour, so a change of the system colours
// simply brings new keys.
IBrush* brushFor(const Color& colour)
{
    // A full table is overwritten in turn: the ninth distinct colour takes slot 0 again. The
    // pointer returned is borrowed and holds only until its slot is reused, so callers use it at
    // once and don't keep it.
    enum { KEPT = 8 };
    static Color colours[KEPT];
    static Reference<IBrush> brushes[KEPT];
    static uint32_t next = 0;
    // The brush is tested before the colour because an unused slot holds a default Color that
    // could equal the one asked for.
    for (uint32_t i = 0; i < KEPT; ++i)
        if (brushes[i] && colours[i] == colour)
            return brushes[i];
    uint32_t slot = next++ % KEPT;
    colours[slot] = colour;
    brushes[slot] = createSolidBrush(colour);
    return brushes[slot];
}

// Lines are one-pixel fills: no pen to keep per colour.
void fill(IDC* dc, const Rect& r, const Color& colour)
{
    // Empty and inverted rectangles draw nothing, so callers may pass spans that have run past the
    // edge, such as the space right of the last column when the columns are wider than the view.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    dc->fillRect(r, brushFor(colour));
}

// The right end is exclusive, as in a Rect: left 0 and right 10 covers pixels 0 to 9.
void hline(IDC* dc, int32_t left, int32_t right, int32_t y, const Color& colour)
{
    fill(dc, Rect(left, y, right, y + 1), colour);
}

void vline(IDC* dc, int32_t x, int32_t top, int32_t bottom, const Color& colour)
{
    fill(dc, Rect(x, top, x + 1, bottom), colour);
}

bool meets(const Rect& a, const Rect& b)
{
    // Edges are half open, so rectangles that only touch don't meet: a row from 20 to 40 is not
    // painted for a clip that starts at 40.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The sort icons, loaded once per process.
IIcon* sortIcon(int id)
{
    static Reference<IIcon> icons[4];
    // Id 303 goes to slot 3. An id outside the enum would index past the array.
    Reference<IIcon>& slot = icons[id - SORT_FIRST_DESCENDING];
    // A load that fails leaves the slot empty, so it is tried again at the next call, and the
    // caller has to expect null.
    if (!slot)
        slot = loadIconFromBitmap(GetModuleHandleA(nullptr), id, 0);
    return slot;
}

// Finds the object a column shows for a row. Source 0 is the row's own object; another source is
// read at the position the row's object has in source 0, so the sources must run parallel. That
// position is the one in the source, not the displayed row index.
IObject* related(TableModel& model, Column* column, const Row& row)
{
    if (column->sourceIndex == 0)
        return row.object;
    const vector<Reference<ITableData>>& sources = model.getSources();
    // A column may name a source that isn't there; it then has no object, and the callers leave
    // the cell blank.
    if (column->sourceIndex >= sources.size() || sources.empty())
        return nullptr;
    return sources[column->sourceIndex]->getObject(sources[0]->indexOf(row.object));
}

} // namespace

Color tableSelectionColor() { return Color(157, 192, 234); }

// Fills the whole header first, then walks the visible columns from the scrolled left edge, adding
// the bevel, sort icon and text of each one on top.
void TablePainter::paintHeader(IDC* dc, const TablePaintArea& area)
{
    int32_t top = area.client.top + static_cast<int32_t>(area.top);
    int32_t bottom = top + static_cast<int32_t>(area.header);
    int32_t right = area.client.right;
    Color highlight = SysColor(BUTTON_HIGHLIGHT);
    Color shadow = SysColor(BUTTON_SHADOW);
    fill(dc, Rect(area.client.left, top, right, bottom), SysColor(BUTTON_FACE));
    hline(dc, area.client.left, right, bottom - 1, shadow);

    bool detail = model.getDetailMode();
    bool strict = model.isStrictOrdering();
    // Only the first two sort keys get an icon; further keys in the chain don't show in the
    // header.
    const SortKey* first = model.sortKeys();
    const SortKey* second = first ? first->next : nullptr;
    dc->selectFont(getDefaultGUIFont());
    dc->setTextColor(SysColor(BUTTON_TEXT));
    dc->setBkMode(TRANSPARENT);
    // One sample letter gives the height for all the captions, so they share a line whatever their
    // text.
    int32_t textHeight = dc->getTextSize(string("W")).y;
    int32_t textTop = top + (static_cast<int32_t>(area.header) - textHeight) / 2;
    int32_t iconSize = scaleToDPI(16);
    int32_t x = area.client.left - static_cast<int32_t>(area.scrollLeft);
    for (uint32_t i = 0; i < model.columnCount(); ++i) {
        Column* c = model.column(i);
        if (!c->visible || (detail && i >= TableModel::SYSTEM_COLUMNS))
            continue;
        int32_t left = x;
        x += static_cast<int32_t>(c->scaledWidth);
        // The column lies wholly left of the view. x has already moved past it: with the view at
        // 0, a scroll of 100 and a width of 80, left is -100 and x is -20.
        if (x <= area.client.left)
            continue;
        vline(dc, x - 1, top, bottom, shadow);
        if (i == model.pressedHeader) {
            fill(dc, Rect(left, top, x - 1, bottom - 1), Color(SysColor(BUTTON_FACE)).brightness(87));
        } else if (i == 0 && strict) {
            // Light on the bottom and right edges, instead of the top and left, makes the cell
            // look pushed in while strict ordering is on.
            hline(dc, left, x - 1, bottom - 2, highlight);
            vline(dc, x - 2, top, bottom - 1, highlight);
        } else {
            hline(dc, left, x - 1, top, highlight);
            vline(dc, left, top, bottom - 1, highlight);
        }
        // Pixels kept free of text at the right end. With the 2 pixels on the left, a 100 pixel
        // column leaves 94 for its caption, or 82 when it carries a sort icon.
        int32_t reserve = 4;
        // Strict ordering shows no sort icons, and a column narrower than one em has no room for
        // one.
        if (!strict && first && static_cast<int32_t>(c->scaledWidth) >= getEMSize(1.0f)) {
            const SortKey* key = first->column.get() == c              ? first
                                 : second && second->column.get() == c ? second
                                                                       : nullptr;
            if (key) {
                int id = key == first ? (key->ascending ? SORT_FIRST_ASCENDING : SORT_FIRST_DESCENDING)
                                      : (key->ascending ? SORT_SECOND_ASCENDING : SORT_SECOND_DESCENDING);
                if (IIcon* icon = sortIcon(id))
                    dc->drawIcon(x - 1 - iconSize, top + (static_cast<int32_t>(area.header) - iconSize) / 2, icon,
                                 iconSize);
                reserve = 16;
            }
        }
        if (i == 0) {
            int32_t w = dc->getTextSize(c->name).x;
            dc->textOut(left + (static_cast<int32_t>(c->scaledWidth) - w) / 2, textTop, c->name);
        } else if (!c->name.empty() && c->name.c_str()[0] != '_') {
            string text = c->name;
            if (!c->title.empty()) {
                text += " (";
                text += c->title;
                text += ")";
            }
            int32_t room = static_cast<int32_t>(c->scaledWidth) - 2 - reserve;
            // The width is passed on as unsigned, so a negative room would turn into a huge one.
            if (room > 0)
                dc->drawTextEllipsis(left + 2, textTop, text, static_cast<unsigned int>(room), true);
        }
    }
    // The rest of the header is raised too.
    if (x < right) {
        hline(dc, x, right, top, highlight);
        vline(dc, x, top, bottom - 1, highlight);
    }
    if (strict && !model.column(0)->visible)
        vline(dc, area.client.left, top, bottom - 1, highlight);
}

// A marked comment line shows as chosen on its own; a selected row's line
// already has the row's colour.
Color TablePainter::commentBackground(const Row& row, const Color& background) const
{
    if (model.markedIds().contains(row.id) && !model.selection().contains(row.id))
        return tableSelectionColor();
    return background;
}

// Draws one row from top downwards and returns the full height used, category strip included. left
// is negative when the view is scrolled sideways, and width is counted from there, so their sum is
// the right edge. With a line height of 20, a comment and two notes, a row without a strip returns
// 80.
uint32_t TablePainter::paintRow(IDC* dc, uint32_t index, int32_t top, int32_t left, int32_t width, bool dragImage)
{
    const Row& row = model.row(index);
    int32_t line = static_cast<int32_t>(model.lineHeight());
    Color background = SysColor(WINDOW);
    // The drop target wins over the selection, so it stays visible on a selected row.
    if (index == model.dropRow)
        background = tableSelectionColor().brightness(80);
    else if (model.selection().contains(row.id))
        background = dragImage ? tableSelectionColor().brightness(80) : tableSelectionColor();
    int32_t right = left + width;
    int32_t y = top;
    ITableData* primary = model.getSource();
    // A nonzero header is the height of the category strip above this row. Its name comes from the
    // first sort key's column; without a key or column data the strip is drawn with an empty name.
    if (row.header) {
        string name;
        if (const SortKey* key = model.sortKeys())
            if (key->column->data)
                name = key->column->data->getCategoryName(row.object);
        paintCategoryStrip(dc, Rect(left, y, right, y + row.header), model.lineHeight(), name);
        y += row.header;
    }
    RowInfo info;
    if (primary)
        primary->getRowInfo(row.object, info);
    dc->selectFont(getDefaultGUIFont());
    dc->setBkMode(TRANSPARENT);

    // The detail form measures from below the strip, so the strip's height is added back.
    if (model.getDetailMode())
        return paintDetailRow(dc, row, info, background, y, left, right) + static_cast<uint32_t>(y - top);

    int32_t contentLeft = left;
    int32_t textIndent = getEMSize(1.2f);
    int32_t textDown = getEMSize(0.1f) + 1;
    Color light = SysColor(LIGHT_3D);
    // The comment and note lines first, each over the whole width.
    if (primary && !model.getInlineComments()) {
        string comment = primary->getComment(row.object);
        if (!comment.empty()) {
            const Color lineBackground = commentBackground(row, background);
            fill(dc, Rect(left, y, right, y + line), lineBackground);
            dc->setTextColor(info.textColor);
            drawHighlightedText(dc, string(";;; ") + comment,
                                Rect(contentLeft + textIndent, y + textDown, right, y + line), lineBackground, findText,
                                true);
            hline(dc, left, right, y + line - 1, light);
            y += line;
        }
    }
    if (primary) {
        vector<string> notes;
        primary->getNotes(row.object, notes);
        // Each note takes a line of its own, which makes the row's height depend on its data.
        for (uint32_t n = 0; n < notes.size(); ++n) {
            fill(dc, Rect(left, y, right, y + line), background);
            dc->setTextColor(Color(255, 0, 0));
            drawHighlightedText(dc, string("--- ") + notes[n],
                                Rect(contentLeft + textIndent, y + textDown, right, y + line), background, string(),
                                true);
            hline(dc, left, right, y + line - 1, light);
            y += line;
        }
    }

    int32_t x = contentLeft;
    int32_t iconSize = scaleToDPI(16);
    for (uint32_t i = 0; i < model.columnCount(); ++i) {
        Column* c = model.column(i);
        if (!c->visible)
            continue;
        int32_t w = static_cast<int32_t>(c->scaledWidth);
        int32_t cellLeft = x;
        x += w;
        // Stops one pixel short of the line's bottom, which is left for the grid line drawn after
        // the cells.
        fill(dc, Rect(cellLeft, y, x, y + line - 1), background);
        if (i == TableModel::SYSTEM_COLUMNS) {
            // Each ancestor moves the cell in by 1.2 em, so a row two levels down starts 2.4 em
            // further right. Strict ordering shows the rows flat.
            if (!model.isStrictOrdering() && row.node) {
                for (ParentNode* p = row.node->parent; p; p = p->parent)
                    cellLeft += textIndent;
            }
            // The indent may have used up the column, or even passed its right edge; the icon is
            // drawn only if it still fits whole.
            if (info.icon && x - cellLeft >= iconSize) {
                int32_t iconTop = y + (line - iconSize) / 2;
                if (info.iconEnabled)
                    dc->drawIcon(cellLeft, iconTop, info.icon, iconSize);
                else
                    dc->drawDisabledIcon(cellLeft, iconTop, info.icon, iconSize);
                cellLeft += iconSize;
            }
        }
        if (IObject* object = related(model, c, row)) {
            dc->setTextColor(info.textColor);
            c->paint(dc, object, Rect(cellLeft + 2, y, x - 3, y + line - 1), background, findText, false);
        }
        vline(dc, x - 1, y, y + line, light);
    }
    fill(dc, Rect(x, y, right, y + line - 1), background);
    hline(dc, left, right, y + line - 1, light);
    return static_cast<uint32_t>(y + line - top);
}

// Paints the rows that meet the clip and returns how many were painted, not how many were walked
// over.
uint32_t TablePainter::paintRows(IDC* dc, const TablePaintArea& area)
{
    int32_t bodyTop = area.client.top + static_cast<int32_t>(area.top + area.header);
    uint32_t offset = 0;
    uint32_t index = model.rowAtY(area.scrollTop, &offset, true);
    // offset is how far the view starts inside its first row: with 10 pixels scrolled away, that
    // row begins 10 above the body.
    int32_t y = bodyTop - static_cast<int32_t>(offset);
    int32_t left = area.client.left - static_cast<int32_t>(area.scrollLeft);
    int32_t width = area.client.right - left;
    uint32_t painted = 0;
    // The sum covers one pass, so it starts again at zero here.
    changedHeights = 0;
    for (; index < model.rowCount() && y < area.client.bottom; ++index) {
        const Row& row = model.row(index);
        // Taken before painting, because setPaintedHeight may change the row. The rows below keep
        // the places the old heights give them during this pass.
        int32_t span = row.header + row.height;
        if (meets(Rect(area.client.left, y, area.client.right, y + span), area.clip)) {
            // The stored height leaves out the category strip, while paintRow's result includes
            // it.
            uint32_t height = paintRow(dc, index, y, left, width, false) - row.header;
            ++painted;
            if (height != row.height) {
                // Widened to signed 64 bits first, so a row that shrank from 60 to 20 adds -40.
                changedHeights += static_cast<int64_t>(height) - row.height;
                model.setPaintedHeight(index, height);
            }
        }
        y += span;
    }
    // y can still be above the body, for instance when a last row is scrolled partly away; the
    // fill must not begin before the body does.
    if (y < area.client.bottom)
        fill(dc, Rect(area.client.left, y > bodyTop ? y : bodyTop, area.client.right, area.client.bottom),
             SysColor(WINDOW));
    return painted;
}

// Shows a text in place of rows when the source has none: its message in red, else its placeholder
// in black. Returns the bottom of the text, so that something can be placed under it, or the
// area's top if nothing was drawn. offerShowAll must point to a bool and can end up true only
// along with a message.
int32_t TablePainter::paintEmptyText(IDC* dc, const Rect& rowArea, bool* offerShowAll)
{
    *offerShowAll = false;
    ITableData* primary = model.getSource();
    if (!primary || model.rowCount())
        return rowArea.top;
    string text = primary->getEmptyMessage(offerShowAll);
    Color colour(255, 0, 0);
    if (text.empty()) {
        *offerShowAll = false;
        text = primary->getPlaceholder();
        colour = Color(0, 0, 0);
    }
    if (text.empty())
        return rowArea.top;
    RECT r = {rowArea.left, rowArea.top + (rowArea.bottom - rowArea.top) / 3, rowArea.right, rowArea.bottom};
    dc->selectFont(getDefaultGUIFont());
    dc->setBkMode(TRANSPARENT);
    dc->setTextColor(colour);
    // Measuring shrinks the rectangle to the text. It works on a copy, since the drawing call
    // needs the full width to centre in.
    RECT measured = r;
    // DT_CALCRECT only measures and draws nothing. DT_NOPREFIX keeps an ampersand as it is instead
    // of underlining the next letter.
    DrawTextA(dc->getHandle(), text.c_str(), static_cast<int>(text.size()), &measured,
              DT_CENTER | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    DrawTextA(dc->getHandle(), text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    return measured.bottom;
}

void TablePainter::paint(IDC* dc, const TablePaintArea& area)
{
    // Comes before any drawing, since the header shows the sort keys and the rows are read by
    // their sorted index.
    model.sortIfPending();
    Rect band(area.client.left, area.client.top, area.client.right, area.client.top + static_cast<int32_t>(area.top));
    fill(dc, band, SysColor(BUTTON_FACE));
    // The two edge lines need two pixels; in a lower band they would spill into the header.
    if (area.top >= 2) {
        hline(dc, band.left, band.right, band.top, SysColor(BUTTON_SHADOW));
        hline(dc, band.left, band.right, band.top + 1, SysColor(LIGHT_3D));
    }
    paintHeader(dc, area);
    // A view scrolled to the middle of a row begins above the body: the
    // band and the header keep what they have. The markers and the border
    // below draw over them again.
    int saved = dc->saveDC();
    dc->excludeClipRect(Rect(area.client.left, area.client.top, area.client.right,
                             area.client.top + static_cast<int32_t>(area.top + area.header)));
    paintRows(dc, area);
    // A focused index past the last row, as after the table shrank, simply draws no frame.
    if (area.focused && model.focusedRow < model.rowCount()) {
        int32_t bodyTop = area.client.top + static_cast<int32_t>(area.top + area.header);
        uint64_t rowTop = model.rowTop(model.focusedRow);
        const Row& row = model.row(model.focusedRow);
        // Signed 64 bits, because a row above the view gives a negative result. The strip is
        // skipped so the frame surrounds the row alone: row top 1000, scroll 900, body at 40 and a
        // strip of 20 give 160.
        int64_t y = static_cast<int64_t>(rowTop) - static_cast<int64_t>(area.scrollTop) + bodyTop + row.header;
        // Passing this test also means y is close to the view, so the casts to 32 bits below lose
        // nothing.
        if (y < area.client.bottom && y + row.height > bodyTop) {
            static Reference<IBrush> pattern;
            // Loaded once and kept. If loading fails the frame is left out and the next paint
            // tries again.
            if (!pattern)
                pattern = createPatternBrush(GetModuleHandleA(nullptr), 305);
            Rect frame(area.client.left + 1 - static_cast<int32_t>(area.scrollLeft), static_cast<int32_t>(y),
                       area.client.right, static_cast<int32_t>(y) + row.height);
            if (pattern)
                dc->frameRect(frame, pattern);
        }
    }
    // Zero means the state wasn't saved, so there is nothing to go back to. Otherwise this lifts
    // the clip, and the column marker can reach the header again.
    if (saved)
        dc->restoreDC(saved);
    paintMarkers(dc, area);
    paintBorder(dc, area);
}

// Draws three adjacent lines in XOR mode before column insertAt, so a second call with the same
// arguments erases them. That needs the same area and column widths both times. An index past the
// last column puts the marker after it.
void TablePainter::drawColumnMarker(IDC* dc, const TablePaintArea& area, uint32_t insertAt)
{
    // Detail mode shows no header cells for the data columns.
    if (model.getDetailMode())
        return;
    int32_t x = area.client.left - static_cast<int32_t>(area.scrollLeft);
    for (uint32_t i = 0; i < model.columnCount() && i < insertAt; ++i) {
        Column* c = model.column(i);
        if (c->visible)
            x += static_cast<int32_t>(c->scaledWidth);
    }
    // From below the border's line, which a paint draws after the markers:
    // so drawing a marker again always restores what was there.
    int32_t top = area.client.top + static_cast<int32_t>(area.top) + 1;
    // Reaches two pixels below the header: with the header's top at 30 and a height of 20, the
    // span runs from 31 to 52.
    int32_t bottom = top - 1 + static_cast<int32_t>(area.header) + 2;
    Reference<IPen> pen(createPen(SysColor(BUTTON_SHADOW)));
    dc->selectPen(pen);
    dc->setROP2(R2_XORPEN);
    for (int32_t dx = -1; dx <= 1; ++dx)
        dc->drawLine(x + dx, top, x + dx, bottom);
    // Back to the GDI default; other pen drawing on this DC would otherwise be XORed too.
    dc->setROP2(R2_COPYPEN);
}

// The horizontal counterpart of drawColumnMarker, under the same rule that drawing twice erases.
void TablePainter::drawRowMarker(IDC* dc, const TablePaintArea& area, uint32_t insertAt)
{
    // Inside the border's right and bottom lines, as the column marker.
    int32_t bodyTop = area.client.top + static_cast<int32_t>(area.top + area.header);
    // A bar size of zero means no scroll bar, and then the border's own one-pixel line is what has
    // to be left alone.
    int32_t bodyBottom = area.client.bottom - static_cast<int32_t>(area.horizontalBar ? area.horizontalBar : 1);
    int64_t y = static_cast<int64_t>(model.rowTop(insertAt)) - static_cast<int64_t>(area.scrollTop) + bodyTop;
    // Leaves only if all three lines fall outside. With the body at 50, y of 49 still goes on,
    // because its lowest line is at 50.
    if (y + 1 < bodyTop || y - 1 >= bodyBottom)
        return;
    int32_t right = area.client.right - static_cast<int32_t>(area.verticalBar ? area.verticalBar : 1);
    Reference<IPen> pen(createPen(SysColor(BUTTON_SHADOW)));
    dc->selectPen(pen);
    dc->setROP2(R2_XORPEN);
    // Only the lines inside the row area: the header stays as painted.
    for (int32_t dy = -1; dy <= 1; ++dy) {
        int32_t line = static_cast<int32_t>(y) + dy;
        if (line >= bodyTop && line < bodyBottom)
            dc->drawLine(area.client.left, line, right, line);
    }
    dc->setROP2(R2_COPYPEN);
}

void TablePainter::paintMarkers(IDC* dc, const TablePaintArea& area)
{
    if (model.dropInsertRow != TableModel::NONE)
        drawRowMarker(dc, area, model.dropInsertRow);
    if (model.dragInsertRow != TableModel::NONE)
        drawRowMarker(dc, area, model.dragInsertRow);
    if (model.columnInsertAt != TableModel::NONE)
        drawColumnMarker(dc, area, model.columnInsertAt);
}

void TablePainter::paintBorder(IDC* dc, const TablePaintArea& area)
{
    Color shadow = SysColor(BUTTON_SHADOW);
    const Rect& c = area.client;
    hline(dc, c.left, c.right, c.top + static_cast<int32_t>(area.top), shadow);
    // Where a scroll bar stands it forms the edge itself, so no border line is drawn there.
    if (!area.verticalBar)
        vline(dc, c.right - 1, c.top + static_cast<int32_t>(area.top), c.bottom, shadow);
    if (!area.horizontalBar)
        hline(dc, c.left, c.right, c.bottom - 1, shadow);
    // With both bars shown, the square where they meet belongs to neither and has to be filled
    // here.
    if (area.verticalBar && area.horizontalBar) {
        Rect corner(c.right - static_cast<int32_t>(area.verticalBar),
                    c.bottom - static_cast<int32_t>(area.horizontalBar), c.right, c.bottom);
        fill(dc, corner, SysColor(BUTTON_FACE));
        dc->frameRect(corner, brushFor(shadow));
    }
}

// Finds the column and then the row under the point, and returns the tooltip for it or null. The
// point uses the same coordinates as area.client.
IWindow* TablePainter::tooltipAt(IDC* dc, const TablePaintArea& area, const Point& point)
{
    int32_t headerTop = area.client.top + static_cast<int32_t>(area.top);
    int32_t bodyTop = headerTop + static_cast<int32_t>(area.header);
    if (point.y < headerTop)
        return nullptr;
    int32_t x = area.client.left - static_cast<int32_t>(area.scrollLeft);
    uint32_t index = TableModel::NONE;
    int32_t left = 0;
    bool detail = model.getDetailMode();
    for (uint32_t i = 0; i < model.columnCount(); ++i) {
        Column* c = model.column(i);
        // Must skip the same columns as paintHeader, or the tooltip would belong to a neighbouring
        // column. In detail mode only the system columns can answer.
        if (!c->visible || (detail && i >= TableModel::SYSTEM_COLUMNS))
            continue;
        int32_t w = static_cast<int32_t>(c->scaledWidth);
        if (point.x >= x && point.x < x + w) {
            index = i;
            left = x;
            break;
        }
        x += w;
    }
    if (index == TableModel::NONE)
        return nullptr;
    Column* c = model.column(index);
    int32_t width = static_cast<int32_t>(c->scaledWidth);
    if (point.y < bodyTop) {
        if (index == 0)
            return createTooltip(string(model.isStrictOrdering() ? "press to active sorting mode"
                                                                 : "press to active strict ordering mode"));
        const SortKey* first = model.sortKeys();
        // Either of the two keys shown in the header takes icon space from the caption.
        bool keyed = first && (first->column.get() == c || (first->next && first->next->column.get() == c));
        int32_t room = width - (keyed && width >= 17 ? 16 : 4);
        dc->selectFont(getDefaultGUIFont());
        // A tooltip is made only for a name that is cut off; the title in brackets isn't measured.
        if (c->name.empty() || dc->getTextSize(c->name).x <= room)
            return nullptr;
        return createTooltip(c->name);
    }
    uint32_t offset = 0;
    // The point is at or below the body's top here, so the difference can't go negative before the
    // unsigned cast.
    uint64_t y = area.scrollTop + static_cast<uint64_t>(point.y - bodyTop);
    uint32_t rowIndex = model.rowAtY(y, &offset, false);
    if (rowIndex >= model.rowCount() || !c->data)
        return nullptr;
    const Row& row = model.row(rowIndex);
    // offset is the point's distance into the row, so this is the row's top on the screen.
    int32_t top = point.y - static_cast<int32_t>(offset);
    // Uses the same 2 and 3 pixel margins as the painted cell, but its height spans the category
    // strip and the comment and note lines too.
    Rect cell(left + 2, top, left + width - 3, top + static_cast<int32_t>(row.header + row.height));
    if (index == TableModel::SYSTEM_COLUMNS) {
        RowInfo info;
        if (ITableData* primary = model.getSource())
            primary->getRowInfo(row.object, info);
        if (info.icon)
            cell.left += 16;
    }
    IObject* object = related(model, c, row);
    if (!object)
        return nullptr;
    return c->data->createTooltip(dc, object, cell);
}

// Draws a row as a grid of name and value pairs, up to detailPairs on a line, right of the first
// two columns. Returns the height from top, strip not included. With lines of 20, a comment, five
// values and two pairs a line, without an alignment gap, that is 20 + 3 * 20 = 80.
uint32_t TablePainter::paintDetailRow(IDC* dc, const Row& row, const RowInfo& info, const Color& background,
                                      int32_t top, int32_t left, int32_t right)
{
    int32_t line = static_cast<int32_t>(model.lineHeight());
    Color light = SysColor(LIGHT_3D);
    ITableData* primary = model.getSource();
    // "#" and the flags column as in the one-line form, in the first line.
    int32_t x = left;
    for (uint32_t i = 0; i < 2; ++i) {
        Column* c = model.column(i);
        if (!c->visible)
            continue;
        int32_t cellLeft = x;
        x += static_cast<int32_t>(c->scaledWidth);
        fill(dc, Rect(cellLeft, top, x, top + line - 1), background);
        if (IObject* object = related(model, c, row)) {
            dc->setTextColor(info.textColor);
            c->paint(dc, object, Rect(cellLeft + 2, top, x - 3, top + line - 1), background, findText, false);
        }
    }
    int32_t start = x;
    int32_t y = top;
    fill(dc, Rect(start, y, right, y + line), background);
    int32_t textDown = getEMSize(0.1f) + 1;
    if (primary && !model.getInlineComments()) {
        string comment = primary->getComment(row.object);
        if (!comment.empty()) {
            const Color lineBackground = commentBackground(row, background);
            fill(dc, Rect(start, y, right, y + line), lineBackground);
            dc->setTextColor(info.textColor);
            drawHighlightedText(dc, string(";;; ") + comment, Rect(start + 2, y + textDown, right, y + line),
                                lineBackground, findText, true);
            y += line;
            // Each move to a new line fills its background at once, since the text that follows is
            // drawn over it.
            fill(dc, Rect(start, y, right, y + line), background);
        }
    }
    if (primary) {
        vector<string> notes;
        primary->getNotes(row.object, notes);
        for (uint32_t n = 0; n < notes.size(); ++n) {
            dc->setTextColor(Color(255, 0, 0));
            drawHighlightedText(dc, string("--- ") + notes[n], Rect(start + 2, y + textDown, right, y + line),
                                background, string(), true);
            y += line;
            fill(dc, Rect(start, y, right, y + line), background);
        }
    }
    // Columns 2 and 3 lend their widths to every label and value, so the model must have at least
    // four columns in this mode.
    int32_t nameWidth = static_cast<int32_t>(model.column(2)->scaledWidth);
    int32_t valueWidth = static_cast<int32_t>(model.column(3)->scaledWidth);
    // At least one pair, because the count is used as a divisor below.
    uint32_t pairs = model.detailPairs() ? model.detailPairs() : 1;
    uint32_t aligned = model.firstAlignedColumn();
    uint32_t count = model.columnCount();
    uint32_t slot = 0;
    // Tells whether the current line already holds a pair. The step to the next line waits until
    // another value turns up, so a full last line leaves no blank one after it.
    bool lineUsed = false;
    bool iconPending = info.icon && nameWidth > scaleToDPI(16);
    Color label = info.textColor.brightness(130);
    for (uint32_t i = TableModel::SYSTEM_COLUMNS; i < count; ++i) {
        Column* c = model.column(i);
        IObject* object = related(model, c, row);
        // A column without a value takes no slot, and later pairs move up. The row's height
        // therefore follows from its data.
        if (!object || !c->hasValue(object))
            continue;
        if (slot == 0 && lineUsed) {
            y += line;
            fill(dc, Rect(start, y, right, y + line), background);
            lineUsed = false;
        }
        if (i == aligned) {
            // Picks the slot from which the remaining columns end flush with the right side, if
            // they all have values. With 3 pairs, 12 columns and the first aligned one at 8, four
            // remain: 3 - 4 % 3 = 2, so one goes in the last slot and three fill the next line.
            // With no remainder the result equals pairs and becomes 0.
            uint32_t target = pairs - ((count - aligned) % pairs);
            if (target == pairs)
                target = 0;
            // The wanted slot is already behind on this line, so the aligned group starts a new
            // one.
            if (target < slot) {
                y += line;
                fill(dc, Rect(start, y, right, y + line), background);
                lineUsed = false;
            }
            slot = target;
        }
        int32_t px = start + static_cast<int32_t>(slot) * (nameWidth + valueWidth);
        int32_t labelLeft = px;
        // The icon goes before the first label drawn, which gives up the space for it.
        if (iconPending) {
            dc->drawIcon(px, y + (line - scaleToDPI(16)) / 2, info.icon, scaleToDPI(16));
            labelLeft += 16;
            iconPending = false;
        }
        dc->selectFont(getDefaultGUIFont());
        dc->setTextColor(label);
        // A name width of 120 leaves 110 for the label, or 94 beside the icon. The floor of 1
        // below keeps the unsigned cast from wrapping.
        int32_t labelWidth = nameWidth - 10 - (labelLeft - px);
        if (labelWidth < 1)
            labelWidth = 1;
        dc->drawTextEllipsis(labelLeft, y + textDown - 1, c->name + ":", static_cast<unsigned int>(labelWidth), true);
        // The last 8 pixels separate the value from the next label; a column no wider than that
        // shows only its label.
        if (valueWidth > 8) {
            dc->setTextColor(info.textColor);
            c->paint(dc, object, Rect(px + nameWidth, y, px + nameWidth + valueWidth - 8, y + line - 1), background,
                     findText, true);
        }
        lineUsed = true;
        if (++slot == pairs)
            slot = 0;
    }
    // y stood at the top of the last line; this makes it the row's bottom. A row without values is
    // still one line high.
    y += line;
    // The system cells' column below their first line.
    fill(dc, Rect(left, top + line - 1, start, y), background);
    // Grid: the right edges of "#" and the flags column, and the bottom.
    int32_t gx = left;
    for (uint32_t i = 0; i < 2; ++i) {
        if (!model.column(i)->visible)
            continue;
        gx += static_cast<int32_t>(model.column(i)->scaledWidth);
        vline(dc, gx - 1, top, y, light);
    }
    hline(dc, left, right, y - 1, light);
    return static_cast<uint32_t>(y - top);
}

// Paints the selected rows in view into a new bitmap. Returns null if none is in view, the width
// comes out as zero or less, or the bitmap can't be made.
Reference<IBitmap> TablePainter::createDragImage(IDC* screen, const TablePaintArea& area, const Point& grab,
                                                 int32_t* imageTop)
{
    int32_t bodyTop = area.client.top + static_cast<int32_t>(area.top + area.header);
    uint32_t offset = 0;
    uint32_t index = model.rowAtY(area.scrollTop, &offset, false);
    int32_t y = bodyTop - static_cast<int32_t>(offset);
    uint32_t first = TableModel::NONE, last = TableModel::NONE;
    int32_t firstTop = 0, lastBottom = 0;
    // Goes over the rows on the screen as paintRows does, only to find the first and last selected
    // one and their edges.
    for (uint32_t i = index; i < model.rowCount() && y < area.client.bottom; ++i) {
        const Row& row = model.row(i);
        int32_t span = row.header + row.height;
        if (model.selection().contains(row.id)) {
            if (first == TableModel::NONE) {
                first = i;
                firstTop = y;
            }
            last = i;
            lastBottom = y + span;
        }
        y += span;
    }
    if (first == TableModel::NONE)
        return nullptr;
    // The row's place in the view, which lies above the body if the row is partly scrolled away.
    // It is set before the bitmap is made, so it may change even when null is returned.
    if (imageTop)
        *imageTop = firstTop;
    int32_t width = area.client.right - area.client.left;
    // Keeps at most 200 pixels right of the grab point: grabbed at 150 in a view 900 wide, the
    // image is 350 wide.
    if (width > grab.x + 200)
        width = grab.x + 200;
    int32_t height = lastBottom - firstTop + 7;
    if (width <= 0)
        return nullptr;
    // Made from the screen's DC: a new memory DC holds a monochrome bitmap, and one compatible
    // with that would have no colours.
    HBITMAP handle = CreateCompatibleBitmap(screen->getHandle(), width, height);
    if (!handle)
        return nullptr;
    Reference<IBitmap> image(createBitmap(handle));
    Reference<IDC> dc(createCompatibleDC(screen));
    dc->selectBitmap(image);
    // A new bitmap's content is undefined, and the gaps between selected rows are not painted
    // later.
    fill(dc, Rect(0, 0, width, height), SysColor(WINDOW));
    int32_t left = -static_cast<int32_t>(area.scrollLeft);
    int32_t top = 0;
    for (uint32_t i = first; i <= last; ++i) {
        const Row& row = model.row(i);
        // width - left makes the right edge meet the image's: scrolled by 50 with a width of 350,
        // left is -50 and 400 is passed.
        if (model.selection().contains(row.id))
            paintRow(dc, i, top, left, width - left, true);
        // Unselected rows still take their space, so the selected ones stay as far apart as on the
        // screen.
        top += row.header + row.height;
    }
    // Lets go of the DC before the image is handed out, because GDI allows a bitmap to be selected
    // into only one DC at a time.
    dc = nullptr;
    return image;
}
