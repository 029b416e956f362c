#pragma once
// The rows a user selected in a table window, as command slots see them:
// the count first (a bound check stops there), the ids, and the object of
// an id.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/event.h"
#include "foundation/vector.h"

class IObject;

class ISlotRows : public virtual IBase {
public:
    virtual ~ISlotRows() {}
    // The number of rows selected, without listing them.
    virtual uint32_t count() = 0;
    // Appends the selected rows' ids; answers how many.
    virtual uint32_t ids(vector<uint32_t>& out) = 0;
    // The object of a row id; null when the table has none.
    virtual IObject* object(uint32_t id) = 0;
    // Told (with an empty event) whenever the selection changes.
    virtual void addSelectionListener(EventListener* listener) = 0;
    virtual void removeSelectionListener(EventListener* listener) = 0;
};
