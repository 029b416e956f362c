/*
 * Both overloads share one running count: a refusal that also gives its source place logs two
 * lines but still adds only one.
 */
#include "gen/type/descriptor_error.h"

#include "foundation/stream.h"

namespace {
unsigned int refusedCount = 0;
}

bool refuseDescriptor(const string& line)
{
    ++refusedCount;
    logStream << line << endl;
    return false;
}

bool refuseDescriptor(const string& line, const char* source, int sourceLine)
{
    ++refusedCount;
    logStream << line << endl;
    logStream << "ASSERT in " << source << ":" << sourceLine << endl;
    return false;
}

unsigned int refusedDescriptorCount() { return refusedCount; }
