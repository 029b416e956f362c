#include "gen/predicate/predicate.h"

namespace {
PredicateReader installedReader = nullptr;
}

PredicateReader setPredicateReader(PredicateReader reader)
{
    PredicateReader previous = installedReader;
    installedReader = reader;
    return previous;
}

Predicate* createPredicate(const JSNode* node) { return installedReader ? installedReader(node) : nullptr; }
