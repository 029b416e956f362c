/*
 * Logs the source line of the failed condition, then stops the process.
 */
#include "kwt/window/assert_window.h"

#include "foundation/base.h"
#include "foundation/stream.h"

void windowAssertFailed(int line)
{
    logStream << "ASSERT in kwt/window:" << line << endl;
    fatalStop("ASSERT in kwt/window");
}
