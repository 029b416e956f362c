#include "gen/predicate/predicate.h"

#include "foundation/hook.h"

namespace {
PredicateReader installedReader = nullptr;
}

PredicateReader setPredicateReader(PredicateReader reader) { return exchangeHook(installedReader, reader); }

Predicate* createPredicate(const JSNode* node) { return installedReader ? installedReader(node) : nullptr; }
