#include "views/predicate_reader.h"

#include "foundation/stream.h"

namespace {
PredicateReader installed = nullptr;
}

void setPredicateReader(PredicateReader reader) { installed = reader; }

Predicate* readPredicate(const JSNode* node)
{
    if (!installed) {
        logStream << "no predicate reader" << endl;
        return nullptr;
    }
    return installed(node);
}
