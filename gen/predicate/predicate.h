#pragma once
// Predicates read from descriptor nodes.
#include "foundation/predicate.h"

struct JSNode;

// Builds the predicate of a descriptor node; null when the node names no
// predicate that can be built.
Predicate* createPredicate(JSNode const* node);

// Until the predicate kinds are built, the reader above answers through this
// hook; without one it builds nothing.
typedef Predicate* (*PredicateReader)(JSNode const* node);
PredicateReader setPredicateReader(PredicateReader reader);
