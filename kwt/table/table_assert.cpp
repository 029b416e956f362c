/*
 * Logs the line number before fatalStop, whose message lacks it.
 */
#include "kwt/table/table_assert.h"

#include "foundation/base.h"
#include "foundation/stream.h"

void tableAssertFailed(int line)
{
    logStream << "ASSERT in kwt/table:" << line << endl;
    fatalStop("ASSERT in kwt/table");
}
