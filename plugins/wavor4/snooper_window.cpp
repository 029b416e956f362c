// The Snooper window: what one interface hears, in two tabs over the
// device's frequency, network and station tables ("Networks" shows the
// frequencies with their networks, "Stations" the networks with their
// stations). It follows the snooper's own run (its stop always sends the
// stop command, its rows stay across starts), renames itself with its
// interface, opens the snooper's settings, and keeps each table's layout
// in a settings record of its own.
#include "plugins/wavor4/tool_window.h"
#include "plugins/wavor4/wavor4.h"

// Shows one interface's snooped data as two tree tables in a tabbed pane. The constructor makes a
// container from each of the three maps and hands them to the base, and addContent later reads
// them back by position. Each table combines two neighbouring containers, so the network rows feed
// both tabs. Layouts pass through the tabs and one record per table, and the interface listener
// lives from the constructor until onEnd or the destructor, whichever comes first.
PLUGIN_BEGIN

namespace {

const unsigned int SNOOPER_SETTINGS[] = {88, 10, HOST_PATH_END};

// A map is null while the snooper service has not been built; the null is passed on for
// snooperRows to drop.
IObjectMap* containerOf(CMap* type) { return type ? type->createContainer() : nullptr; }

vector<IObjectMap*> snooperRows()
{
    vector<IObjectMap*> rows;
    // The order matters twice: addContent picks containers by index, and ToolDevice::startRows
    // polls the first one differently from the rest.
    IObjectMap* made[] = {containerOf(snooperFrequencyMap()), containerOf(snooperNetworkMap()),
                          containerOf(snooperStationMap())};
    // Dropping a null shortens the list and shifts the later entries, which is why addContent
    // insists on exactly three before it uses an index.
    for (IObjectMap* m : made)
        if (m)
            rows.push_back(m);
    return rows;
}

class SnooperWindow : public ToolWindow {
public:
    explicit SnooperWindow(IObject* iface) : ToolWindow(SNOOPER_TOOL, iface, snooperRows())
    {
        toolbarInsets[1] = toolbarInsets[2] = toolbarInsets[3] = 2;
        ifaceListener = keep(createListener(this, &SnooperWindow::onInterfaceChanged));
        // Without an owner there is nothing to listen to; subscribed stays false and unsubscribe
        // later does nothing.
        if (IObjectOwner* owner = ownerOf(iface)) {
            owner->subscribe(iface, ifaceListener);
            subscribed = true;
        }
    }
    ~SnooperWindow() override
    {
        // onEnd may have done this already, in which case the flag makes the call return at once.
        // It has to happen here and not later, while the listener and the interface are still
        // reachable.
        unsubscribe();
        // Gives back the reference addTable took; the pointer is null when the table was never
        // made.
        if (networks)
            networks->release();
        if (stations)
            stations->release();
        if (tabs)
            tabs->release();
    }
    void retitle(bool running) override
    {
        IMDIPane* pane = mdiPane();
        if (!pane)
            return;
        string title = makeTitle(running);
        // This runs on every interface change, so the title is set only when its text really
        // differs.
        if (!(pane->getTitle() == title))
            pane->setTitle(title);
    }
    // Each table keeps its layout in a record of its own, whose number the
    // window's settings keep under the table's key.
    void saveSettings(ISettings* settings, unsigned int level) override
    {
        // tabs is null until addContent has run, and then there is no layout to keep.
        if (!tabs || !settings)
            return;
        tabs->saveLayout(settings, level);
        saveTable(settings, level, "net", networks);
        saveTable(settings, level, "sta", stations);
    }
    void loadSettings(ISettings* settings) override
    {
        if (!tabs || !settings)
            return;
        tabs->loadLayout(settings);
        loadTable(settings, "net", networks);
        loadTable(settings, "sta", stations);
    }

protected:
    void addToolButtons(IToolbar& toolbar) override
    {
        toolbar.addSeparator(3);
        addButton(toolbar, 4, "Settings...", &SnooperWindow::openSettings);
    }
    void addContent(IMDIPane& pane) override
    {
        const vector<IObjectMap*>& rows = containerList();
        CMap* generic = snooperGenericMap();
        tabs = createTabbedPane();
        if (!tabs || !generic || rows.size() != 3)
            return;
        tabs->addRef();
        pane.setContent(tabs);
        // Signal strength belongs to stations, which this tab does not hold. The other tab hides
        // the count of networks, which only frequencies have, and the band. The counts passed to
        // addTable must match these array lengths.
        const char* networkHidden[] = {"Signal"};
        const char* stationHidden[] = {"Band", "Networks"};
        networks = addTable(*generic, "Networks", rows[0], rows[1], networkHidden, 1, 2);
        stations = addTable(*generic, "Stations", rows[1], rows[2], stationHidden, 2, 1);
    }
    void onEnd() override { unsubscribe(); }

private:
    ITablePane* addTable(CMap& generic, const char* name, IObjectMap* upper, IObjectMap* lower,
                         const char* const* hidden, int hiddenCount, unsigned int secondKey)
    {
        ITablePane* table = createTablePane(false, generic);
        // A table that fails leaves its pointer null; saving, loading and the destructor each test
        // for that.
        if (!table)
            return nullptr;
        table->addRef();
        tabs->addTab(name, table);
        table->setContainer(createCombinedMap(upper, lower));
        table->setDisplayOption(1);
        table->setSortOrder(-1, 0);
        // The columns come from the generic map, and they have to be in the table before
        // hideColumn can take some away by caption.
        generic.addColumns(table);
        for (int i = 0; i < hiddenCount; ++i)
            table->hideColumn(hidden[i], 0);
        vector<unsigned int> keys;
        keys.push_back(0);
        keys.push_back(secondKey);
        table->setKeyColumns(keys);
        return table;
    }
    static void saveTable(ISettings* settings, unsigned int level, const char* key, ITablePane* table)
    {
        if (!table)
            return;
        unsigned int number = 0xFFFFFFFFu; // none stored yet: a new record
        settingsNumber(settings, key, number);
        // number goes in as the record wanted and comes back as the record given. On a first save
        // it goes in as 0xFFFFFFFF and might return as 7; 7 is then stored under the key, and the
        // next save reuses record 7.
        ISettings* record = getSettings(number, &number, level);
        if (!record)
            return;
        table->saveLayout(record);
        settings->set(key, packData(number));
    }
    static void loadTable(ISettings* settings, const char* key, ITablePane* table)
    {
        unsigned int number = 0;
        // With no number stored yet, the table keeps the columns and hidden set that addTable gave
        // it; loading creates no record.
        if (!table || !settingsNumber(settings, key, number))
            return;
        if (ISettings* record = getSettings(number, nullptr, 0x4000))
            table->loadLayout(record);
    }
    void openSettings(IBase*)
    {
        if (IObjectHolder* holder = getObjectHolder(SNOOPER_SETTINGS))
            openWindow(holder->producer(), nullptr);
    }
    // The run's state is unchanged by a rename, so it is read afresh and only the name part of the
    // title can differ.
    void onInterfaceChanged(IBase*) { retitle(run().running()); }
    void unsubscribe()
    {
        if (!subscribed)
            return;
        // Cleared before the call, so a second pass through here cannot unsubscribe twice.
        subscribed = false;
        if (IObjectOwner* owner = ownerOf(interfaceObject()))
            owner->unsubscribe(interfaceObject(), ifaceListener);
    }

    ITabbedPane* tabs = nullptr;
    ITablePane* networks = nullptr;
    ITablePane* stations = nullptr;
    BoundListener* ifaceListener = nullptr;
    bool subscribed = false;
};

} // namespace

IBase* openSnooperWindow(IObject* iface) { return ToolWindow::openMade(new SnooperWindow(iface), false); }

PLUGIN_END
