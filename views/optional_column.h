#pragma once
// An inner column shown only for some rows: a state of 1 shows it, 2 shows it
// grey, 0 shows nothing (no text, no paint, the default font, and the lowest
// sort order). Subclasses say which state each row is in.
#include <stdint.h>

#include "foundation/base.h"
#include "kwt/table/column_data.h"

class OptionalColumn : public IColumnData {
public:
    explicit OptionalColumn(IColumnData* inner) : inner(inner) {}

    int paint(IDC* dc, IObject* row, const Rect& cell, const Color& highlight, const string& findText,
              bool detail) override;
    IWindow* createTooltip(IDC* dc, IObject* row, const Rect& cell) override;
    bool alwaysHasValue() override { return false; }
    bool hasValue(IObject* row) override;
    string getText(IObject* row) override;
    bool less(IObject* a, IObject* b) override;
    IListener* notifier() override { return inner->notifier(); }
    uint32_t getCategory(IObject* row) override;
    string getCategoryName(IObject* row) override;
    IFont* getFont(IObject* row) override;

protected:
    virtual uint32_t state(IObject* row) = 0;
    virtual void checkPaintable() {}

    Reference<IColumnData> inner;
};
