#pragma once
// How clicks and navigation keys change the table's selection, anchor and
// focused row. It works on the model's state and tells its owner once per
// user action that the selection may have changed; the owner hands that on
// to the selection listeners and the status text.
#include <stdint.h>

#include "kwt/table/table_model.h"

class ISelectionOwner {
public:
    virtual ~ISelectionOwner() {}
    virtual void selectionNotified() = 0;
};

// The view facts the page keys need, in row indexes.
struct RowView {
    uint32_t top;    // first row in view
    uint32_t bottom; // the row at the view's bottom edge (possibly partly shown)
    uint32_t page;   // rows that one page scroll moves
};

class TableSelection {
public:
    enum : uint32_t { NONE = TableModel::NONE };
    // Key codes of the navigation keys (the virtual-key values).
    enum Key : uint32_t { PAGE_UP = 0x21, PAGE_DOWN = 0x22, END = 0x23, HOME = 0x24, UP = 0x26, DOWN = 0x28 };

    TableSelection(TableModel& model, ISelectionOwner* owner);

    void setSingleSelection(bool on) { single = on; }
    bool isSingleSelection() const { return single; }

    // Left button down on a row (NONE below the last row or on a strip);
    // onComment when it landed on the row's comment line, which a plain or
    // Ctrl press then marks instead of selecting the row.
    void press(uint32_t row, bool shift, bool ctrl, bool onComment = false);
    // Left button up that ended no drag, resize or header press: answers
    // whether the activate-on-select event is due (there is an anchor).
    bool release();
    // Right button up on a row, before the menu opens; onComment when it
    // landed on the row's comment line, which the menu then acts on.
    void contextClick(uint32_t row, bool onComment = false);

    // The row a navigation key moves the focus to, or NONE without rows.
    uint32_t navigationTarget(uint32_t key, const RowView& view) const;
    // Moves the focus to row and updates the selection as the keys do.
    void focusRow(uint32_t row, bool shift, bool ctrl);
    // Space on the table: Ctrl flips the focused row, then the key update.
    void space(bool shift, bool ctrl);
    // Every row selected; false (nothing done) in single selection.
    bool selectAll();

private:
    uint32_t idOf(uint32_t row) const { return model.row(row).id; }
    bool isSelected(uint32_t row) const { return model.selection().contains(idOf(row)); }
    bool isMarked(uint32_t row) const { return model.markedIds().contains(idOf(row)); }
    void pressComment(uint32_t row, bool ctrl);
    void setSelected(uint32_t row, bool on);

    TableModel& model;
    ISelectionOwner* owner;
    bool single = false;
    bool modifierClick = false;
    bool anchorOnComment = false; // the anchor row was pressed on its comment line
};
