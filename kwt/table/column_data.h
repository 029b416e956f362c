#pragma once
// What a table column asks about each cell: the column itself does not know
// what it shows. A row is passed as its object, whose address is the record.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/color.h"
#include "foundation/geometry.h"
#include "foundation/string.h"
#include "foundation/listener.h"
#include "kwt/model/iobject.h"

class IConvertor;
class IDC;
class IFont;
class IWindow;

class IColumnData : public virtual IBase {
public:
    virtual ~IColumnData() {}
    // Draws the cell and answers the width used; detail is set in detail mode.
    virtual int paint(IDC* dc, IObject* row, const Rect& cell, const Color& highlight, const string& findText,
                      bool detail) = 0;
    virtual IWindow* createTooltip(IDC* dc, IObject* row, const Rect& cell) = 0;
    virtual bool alwaysHasValue() = 0;
    virtual bool hasValue(IObject* row) = 0;
    virtual string getText(IObject* row) = 0;
    // A strict order of two rows.
    virtual bool less(IObject* a, IObject* b) = 0;
    // Fires when the column's texts may have changed; null when they never do.
    virtual IListener* notifier() = 0;
    // The row's group in category mode, 0xFFFFFFFF for none.
    virtual uint32_t getCategory(IObject* row) = 0;
    virtual string getCategoryName(IObject* row) = 0;
    virtual IFont* getFont(IObject* row) = 0;
    virtual IConvertor* getConvertor() { return nullptr; }
};
