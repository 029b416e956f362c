/*
 * Logs the failing line and flushes the log before pluginFatal() ends the process, so the message
 * gets out first.
 */
#include "plugins/wavor4/wireless_assertion.h"

#include "plugins/common/ostream.h"
#include "plugins/common/plugin_memory.h"

PLUGIN_BEGIN

void wirelessAssertion(int line)
{
    errorLogStream() << "ASSERT in wireless:" << line << "\n";
    errorLogStream().flush();
    pluginFatal("wireless assertion");
}

PLUGIN_END
