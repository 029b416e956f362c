/*
 * Writes the failed condition to the error log and flushes it before the process ends, so the line
 * is not lost.
 */
#include "plugins/wavor2/wireless_assertion.h"

#include "plugins/wavor2/support/ostream.h"
#include "plugins/wavor2/support/plugin_memory.h"

WAVOR2_BEGIN

void wirelessAssertion(const char* condition)
{
    errorLogStream() << "ASSERT in wireless: " << condition << "\n";
    errorLogStream().flush();
    pluginAbort();
}

WAVOR2_END
