#pragma once
// The window of a device search: the query's parameters in a form with
// "Start" (or "Get" for a one-shot query), "Stop" and "Close" beside it,
// the results in a table pane below and a status bar under the table. A
// query without parameters has neither form nor buttons and starts as the
// window opens. The title ends with " (Running)" while the query runs.
#include "api/container/object_query.h"
#include "gen/run_window/run_window.h"

class ISurroundedPane;
class TablePane;

class QueryWindow : public RunWindow {
public:
    QueryWindow(IObjectQuery* query, int mode, bool autoClose, bool autoScroll, bool oneShot);
    ~QueryWindow() override;

    // TYPE_ID_OBJECT_WINDOW the window, TYPE_ID_OBJECT_PANE the pane,
    // TYPE_ID_TABLE_PANE the results' pane, TYPE_ID_TOOLBAR the buttons,
    // anything else the frame's answer.
    void* cast(unsigned int id) override;
    TablePane* getTablePane() { return tablePane.get(); }
    IObjectQuery* getQuery() { return query.get(); }
    bool hasParameters() const { return parameters; }

protected:
    IStatusBar* fieldBar() override { return status.get(); }
    bool isRunning() override { return query->isRunning(); }
    void run() override { query->start(nullptr); }
    void halt(bool) override { query->stop(); }
    void ended() override;

private:
    void onState(IEvent* event);

    Reference<IObjectQuery> query;
    Reference<ISurroundedPane> resultsArea;
    Reference<TablePane> tablePane;
    bool parameters;
};

// True when the packer of the object writes something: a query whose
// object packs to nothing has no parameters to show.
bool queryHasParameters(IObject* object);

// A new query window, answered as its frame (null without a query).
IWindow* createQueryWindow(IObjectQuery* query, int mode, bool autoClose, bool autoScroll, bool oneShot);
