#pragma once
// The plug-in's assertion on its own bookkeeping (a slot name it set
// itself, a listener list it keeps): the line "ASSERT in wireless:<line>"
// on the error log, then the end of the process. Never used on what the
// device sends.
#include "plugins/common/plugin_namespace.h"

PLUGIN_BEGIN

[[noreturn]] void wirelessAssertion(int line);

PLUGIN_END
