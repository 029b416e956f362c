#include "gen/predicate/compiled_expressions.h"

#include <stdlib.h>
#include <string.h>

namespace {

// Texts come from device descriptors: the room is fixed, never grown, and a
// row once filled is kept (predicates point at its expression).
struct Compiled {
    char* text;        // owned copy
    Regex* expression; // null: the text does not compile
};
const unsigned int room = 32;
Compiled table[room];
unsigned int filled = 0;

} // namespace

bool compileInto(Regex& into, const char* text)
{
    return compile(&into, text, text + strlen(text), nullptr, nullptr) == 0;
}

const Regex* compiledExpression(const char* text, bool& compiles)
{
    for (unsigned int i = 0; i < filled; ++i)
        if (strcmp(table[i].text, text) == 0) {
            compiles = table[i].expression != nullptr;
            return table[i].expression;
        }
    const size_t length = strlen(text);
    Regex* expression = static_cast<Regex*>(malloc(sizeof(Regex)));
    char* copy = static_cast<char*>(malloc(length + 1));
    if (filled == room || !expression || !copy) {
        free(expression);
        free(copy);
        Regex once;
        compiles = compileInto(once, text);
        return nullptr;
    }
    memcpy(copy, text, length + 1);
    compiles = compileInto(*expression, text);
    if (!compiles) {
        free(expression);
        expression = nullptr;
    }
    table[filled++] = Compiled{copy, expression};
    return expression;
}
