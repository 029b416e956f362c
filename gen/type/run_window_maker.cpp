#include "gen/type/run_window_maker.h"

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
