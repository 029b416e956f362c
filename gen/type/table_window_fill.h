#pragma once
// A table window as descriptor types and services fill it: the operations
// of a pane go to its current pane; a tabbed window gets one pane per
// listed type. The window layer makes them (setTableWindowMaker); the
// window answers this interface to the type query TYPE_ID_TABLE_WINDOW,
// which the maker's fillOf asks.
#include "foundation/string.h"
#include "foundation/type_ids.h"
#include "gen/type/cmap.h"

class IWindow;

class ITableWindowFill : public IMapPane {
public:
    enum { TYPE_ID = TYPE_ID_TABLE_WINDOW };
    // A new pane, made the current one, in a tab of that title.
    virtual void addPane(const string& title) = 0;
    virtual IWindow* getWindow() = 0;
};

// The window layer's two halves: a new window, and the fill of a window
// (null for any other window).
struct TableWindowMaker {
    ITableWindowFill* (*make)(const string& title, bool tabbed);
    ITableWindowFill* (*fillOf)(IWindow* window);
};
// Answers the previous maker; the default makes no window and finds none.
TableWindowMaker setTableWindowMaker(TableWindowMaker maker);
// The fill of a window, or null when it is no table window.
ITableWindowFill* tableWindowFill(IWindow* window);
// A new table window through the maker, or null.
ITableWindowFill* makeTableWindow(const string& title, bool tabbed);
