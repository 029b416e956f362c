#pragma once
// The table's own bookkeeping going wrong stops the process after one log
// line naming the line; data from the device never reaches these.
#include "foundation/assertion.h"

#define TABLE_ASSERT(condition) ZV_ASSERT("kwt/table", condition)
