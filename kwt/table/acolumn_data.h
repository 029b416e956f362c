#pragma once
// Column data drawn as one line of text: the text in the row's font, the
// find match marked, right-aligned unless the column or detail mode asks
// for the left; a tooltip with the whole text when the cell cuts it.
#include "kwt/table/column_data.h"

class AColumnData : public IColumnData {
public:
    explicit AColumnData(bool leftAligned) : leftAligned(leftAligned) {}

    int paint(IDC* dc, IObject* row, const Rect& cell, const Color& highlight, const string& findText,
              bool detail) override;
    IWindow* createTooltip(IDC* dc, IObject* row, const Rect& cell) override;
    IFont* getFont(IObject* row) override;
    // The byte position of the text within the cell text, 0xFFFFFFFF when absent.
    virtual uint32_t find(IObject* row, const string& text);

protected:
    // Whether the text in the row's font is wider than the cell.
    bool isCut(IDC* dc, IObject* row, const string& text, const Rect& cell);

    bool leftAligned;
};
