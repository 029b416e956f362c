#pragma once
// Regular expressions of board predicates compiled once per text for the
// program's life: every load's board predicates test the same few texts,
// and a predicate that owns no compiled expression holds nothing its load's
// drop would lose (Predicate::holdsOnlySetObjects). The table has a fixed
// room; a text that finds none is compiled again at each use.
#include "foundation/regex.h"

// The compiled expression of the text, null when the table has no room for
// it (compileInto then); compiles says whether the text compiles at all.
const Regex* compiledExpression(const char* text, bool& compiles);
// The text compiled into the caller's room; false when it does not compile.
bool compileInto(Regex& room, const char* text);
