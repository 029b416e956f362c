/*
 * Holds one replaceable reader function and forwards predicate nodes to it, logging and returning
 * null while there is none.
 */
#include "views/predicate_reader.h"

#include "foundation/hook.h"
#include "foundation/stream.h"

namespace {
EnumPredicateReader installed = nullptr;
}

EnumPredicateReader setEnumPredicateReader(EnumPredicateReader reader) { return exchangeHook(installed, reader); }

Predicate* readEnumPredicate(const JSNode* node)
{
    if (!installed) {
        logStream << "no predicate reader" << endl;
        return nullptr;
    }
    return installed(node);
}
