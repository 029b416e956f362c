/*
 * Shows the results of a query in a table with a row count beneath, and, when the query has
 * parameters, a form with buttons above it. The constructor connects the state listener, the
 * result map and the status bar first; a query without parameters is then started at its end,
 * while one with parameters waits for its button. State changes pass through onState() to the
 * inherited runningChanged(), and ended() detaches the listener before it stops the query.
 */
#include "gen/run_window/query_window.h"

#include "api/container/object_map.h"
#include "api/container/running_event.h"
#include "api/packer/ipacker.h"
#include "foundation/message.h"
#include "gen/form/object_pane.h"
#include "gen/table_window/table_pane.h"
#include "kwt/gdi/dpi.h"
#include "kwt/mdi/mdi_pane.h"
#include "kwt/menu/toolbar.h"
#include "kwt/panes/surrounded_pane.h"
#include "kwt/status_bar/status_bar.h"
#include "kwt/status_bar/status_text.h"
#include "kwt/table/itable.h"

namespace {

// Field 0 of the status bar is the table's row count.
const uint32_t TABLE_STATUS_WEIGHT = 10;

} // namespace

// The object is packed as a trial instead of its fields being counted, so one that packs nothing
// counts as having no parameters, as does null or an object without a packer.
bool queryHasParameters(IObject* object)
{
    IPacker* packer = object ? object->getPacker() : nullptr;
    if (!packer)
        return false;
    nv::message msg;
    packer->pack(msg, object);
    // An empty message flattens to its header alone.
    return msg.flattenSize() >= 3;
}

QueryWindow::QueryWindow(IObjectQuery* q, int mode, bool ac, bool autoScroll, bool oneShot)
    : RunWindow(q->getQueryObject(), ac), query(q), parameters(queryHasParameters(q->getQueryObject()))
{
    int gap = getEMSize(0.4f);
    nextStatusField = 1;
    mdi = createMDIPane(runWindowTitle(shown->getName(), query->isRunning()), shown->getIcon(), gap, 0);
    mdi->setInsets(Insets(0, 0, 0, 0));
    watchFrame(mdi.get());

    formPane = new ObjectPane(shown.get(), mode, false);
    pane = formPane;
    // Without parameters the form pane still serves as pane and takes the table as a persistent,
    // but its window is not placed here and no buttons are made.
    if (parameters) {
        Reference<ISurroundedPane> top(createSurroundedPane(gap, 0));
        top->setCenter(formPane->window());
        toolbar = createToolbar(true);
        toolbar->setInsets(Insets(gap, gap, gap, gap));
        // A one-shot query gets "Get" and no Stop button; Close is left out when the window closes
        // by itself.
        addButtons(oneShot ? "Get" : "Start", !oneShot, !autoClose);
        top->setRight(toolbar.get());
        mdi->setTop(top.get());
    }

    stateListener = createListener<QueryWindow>(this, &QueryWindow::onState);
    query->setStateListener(stateListener.get());

    resultsArea = createSurroundedPane(0, 0);
    tablePane = createTablePane(false, true);
    tablePane->getTable()->setAutoScroll(autoScroll);
    tablePane->setMap(query->getResults());
    if (parameters)
        resultsArea->setInsets(Insets(0, gap, 0, 0));
    resultsArea->setCenter(tablePane->getRoot());
    formPane->addPersistent(static_cast<IPersistent*>(tablePane.get()));
    mdi->setCenter(resultsArea.get());

    status = createStatusBar();
    status->addField(0);
    status->setFieldWeight(0, TABLE_STATUS_WEIGHT);
    Reference<IStatusText> rows(createStatusText(status.get(), 0));
    tablePane->getTable()->setStatusText(rows.get());
    resultsArea->setBottom(status.get());

    // Started after everything else is in place, so that state changes and rows meet a finished
    // window; without parameters there is no button to start it.
    if (!parameters)
        query->start(nullptr);
}

QueryWindow::~QueryWindow() {}

void* QueryWindow::cast(unsigned int id)
{
    if (id == TYPE_ID_OBJECT_WINDOW)
        return static_cast<IObjectWindow*>(this);
    if (id == TYPE_ID_OBJECT_PANE)
        return static_cast<IObjectPane*>(this);
    if (id == TYPE_ID_TABLE_PANE)
        return tablePane ? tablePane->cast(id) : nullptr;
    if (id == TYPE_ID_TOOLBAR)
        return toolbar.get();
    return outer ? outer->cast(id) : nullptr;
}

void QueryWindow::onState(IEvent* event) { runningChanged(static_cast<RunningEvent*>(event)->running()); }

void QueryWindow::ended()
{
    query->clearStateListener();
    query->stop();
}

IWindow* createQueryWindow(IObjectQuery* query, int mode, bool autoClose, bool autoScroll, bool oneShot)
{
    if (!query)
        return nullptr;
    QueryWindow* window = new QueryWindow(query, mode, autoClose, autoScroll, oneShot);
    return window->frame();
}
