/*
 * Keeps the installed window makers, null until set, and the opener for menu entries, which is
 * never null, so openTypeWindow calls it without a check.
 */
#include "gen/type/run_window_maker.h"

#include "gen/type/ctype.h"

namespace {
RunWindowMaker installed = {nullptr, nullptr, nullptr, nullptr, nullptr};
} // namespace

RunWindowMaker setRunWindowMaker(const RunWindowMaker& maker)
{
    RunWindowMaker previous = installed;
    installed = maker;
    return previous;
}

const RunWindowMaker& runWindowMaker() { return installed; }

namespace {

void openDirectly(CType* type) { type->open(false); }

TypeWindowOpener typeOpener = openDirectly;

} // namespace

TypeWindowOpener setTypeWindowOpener(TypeWindowOpener opener)
{
    TypeWindowOpener previous = typeOpener;
    // Null brings the default back, which keeps the opener callable.
    typeOpener = opener ? opener : openDirectly;
    return previous;
}

void openTypeWindow(CType* type) { typeOpener(type); }
