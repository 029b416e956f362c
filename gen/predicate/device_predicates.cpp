#include "gen/predicate/device_predicates.h"

#include <stdlib.h>
#include <string.h>

#include "foundation/shared_text.h"
#include "gen/predicate/device_facts.h"

FactTextPredicate::FactTextPredicate(DeviceFactKind kind, const char* text) : kind(kind), text(sharedTextCopy(text)) {}

FactTextPredicate::~FactTextPredicate() { releaseSharedText(text); }

bool FactTextPredicate::test(const void*)
{
    switch (kind) {
    case FACT_ADDON: return hasAddon(text);
    case FACT_ARCH: return boardArch == text;
    case FACT_DAUGHTER: return daughter == text;
    }
    return false;
}

BoardPredicate::BoardPredicate(const char* t, bool useExpression)
    : text(sharedTextCopy(t)), expression(nullptr), uncompiled(useExpression)
{
}

BoardPredicate::~BoardPredicate()
{
    free(expression);
    releaseSharedText(text);
}

void BoardPredicate::compileOnce()
{
    uncompiled = false;
    // A text that does not compile leaves the plain mode.
    Regex* compiled = static_cast<Regex*>(malloc(sizeof(Regex)));
    if (compiled && compile(compiled, text, text + strlen(text), nullptr, nullptr) == 0)
        expression = compiled;
    else
        free(compiled);
}

bool BoardPredicate::test(const void*)
{
    if (uncompiled)
        compileOnce();
    if (expression)
        return match(expression, boardName.data(), boardName.data() + boardName.length());
    return boardFamily == text || boardName == text;
}

bool CapabilityPredicate::test(const void*)
{
    uint64_t word = bit / 32;
    if (word >= boardFeatures.size())
        return false;
    return (boardFeatures[static_cast<uint32_t>(word)] >> (bit % 32) & 1) != 0;
}

bool SnapformPredicate::test(const void*) { return (sfCaps >> bit & 1) != 0; }

bool HasPasswordPredicate::test(const void*) { return hasPwd; }
