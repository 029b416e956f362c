/*
 * Shows what the snooper hears in two tables and turns toolbar clicks into starts and stops. The
 * window is the host of its own SnooperRun: the run calls back into it to change the title and to
 * set up, refresh and poll the three object maps. The first table combines frequencies with
 * networks, the second networks with stations. Rows of different classes therefore share a table,
 * and a column either reads a field common to both or tests the row's kind. build() makes the maps
 * first, then the pane, the toolbar and the tabs with their tables.
 */
#include "plugins/wavor2/snooper_window.h"

#include "plugins/wavor2/band_names.h"
#include "plugins/wavor2/settings_records.h"
#include "plugins/wavor2/snooper_records.h"
#include "plugins/wavor2/snooper_run.h"
#include "plugins/wavor2/tool_pane_window.h"
#include "plugins/wavor2/wireless_service.h"

WAVOR2_BEGIN

namespace {

// addButton() ties these values to the buttons, and act() gets them back.
enum SnooperAction { SNOOPER_START, SNOOPER_STOP, SNOOPER_CLOSE, SNOOPER_SETTINGS };

const unsigned int FREQUENCIES_PATH[] = {88, 11, OLDER_PATH_END};
const unsigned int NETWORKS_PATH[] = {88, 12, OLDER_PATH_END};
const unsigned int STATIONS_PATH[] = {88, 13, OLDER_PATH_END};

// The cast is unchecked, so the rows of these maps must be SnooperRecords. A null row gets a
// number meant to match none of the kinds, which lets the three tests below be called without a
// null check.
unsigned int kindOf(IObject* row) { return row ? static_cast<SnooperRecord*>(row)->kind : 0xFFFFFFFFu; }
bool isFrequency(IObject* row) { return kindOf(row) == SNOOPER_FREQUENCY; }
bool isNetwork(IObject* row) { return kindOf(row) == SNOOPER_NETWORK; }
bool isStation(IObject* row) { return kindOf(row) == SNOOPER_STATION; }

// The stations table mixes networks and stations, whose address and SSID
// sit at different places: the cell comes from the column of the row's
// own class.
class ColumnByKind : public Counted<IColumn> {
public:
    // Takes a reference on both columns and gives it back in the destructor, so callers can pass
    // columns they have just created and forget them.
    ColumnByKind(IColumn* network, IColumn* station) : network(network), station(station)
    {
        network->acquire();
        station->acquire();
    }
    ~ColumnByKind() override
    {
        network->release();
        station->release();
    }
    string cellText(const void* row) override
    {
        IColumn* c = of(row);
        // A row that is neither network nor station gets an empty cell.
        return c ? c->cellText(row) : string();
    }
    int barPerMille(const void* row) override
    {
        IColumn* c = of(row);
        // -1 lies outside the per mille range and so differs from 0, which would be an empty bar.
        return c ? c->barPerMille(row) : -1;
    }

private:
    IColumn* of(const void* row)
    {
        // The table passes rows as untyped pointers. They must have been IObject pointers before,
        // since a cast from void* adjusts nothing.
        IObject* object = static_cast<IObject*>(const_cast<void*>(row));
        return isNetwork(object) ? network : isStation(object) ? station : nullptr;
    }
    IColumn* network;
    IColumn* station;
};

class SnooperWindow : public ToolPaneWindow<ISnooperRunHost> {
public:
    // The run gets a reference to a window still under construction. That works because its
    // constructor only stores the reference and calls nothing on it.
    explicit SnooperWindow(IObject* interface) : Frame(interface), tabs(nullptr), run(*this)
    {
        // The pointers start as null because the destructor also runs after a build() that gave up
        // early, and it releases just what is set.
        for (int i = 0; i < SNOOPER_MAP_COUNT; ++i)
            maps[i] = nullptr;
        tables[0] = tables[1] = nullptr;
    }
    ~SnooperWindow() override
    {
        // Runs while the tables, tabs and maps are still held. The releases after it match the
        // acquire() calls in addTable(), build() and makeMap().
        cutParts();
        for (ITablePane* table : tables)
            if (table)
                table->release();
        if (tabs)
            tabs->release();
        for (IObjectMap* map : maps)
            if (map)
                map->release();
    }

    // False when the host made no pane.
    bool build(IBase* parent);

    void loadSettings(ISettings* settings) override
    {
        for (int t = 0; t < 2; ++t) {
            TableSettings mine(settings, TABLE_KEYS[t]);
            // The column count comes from add() and is 0 until build() has filled the table, so a
            // layout can only be loaded after that.
            loadPaneLayout(&mine, tables[t], columns[t]);
        }
    }
    void saveSettings(ISettings* settings) override
    {
        for (int t = 0; t < 2; ++t) {
            TableSettings mine(settings, TABLE_KEYS[t]);
            savePaneLayout(&mine, tables[t]);
        }
    }

private:
    static const char* const TABLE_KEYS[2];

    void replied(const nv::message& reply) override { run.onReply(reply); }
    void stopRun() override { run.stop(); }
    // A renamed interface shows in the title at once.
    void interfaceChanged() override { run.interfaceChanged(); }
    void act(unsigned int action, IEvent* event) override;

    IObjectMap* makeMap(ObjectFactory factory, const unsigned int* path)
    {
        // The result can be null and is stored as such. The host methods further down test for it,
        // so a missing map is passed over while the others keep working.
        IObjectMap* map = createObjectMap(factory, path, false);
        if (map) {
            map->acquire();
            map->setFlag(1);
        }
        return map;
    }
    ITablePane* addTable(int index, const char* title, IObjectMap* first, IObjectMap* second);
    void add(int table, IColumn* column, const char* caption, unsigned int width)
    {
        // Columns have to be added through here, or the count that loadSettings() hands on no
        // longer fits the table. The table must exist, which is why build() calls this only after
        // addTable() succeeded.
        tables[table]->addColumn(column, caption, width);
        ++columns[table];
    }

    // ISnooperRunHost
    void cancelPending() override { cancelRequests(replies); }
    string title() override { return shownTitle; }
    void setMapRequestField(SnooperMap map, unsigned int key, unsigned int value) override
    {
        if (maps[map])
            maps[map]->addRequestField(key, value);
    }
    void refreshMap(SnooperMap map) override
    {
        if (maps[map])
            maps[map]->refresh();
    }
    void setMapPolling(SnooperMap map, unsigned int periodMs, unsigned int option) override
    {
        if (maps[map])
            maps[map]->setPolling(periodMs, option);
    }

    IObjectMap* maps[SNOOPER_MAP_COUNT];
    ITabbedPane* tabs;
    ITablePane* tables[2]; // networks, stations
    unsigned int columns[2] = {0, 0};
    SnooperRun run;
};

// Same order as tables: 0 holds the networks, 1 the stations.
const char* const SnooperWindow::TABLE_KEYS[2] = {"net", "sta"};

ITablePane* SnooperWindow::addTable(int index, const char* title, IObjectMap* first, IObjectMap* second)
{
    ITablePane* table = createTablePane(tabs, false);
    if (!table)
        return nullptr;
    table->acquire();
    // Stored at once, so the destructor releases the table whatever happens later.
    tables[index] = table;
    if (tabs)
        tabs->addTab(title, paneWindow(table));
    // A combined map needs both parts. If one is missing the table still appears, but with no
    // container behind it.
    IObjectMap* rows = first && second ? createCombinedMap(first, second) : nullptr;
    table->setContainer(rows);
    table->setFlag(1);
    table->setSecond(0xFFFFFFFFu, 0);
    return table;
}

bool SnooperWindow::build(IBase* parent)
{
    watchInterface();
    maps[SNOOPER_FREQUENCIES] = makeMap(createSnooperFrequency, FREQUENCIES_PATH);
    maps[SNOOPER_NETWORKS] = makeMap(createSnooperNetwork, NETWORKS_PATH);
    maps[SNOOPER_STATIONS] = makeMap(createSnooperStation, STATIONS_PATH);
    // Only a missing pane makes build() fail. Without a toolbar or tabs the window goes on with
    // what it has. The maps made above are released by the destructor.
    if (!makePane(parent, run.makeTitle(), nullptr, false))
        return false;
    // Five places: buttons take 0, 1, 2 and 4, and place 3 goes to layOut().
    if (makeToolbar(5, 2, 2, 2)) {
        addButton(0, "Start", SNOOPER_START);
        addButton(1, "Stop", SNOOPER_STOP);
        addButton(2, "Close", SNOOPER_CLOSE);
        toolbar->layOut(3);
        addButton(4, "Settings...", SNOOPER_SETTINGS);
    }
    tabs = createTabbedPane(pane);
    if (tabs) {
        tabs->acquire();
        pane->setContent(paneWindow(tabs));
    }

    // The two local records only tell memberOf() where a field lies within its class. They are
    // gone when build() returns, and the cells are read from the rows of the maps.
    const member_type* u32 = mbr_type_generic(4);
    SnooperNetwork n;
    SnooperStation s;
    if (addTable(0, "Networks", maps[SNOOPER_FREQUENCIES], maps[SNOOPER_NETWORKS])) {
        // Columns without optCol() also read frequency rows, through the places of
        // SnooperNetwork's fields. Such a field must therefore lie at the same place in both kinds
        // of row.
        add(0, colPostfix(optColNumber(memberOf(&n, &n.frequency, u32), 10), "MHz"), "Frequency", 70);
        add(0, colEnum(memberOf(&n, &n.band, u32), createEnum(TABLE_BAND_NAMES)), "Band", 50);
        // Frequency rows have no address or SSID to show, so the kind is tested before the field
        // is read.
        add(0, optCol(colMACAddress(memberOf(&n, &n.address, mbr_type_Raw())), isNetwork), "Address", 105);
        add(0, optCol(colString(memberOf(&n, &n.ssid, mbr_type_string())), isNetwork), "SSID", 65);
        // The ratio is in tenths of a percent, so the upper limit 1000 is 100%.
        add(0, colRatio(memberOf(&n, &n.useOfFreq, u32), 10, 0, 1000), "Of Freq (%)", 80);
        add(0, optCol(colRatio(memberOf(&n, &n.useOfTraf, u32), 10, 0, 1000), isNetwork), "Of Traf. (%)", 80);
        add(0, colBitrate(memberOf(&n, &n.bandwidth, u32)), "Bandwidth", 70);
        add(0, optCol(colNumber(memberOf(&n, &n.networkCount, u32), 10), isFrequency), "Networks", 35);
        add(0, colNumber(memberOf(&n, &n.stationCount, u32), 10), "Stations", 35);
        tables[0]->setNumberList(0, 2);
    }
    if (addTable(1, "Stations", maps[SNOOPER_NETWORKS], maps[SNOOPER_STATIONS])) {
        add(1, colPostfix(optColNumber(memberOf(&s, &s.frequency, u32), 10), "MHz"), "Frequency", 70);
        add(1,
            new ColumnByKind(colMACAddress(memberOf(&n, &n.address, mbr_type_Raw())),
                             colMACAddress(memberOf(&s, &s.address, mbr_type_Raw()))),
            "Address", 110);
        add(1,
            new ColumnByKind(colString(memberOf(&n, &n.ssid, mbr_type_string())),
                             colString(memberOf(&s, &s.ssid, mbr_type_string()))),
            "SSID", 65);
        add(1, optCol(colInteger(memberOf(&s, &s.signalStrength, u32)), isStation), "Signal", 60);
        // Network rows are read here through SnooperStation's fields, so the untested columns of
        // this table need common places as well.
        add(1, colRatio(memberOf(&s, &s.useOfFreq, u32), 10, 0, 1000), "Of Freq. (%)", 80);
        add(1, colRatio(memberOf(&s, &s.useOfTraf, u32), 10, 0, 1000), "Of Traf. (%)", 80);
        add(1, colBitrate(memberOf(&s, &s.bandwidth, u32)), "Bandwidth", 70);
        // The field is named through the station record but shown for network rows only, so
        // stationCount too must lie where SnooperNetwork has it.
        add(1, optCol(colNumber(memberOf(&s, &s.stationCount, u32), 10), isNetwork), "Stations", 35);
        tables[1]->setNumberList(0, 1);
    }
    return true;
}

void SnooperWindow::act(unsigned int action, IEvent*)
{
    switch (action) {
    case SNOOPER_START: run.start(); break;
    case SNOOPER_STOP: run.stop(); break;
    case SNOOPER_CLOSE: closePane(); break;
    case SNOOPER_SETTINGS: {
        // Without a wireless service, or when it offers no producer, the button does nothing.
        WirelessService* service = currentWirelessService();
        IWindowProducer* settings = service ? service->snooperSettingsProducer() : nullptr;
        if (settings)
            openWindow(settings, nullptr);
        break;
    }
    }
}

} // namespace

IBase* createSnooperWindow(IBase* parent, IObject* interface)
{
    SnooperWindow* window = new SnooperWindow(interface);
    if (!window->build(parent)) {
        // Dropping the window runs its destructor, which copes with a half-built one.
        window->release();
        return nullptr;
    }
    return window;
}

IBase* SnooperSettings::createWindow(IBase* parent)
{
    // Unlike the row windows, these views are not wrapped as read-only, since the user edits the
    // settings here.
    IObjectWindow* w = createObjectWindow(parent, this, false);
    if (!w)
        return nullptr;
    w->addView("Multiple Channels", booleanView(&multipleChannels), NO_GROUP);
    w->addView("Channel Time", numberView(&channelTime, 10, 0, 0xFFFFFFFFu, "ms", false), NO_GROUP);
    w->addBreak();
    w->addView("Receive Errors", booleanView(&receiveErrors), NO_GROUP);
    w->finish();
    return w;
}

WAVOR2_END
