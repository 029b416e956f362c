#include "foundation/assertion.h"

#include <stdio.h>

#include "foundation/base.h"
#include "foundation/stream.h"

void assertionFailed(const char* area, int line)
{
    // Static: the stop keeps a pointer to its text for a crash dump to find.
    static char text[160];
    snprintf(text, sizeof text, "ASSERT in %s:%d", area, line);
    logStream << text << endl;
    fatalStop(text);
}
