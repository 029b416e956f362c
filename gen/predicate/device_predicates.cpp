/*
 * Tests the device globals at each call, so a predicate built before a login answers by the facts
 * of the moment. A board predicate works in one of three ways: plain comparison, an expression
 * from the program's table, or a fresh compile at each test when the table has no room.
 */
#include "gen/predicate/device_predicates.h"

#include <stdlib.h>
#include <string.h>

#include "foundation/shared_text.h"
#include "gen/predicate/compiled_expressions.h"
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
    : text(sharedTextCopy(t)), expression(nullptr), uncompiled(useExpression), matched(false)
{
}

BoardPredicate::~BoardPredicate() { releaseSharedText(text); }

void BoardPredicate::compileOnce()
{
    // Cleared whatever the outcome, so the table is asked once per predicate.
    uncompiled = false;
    // A text that does not compile leaves the plain mode.
    expression = compiledExpression(text, matched);
}

bool BoardPredicate::test(const void*)
{
    if (uncompiled)
        compileOnce();
    if (!matched)
        return boardFamily == text || boardName == text;
    const char* name = boardName.data();
    if (expression)
        return match(expression, name, name + boardName.length());
    // No room in the program's table: compiled for this test alone.
    Regex once;
    return compileInto(once, text) && match(&once, name, name + boardName.length());
}

bool CapabilityPredicate::test(const void*)
{
    // Bit 37 is bit 5 of word 1 and needs two stored words. The quotient stays 64 bits wide until
    // the size check, or a huge bit number could be cut to a valid index.
    uint64_t word = bit / 32;
    if (word >= boardFeatures.size())
        return false;
    return (boardFeatures[static_cast<uint32_t>(word)] >> (bit % 32) & 1) != 0;
}

bool SnapformPredicate::test(const void*) { return (sfCaps >> bit & 1) != 0; }

bool HasPasswordPredicate::test(const void*) { return hasPwd; }
