#pragma once
// Predicates read from descriptor nodes.
#include "foundation/predicate.h"

struct JSNode;

// Builds the predicate of a descriptor node; null when the node names no
// predicate that can be built.
Predicate* createPredicate(const JSNode* node);

// Until the predicate kinds are built, the reader above answers through this
// hook; without one it builds nothing.
typedef Predicate* (*PredicateReader)(const JSNode* node);
PredicateReader setPredicateReader(PredicateReader reader);
