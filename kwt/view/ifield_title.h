#pragma once
// The title of a field, which shows the state of the field's rows (one per
// view that shares the title) as the colour of its text.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/type_ids.h"

class IWindow;

// The state of one row of a title.
enum FieldState : uint32_t {
    FIELD_UNCHANGED = 0,       // shows the stored value, which is valid
    FIELD_CHANGED = 1,         // edited, valid
    FIELD_CHANGED_INVALID = 2, // edited, not valid
    FIELD_INVALID = 3,         // the stored value as loaded is not valid
    FIELD_UNLISTED = 4,        // valid but none of the offered choices
};

class IFieldTitle : public virtual IBase {
public:
    enum { TYPE_ID = TYPE_ID_FIELD_TITLE };
    // Withdraws one disable().
    virtual void enable() = 0;
    virtual void disable() = 0;
    virtual bool isEnabled() = 0;
    // Registers a view's row; rows are numbered from 0.
    virtual unsigned int addRow() = 0;
    virtual void setState(unsigned int row, unsigned int state) = 0;
    virtual bool isModified(unsigned int row) = 0;
    virtual bool isInvalid(unsigned int row) = 0;
    virtual bool isLoadedState(unsigned int row) = 0;
    virtual ~IFieldTitle() {}
};

// The window's own title when it answers 208; a new adapter when it shows a
// text (6); else null.
IFieldTitle* fieldTitleOf(IWindow* window);
