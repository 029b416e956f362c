#pragma once
// The plug-in's assertion on its own bookkeeping (a listener list it
// keeps): the line "ASSERT in wireless: <condition>" on the error log,
// then the end of the process. Never used on what the device sends.
#include "plugins/wavor2/support/support_namespace.h"

WAVOR2_BEGIN

[[noreturn]] void wirelessAssertion(const char* condition);

WAVOR2_END
