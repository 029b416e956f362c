#include "views/predicate_reader.h"

#include "foundation/stream.h"

namespace {
EnumPredicateReader installed = nullptr;
}

void setEnumPredicateReader(EnumPredicateReader reader) { installed = reader; }

Predicate* readEnumPredicate(const JSNode* node)
{
    if (!installed) {
        logStream << "no predicate reader" << endl;
        return nullptr;
    }
    return installed(node);
}
