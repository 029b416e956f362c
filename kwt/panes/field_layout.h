#pragma once
// The form pane's arithmetic without windows: rows of a right-aligned label,
// a value and an optional extra window, or full-width rows, all seen as items
// of the size protocol. Forms nested in full-width rows line up their label
// columns with this one's through NestedForms.
#include <stdint.h>

#include "foundation/geometry.h"
#include "foundation/vector.h"
#include "kwt/panes/layout_items.h"

const uint32_t FIELD_NO_ITEM = 0xFFFFFFFFu;

// One row as item indices, FIELD_NO_ITEM where the row has no such window.
// A row with neither label nor value is a full-width row showing its extra.
struct FieldRowItems {
    uint32_t label;
    uint32_t value;
    uint32_t extra;
    bool sharedLabel; // no label of its own: it shares the one above it
};

class NestedForms {
public:
    // The label column the item needs when it is a form itself, or -1.
    virtual int minimumColumnWidth(unsigned int item) = 0;
    // The label column imposed on the item; ignored by items that are no form.
    virtual void setColumnWidth(unsigned int item, unsigned int width) = 0;

protected:
    ~NestedForms() {}
};

struct FieldParams {
    int gap;
    Insets insets;
    unsigned int columnWidth; // the label column an enclosing form imposes
    bool expand;              // ask for at least the space on offer
    uint32_t scrollBar;       // the scroll bar's item, or FIELD_NO_ITEM
    // The widest extra window of a value row: the size pass finds it, the
    // layout pass uses it.
    unsigned int extraWidth;
};

// What a layout pass leaves for the scroll bar, counted in shown rows.
struct FieldScroll {
    int first;    // the first row shown, moved up where room was left below
    int shown;    // rows that take room
    int page;     // rows that fit from the position the pass started at
    bool settled; // the pass kept the position it started at
};

bool fieldRowShown(LayoutItems& items, const FieldRowItems& row);
// The pane's own label column, its left inset included.
unsigned int fieldMinimumColumnWidth(LayoutItems& items, NestedForms& forms, const vector<FieldRowItems>& rows,
                                     const FieldParams& p);
int fieldBaseline(LayoutItems& items, const vector<FieldRowItems>& rows, int height);
// Also passes the label column on to nested forms and sets p.extraWidth.
Point fieldComputeSize(LayoutItems& items, NestedForms& forms, const vector<FieldRowItems>& rows, FieldParams& p,
                       int width, int height);
// Places the rows from the scroll position (used while the scroll bar is
// visible) and hides those that do not fit; fromScroll keeps the position
// even where rows above it would fit.
FieldScroll fieldLayout(LayoutItems& items, NestedForms& forms, const vector<FieldRowItems>& rows, const FieldParams& p,
                        const Rect& area, int scrollPosition, bool fromScroll);
