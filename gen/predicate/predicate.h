#pragma once
// Predicates read from descriptor nodes.
#include "foundation/predicate.h"

struct JSNode;

// Builds the predicate of a descriptor node: null only for a null node (no
// predicate: always true for its user). A node that names no kind, or whose
// kind misses what it needs, is refused with its line logged and gives a
// predicate that is never true, so that an unusable predicate never opens
// what a usable one would keep closed.
Predicate* createPredicate(const JSNode* node);

// A reader installed here answers instead of the engine's kinds (tests give
// their own predicates this way); null gives the kinds back. Answers the
// previous reader.
typedef Predicate* (*PredicateReader)(const JSNode* node);
PredicateReader setPredicateReader(PredicateReader reader);

// Makes the enumerations read their predicates here.
void installPredicateReaders();
