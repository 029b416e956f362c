#pragma once
// The table menu's owner side: it adds its own items (ids from 4096) to the
// menu for the row the menu was opened on, and gets the id the user picked
// among them.
#include <stdint.h>

#include "foundation/base.h"

class IMenu;
class TableEvent;

class ITableMenuHooks : public virtual IBase {
public:
    virtual void fill(TableEvent* event, IMenu* menu) = 0;
    virtual void chosen(TableEvent* event, uint32_t id) = 0;
};
