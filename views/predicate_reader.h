#pragma once
// Predicate nodes of descriptor files are read by the descriptor engine,
// which sits above the enumerations: it installs its reader here.
class Predicate;
struct JSNode;

typedef Predicate* (*EnumPredicateReader)(const JSNode* node);

EnumPredicateReader setEnumPredicateReader(EnumPredicateReader reader);
// The installed reader's predicate; null (logged) while none is installed.
Predicate* readEnumPredicate(const JSNode* node);
