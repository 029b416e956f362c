#pragma once
// How an object's row looks, as every row source of objects answers it:
// the object's flags, icon and colour, the icon greyed when the packer's
// enable flag (tag 1) is off.
#include "api/object/object.h"
#include "kwt/table/row_info.h"

void fillRowInfo(IObject* object, RowInfo& info);
