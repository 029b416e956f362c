/*
 * Keeps one pair of hooks for the whole process and forwards to them; a hook that is null, as both
 * are at first, gives a null result.
 */
#include "gen/type/table_window_fill.h"

namespace {

TableWindowMaker& maker()
{
    static TableWindowMaker hook = {nullptr, nullptr};
    return hook;
}

} // namespace

TableWindowMaker setTableWindowMaker(TableWindowMaker hook)
{
    TableWindowMaker previous = maker();
    maker() = hook;
    return previous;
}

ITableWindowFill* tableWindowFill(IWindow* window)
{
    return window && maker().fillOf ? maker().fillOf(window) : nullptr;
}

ITableWindowFill* makeTableWindow(const string& title, bool tabbed)
{
    return maker().make ? maker().make(title, tabbed) : nullptr;
}
