#pragma once
// The label-column protocol through which nested forms line up their label
// columns (type id 109).
#include "foundation/base.h"
#include "foundation/type_ids.h"

class IFieldTable : public virtual IBase {
public:
    enum { TYPE_ID = TYPE_ID_FIELD_TABLE };
    // The width this window needs for its label column, its own left inset
    // included.
    virtual unsigned int minimumColumnWidth() = 0;
    // The label-column width the enclosing form imposes.
    virtual void setColumnWidth(unsigned int width) = 0;
};

inline IFieldTable* fieldTableOf(IBase* window)
{
    return window ? static_cast<IFieldTable*>(window->cast(IFieldTable::TYPE_ID)) : nullptr;
}
