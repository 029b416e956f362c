#pragma once
// Predicate nodes of descriptor files are read by the descriptor engine,
// which sits above the enumerations: it installs its reader here.
class Predicate;
struct JSNode;

typedef Predicate* (*PredicateReader)(const JSNode* node);

void setPredicateReader(PredicateReader reader);
// The installed reader's predicate; null (logged) while none is installed.
Predicate* readPredicate(const JSNode* node);
