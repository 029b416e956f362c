/*
 * Turns mouse and key actions into changes of the model's selected and marked ids, its anchor and
 * its focused row. A mouse click takes two steps: press() chooses and sets the anchor, and
 * release() may cut a larger choice down to that anchor, guided by the flags modifierClick and
 * anchorOnComment that the press left behind. Keys go through navigationTarget(), which changes
 * nothing, and then focusRow(), which moves focus and anchor together. Rows come in as indexes and
 * are turned into ids for the model, so each index has to be checked against rowCount() first.
 */
#include "kwt/table/table_selection.h"

TableSelection::TableSelection(TableModel& model, ISelectionOwner* owner) : model(model), owner(owner) {}

void TableSelection::setSelected(uint32_t row, bool on)
{
    if (on)
        model.select(idOf(row));
    else
        model.deselect(idOf(row));
}

// Marks take the place of selection here, but focus and anchor move as for a row press. The caller
// has already checked the row.
void TableSelection::pressComment(uint32_t row, bool ctrl)
{
    if (!ctrl || single) {
        // As with rows, a marked line pressed keeps the rest until release.
        if (!isMarked(row)) {
            model.clearSelection();
            model.anchorRow = NONE;
        }
        modifierClick = false;
        model.mark(idOf(row));
    } else {
        // Tells release() to leave the marks as this press made them.
        modifierClick = true;
        if (isMarked(row))
            model.unmark(idOf(row));
        else
            model.mark(idOf(row));
    }
    // With this set, release() marks the anchor's comment line again instead of selecting the row.
    anchorOnComment = true;
    model.anchorRow = model.focusedRow = row;
    owner->selectionNotified();
}

void TableSelection::press(uint32_t row, bool shift, bool ctrl, bool onComment)
{
    if (row != NONE && row >= model.rowCount())
        row = NONE;
    if (row != NONE && onComment && !shift)
        return pressComment(row, ctrl);
    anchorOnComment = false;
    // In single selection Shift and Ctrl don't keep the old choice.
    bool plain = (!shift && !ctrl) || single;
    if (plain && !(row != NONE && isSelected(row))) {
        // A selected row keeps a multi-selection while pressed, so that it can
        // be dragged; the release reduces it.
        model.clearSelection();
        model.anchorRow = NONE;
    }
    if (row == NONE) {
        owner->selectionNotified();
        return;
    }
    uint32_t anchor = model.anchorRow;
    if (shift && anchor != NONE && anchor < model.rowCount()) {
        modifierClick = !single;
        // Both ends are left out of the loop. Anchor 2 and row 5 select 3 and 4 here, anchor 5 and
        // row 2 do the same; the pressed row follows below, and the anchor keeps the state it had.
        uint32_t from = anchor < row ? anchor + 1 : row + 1;
        uint32_t to = anchor < row ? row : anchor;
        for (uint32_t r = from; r < to; ++r)
            setSelected(r, true);
        setSelected(row, true);
        model.anchorRow = model.focusedRow = row;
        owner->selectionNotified();
        return;
    }
    if (ctrl) {
        modifierClick = !single;
        setSelected(row, !isSelected(row));
    } else {
        modifierClick = false;
        setSelected(row, true);
    }
    model.anchorRow = model.focusedRow = row;
    owner->selectionNotified();
}

// Does the second half of a plain press: a multi-selection that was kept for a possible drag
// shrinks to the anchor. Selected rows and marked lines count together, so one row plus one marked
// line is reduced too.
bool TableSelection::release()
{
    uint32_t anchor = model.anchorRow;
    bool hasAnchor = anchor != NONE && anchor < model.rowCount();
    if (!modifierClick && model.selection().size() + model.markedIds().size() > 1) {
        model.clearSelection();
        if (hasAnchor && anchorOnComment)
            model.mark(idOf(anchor));
        else if (hasAnchor)
            setSelected(anchor, true);
        owner->selectionNotified();
    }
    return hasAnchor;
}

// The anchor stays where it was; the focus moves even when the choice is kept.
void TableSelection::contextClick(uint32_t row, bool onComment)
{
    if (row == NONE || row >= model.rowCount())
        return;
    // What is chosen already stays chosen with the rest, so that the menu
    // acts on all of it; anything else becomes the one choice.
    if (onComment ? !isMarked(row) : !isSelected(row)) {
        model.clearSelection();
        if (onComment)
            model.mark(idOf(row));
        else
            setSelected(row, true);
        owner->selectionNotified();
    }
    model.focusedRow = row;
}

uint32_t TableSelection::navigationTarget(uint32_t key, const RowView& view) const
{
    uint32_t count = model.rowCount();
    if (count == 0)
        return NONE;
    uint32_t last = count - 1;
    // Row indexes may be out of date after rows have gone, so the top is held to the last row and
    // a focus beyond the end counts as none.
    uint32_t top = view.top < count ? view.top : last;
    uint32_t focused = model.focusedRow < count ? model.focusedRow : NONE;
    switch (key) {
    case HOME: return 0;
    case END: return last;
    case UP: {
        uint32_t from = focused != NONE ? focused : top;
        return from > 0 ? from - 1 : 0;
    }
    case DOWN: {
        uint32_t from = focused != NONE ? focused : top;
        return from < last ? from + 1 : last;
    }
    case PAGE_UP:
        // The first press goes to the top row in view, and the next one goes a page beyond it:
        // with top 30 and page 10, first 30, then 20.
        if (focused != top)
            return top;
        return top > view.page ? top - view.page : 0;
    case PAGE_DOWN: {
        // The row at the bottom edge may be cut off, so the one above it is the target. With 100
        // rows, bottom 20 and page 18 the focus goes to 19, then to 37.
        uint32_t bottom = view.bottom > 0 ? view.bottom - 1 : 0;
        if (bottom > last)
            bottom = last;
        if (focused == NONE || focused < bottom)
            return bottom;
        // Comparing the rows left avoids a sum that could pass the last row.
        return last - bottom > view.page ? bottom + view.page : last;
    }
    default: return focused;
    }
}

void TableSelection::focusRow(uint32_t row, bool shift, bool ctrl)
{
    if (row == NONE || row >= model.rowCount())
        return;
    model.focusedRow = row;
    anchorOnComment = false;
    uint32_t anchor = model.anchorRow;
    if (shift && !single && anchor != NONE && anchor < model.rowCount()) {
        // Moving back over selected rows thus shrinks the range.
        bool set = !isSelected(row);
        // Adding the largest unsigned value wraps round and so steps back by one.
        uint32_t step = anchor < row ? 1 : static_cast<uint32_t>(-1);
        // The loop starts at the anchor, which is the row the last key left. With 3 to 5 selected
        // and the anchor on 5, Shift and Up find 4 selected, so 5 is deselected and 4 stays.
        for (uint32_t r = anchor; r != row; r += step)
            setSelected(r, set);
        setSelected(row, true);
    } else if (!ctrl || single) {
        model.clearSelection();
        setSelected(row, true);
    }
    // Ctrl alone gets here with the selection untouched: just focus and anchor move.
    model.anchorRow = row;
    owner->selectionNotified();
}

void TableSelection::space(bool shift, bool ctrl)
{
    uint32_t row = model.focusedRow;
    if (row == NONE || row >= model.rowCount())
        return;
    if (ctrl)
        setSelected(row, !isSelected(row));
    focusRow(row, shift, ctrl);
}

bool TableSelection::selectAll()
{
    if (single)
        return false;
    for (uint32_t r = 0; r < model.rowCount(); ++r)
        model.select(idOf(r));
    owner->selectionNotified();
    return true;
}
