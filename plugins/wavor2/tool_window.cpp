/*
 * Shows a card's Scan, Alignment or Frequency Usage tool as a toolbar above a table of rows.
 * build() makes the object map, the pane, the toolbar and the table in that order, and may then
 * start the run. Buttons and opened rows arrive in act(), which passes start and stop to ToolRun;
 * ToolRun calls back into the window to clear, fetch and poll the map that the table displays. The
 * kind fixes the row class, the columns and the extra button.
 */
#include "plugins/wavor2/tool_window.h"

#include "plugins/wavor2/band_names.h"
#include "plugins/wavor2/network_change.h"
#include "plugins/wavor2/scan_result.h"
#include "plugins/wavor2/tool_rows.h"
#include "plugins/wavor2/wireless_icons.h"
#include "plugins/wavor2/tool_pane_window.h"
#include "plugins/wavor2/wireless_service.h"

WAVOR2_BEGIN

namespace {

enum ToolAction { ACTION_START, ACTION_STOP, ACTION_CLOSE, ACTION_CONNECT, ACTION_OPEN_ROW, ACTION_SETTINGS };

// Serves as the host of its own run: the frame answers the requests, titles and errors, and the
// three row calls here work on the object map. The map and the table may each be null when the
// host made none, so each use outside the column code tests for that.
class ToolWindow : public ToolPaneWindow<IToolRunHost> {
public:
    // run receives *this while the window is still under construction; that is fine only because
    // ToolRun's constructor stores the reference and calls nothing through it.
    ToolWindow(ToolWindowKind kind, IObject* interface)
        : Frame(interface), kind(kind), settingsProducer(nullptr), container(nullptr), tablePane(nullptr), columns(0),
          run(kind, *this)
    {
        // Every alignment window opens the one settings form of the device.
        WirelessService* service = currentWirelessService();
        if (kind == ALIGNMENT_WINDOW && service) {
            settingsProducer = service->alignmentSettingsProducer();
            if (settingsProducer)
                settingsProducer->acquire();
        }
    }
    ~ToolWindow() override
    {
        // The frame's destructor cuts too, but only after the members below are gone, so the cut
        // has to happen here first.
        cutParts();
        if (tablePane)
            tablePane->release();
        if (container)
            container->release();
        if (settingsProducer)
            settingsProducer->release();
    }

    // False when the host made no pane.
    bool build(IBase* parent, bool start);

    void loadSettings(ISettings* settings) override { loadPaneLayout(settings, tablePane, columns); }
    void saveSettings(ISettings* settings) override { savePaneLayout(settings, tablePane); }

    // The pane's window became the active one: the table takes the keys.
    void onActivate() override
    {
        if (IPaneWindow* table = paneWindow(tablePane))
            table->focus();
    }

private:
    void replied(const nv::message& reply) override { run.onReply(reply); }
    void stopRun() override { run.stop(); }
    void act(unsigned int action, IEvent* event) override;

    // columns counts what was added, for loadPaneLayout: 7 for a scan, 8 for an alignment, 2 for
    // frequency usage. Add columns through here so that the count stays right.
    void addColumn(IColumn* column, const char* caption, unsigned int width)
    {
        tablePane->addColumn(column, caption, width);
        ++columns;
    }
    void addColumns();
    void connectTo(IObject* row);

    // IToolRunHost
    void resetRows() override
    {
        if (container)
            container->clear();
    }
    void refreshRows() override
    {
        if (container)
            container->refresh();
    }
    void setRefreshPeriod(unsigned int periodMs) override
    {
        if (container)
            container->setPolling(periodMs, 0);
    }

    ToolWindowKind kind;
    IWindowProducer* settingsProducer;
    IObjectMap* container;
    ITablePane* tablePane;
    unsigned int columns;
    ToolRun run;
};

bool ToolWindow::build(IBase* parent, bool start)
{
    const ToolWindowFacts& facts = toolWindowFacts(kind);
    // The factory must match the kind: addColumns describes members of the same row class, and
    // connectTo casts scan rows to ScanResult.
    ObjectFactory rows = kind == SCAN_WINDOW        ? createScanResult
                         : kind == ALIGNMENT_WINDOW ? createAlignmentRow
                                                    : createFrequencyUsageRow;
    container = createObjectMap(rows, facts.path, false);
    if (container) {
        container->acquire();
        // The rows are asked for with the interface's id, the same id that ToolRun puts in its
        // start and stop records.
        container->addRequestField(nv::STD_ID, interfaceId());
    }
    // On failure the map made above is freed by the destructor, once createToolWindow releases the
    // window.
    if (!makePane(parent, run.title(), wirelessIcon(ICON_TOOL), true))
        return false;
    // A missing toolbar or table does not fail the build; only a missing pane does.
    if (makeToolbar(5, 4, 3, 3)) {
        addButton(0, "Start", ACTION_START);
        addButton(1, "Stop", ACTION_STOP);
        addButton(2, "Close", ACTION_CLOSE);
        if (kind == SCAN_WINDOW) {
            toolbar->layOut(0);
            // The separator takes index 3, so the extra button is number 4.
            toolbar->addSeparator(3);
            addButton(4, "Connect", ACTION_CONNECT);
        } else if (kind == ALIGNMENT_WINDOW) {
            toolbar->addSeparator(3);
            addButton(4, "Settings...", ACTION_SETTINGS);
            toolbar->layOut(0);
        } else {
            toolbar->layOut(0);
        }
    }
    tablePane = createTablePane(pane, false);
    if (tablePane) {
        tablePane->acquire();
        tablePane->setInsets(4, 4, 0, 3);
        pane->setContent(paneWindow(tablePane));
        tablePane->setContainer(container);
        addColumns();
        // Only scan rows name a network to join, so opening a row is wired for this kind alone.
        if (kind == SCAN_WINDOW)
            tablePane->setOpenListener(keep(new ActionPart<Frame, unsigned int>(this, ACTION_OPEN_ROW)));
    }
    // An alignment window waits for "Start" whoever opened it.
    if (start && kind != ALIGNMENT_WINDOW)
        run.start();
    return true;
}

void ToolWindow::addColumns()
{
    const member_type* u32 = mbr_type_generic(4);
    if (kind == SCAN_WINDOW) {
        // A sample row that serves only to tell memberOf where each member lies. It is gone when
        // the function returns, so a column must not depend on this object itself.
        ScanResult r;
        addColumn(colMACAddress(memberOf(&r, &r.address, mbr_type_Raw())), "Address", 100);
        addColumn(colString(memberOf(&r, &r.ssid, mbr_type_string())), "SSID", 60);
        addColumn(colEnum(memberOf(&r, &r.band, u32), createEnum(PLAIN_BAND_NAMES)), "Band", 60);
        addColumn(colNumber(memberOf(&r, &r.frequency, u32), 10), "Frequency", 40);
        addColumn(colInteger(memberOf(&r, &r.signalStrength, u32)), "Signal Strength", 40);
        addColumn(colString(memberOf(&r, &r.radioName, mbr_type_string())), "Radio Name", 90);
        addColumn(colString(memberOf(&r, &r.softwareVersion, mbr_type_string())), "Quendrix Version", 55);
        return;
    }
    if (kind == ALIGNMENT_WINDOW) {
        const int ABSENT = static_cast<int>(OPT_COLUMN_ABSENT);
        AlignmentRow r;
        addColumn(colMACAddress(memberOf(&r, &r.address, mbr_type_Raw())), "Address", 100);
        addColumn(colString(memberOf(&r, &r.ssid, mbr_type_string())), "SSID", 60);
        addColumn(optColInteger(memberOf(&r, &r.rxQuality, u32), ABSENT), "Rx Quality", 45);
        addColumn(optColInteger(memberOf(&r, &r.averageRxQuality, u32), ABSENT), "Avg. Rx Quality", 55);
        addColumn(optColFixedPoint(memberOf(&r, &r.lastRx, u32), 100), "Last Rx", 55);
        addColumn(optColInteger(memberOf(&r, &r.txQuality, u32), ABSENT), "Tx Quality", 45);
        addColumn(optColFixedPoint(memberOf(&r, &r.lastTx, u32), 100), "Last Tx", 55);
        addColumn(colPostfix(colNumber(memberOf(&r, &r.correct, u32), 10), "%"), "Correct", 50);
        return;
    }
    FrequencyUsageRow r;
    addColumn(colPostfix(colNumber(memberOf(&r, &r.frequency, u32), 10), "MHz"), "Frequency", 100);
    addColumn(colRatio(memberOf(&r, &r.usage, u32), 10, 0, 1000), "Usage", 100);
}

// Points the interface at the scan row's network.
void ToolWindow::connectTo(IObject* row)
{
    if (!row)
        return;
    // The cast holds because the Connect button and the open listener, the two ways here, exist
    // only in a scan window, whose map creates ScanResult rows.
    sendCommand(CMD_SETOBJ, INTERFACE_TABLE_PATH, networkChange(interfaceId(), *static_cast<ScanResult*>(row)));
}

void ToolWindow::act(unsigned int action, IEvent* event)
{
    switch (action) {
    case ACTION_START: run.start(); break;
    case ACTION_STOP: run.stop(); break;
    // Closing also stops a running tool, through onDestroy and stopRun.
    case ACTION_CLOSE: closePane(); break;
    case ACTION_CONNECT: {
        vector<unsigned int> ids;
        if (tablePane)
            tablePane->selectedIds(ids);
        // With several rows selected only the first id counts: for ids 7 and 9 the interface is
        // pointed at row 7. An empty selection does nothing, and connectTo ignores a row that is
        // no longer found.
        if (!ids.empty() && container)
            connectTo(container->objectById(ids[0]));
        break;
    }
    case ACTION_OPEN_ROW: connectTo(event ? event->row() : nullptr); break;
    case ACTION_SETTINGS:
        if (settingsProducer)
            openWindow(settingsProducer, nullptr);
        break;
    }
}

} // namespace

IBase* createToolWindow(ToolWindowKind kind, IBase* parent, IObject* interface, bool start)
{
    ToolWindow* window = new ToolWindow(kind, interface);
    if (!window->build(parent, start)) {
        // Drops the one reference the window holds on itself, which destroys it; no pane exists
        // whose end could do so later.
        window->release();
        return nullptr;
    }
    // The caller gets no reference of its own: the window's single count goes when the pane is
    // destroyed, so a caller that keeps the pointer must acquire it.
    return window;
}

WAVOR2_END
