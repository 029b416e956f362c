// The Scan window: the frame with "Connect" and "Use Network", which point
// the interface at the network of the first selected row, and a table
// whose rows open their own windows.
#include "plugins/host/field_predicates.h"
#include "plugins/wavor4/tool_window.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

namespace {

const unsigned int CMD_SETOBJ = 0xFE0003;
const unsigned int CONNECT_BUTTON = 4;
const unsigned int USE_NETWORK_BUTTON = 5;
const unsigned int INTERFACE_LIST[] = {20, 0, HOST_PATH_END};
const unsigned int INTERFACE_MODE = 2002;
const unsigned int INTERFACE_SSID = 2003;
const unsigned int INTERFACE_FREQUENCY = 2004;
const unsigned int STATION_MODE = 0;

// The row's slots, found by name on the first row and kept.
ASlotRef rowSsid = {"SSID", nullptr};
bool rowSsidResolved = false;
ASlotRef rowFrequency = {"Frequency", nullptr};
bool rowFrequencyResolved = false;

class ScanWindow : public ToolWindow {
public:
    explicit ScanWindow(IObject* iface) : ToolWindow(SCAN_TOOL, iface, scanResultMap()) {}

protected:
    void addToolButtons(IToolbar& toolbar) override
    {
        toolbar.arrange(0);
        toolbar.addSeparator(3);
        addButton(toolbar, CONNECT_BUTTON, "Connect", &ScanWindow::useNetwork);
        addButton(toolbar, USE_NETWORK_BUTTON, "Use Network", &ScanWindow::useNetwork);
    }
    void tableReady(ITablePane& table) override
    {
        table.setOpenHandler(keep(createListener(this, &ScanWindow::openRow)));
    }

private:
    void openRow(IBase* event)
    {
        IWindowProducer* producer = event ? static_cast<TableOpenEvent*>(event)->producer : nullptr;
        if (producer)
            openWindow(producer, nullptr);
    }

    // The ids come from the host's table: the first is looked up among the
    // rows, never trusted.
    void useNetwork(IBase* event)
    {
        ITablePane* table = tablePane();
        IObjectMap* found = rows();
        if (!event || !table || !found)
            return;
        vector<unsigned int> selected = table->selectedIds();
        if (selected.empty())
            return;
        IObject* row = found->findObject(selected[0]);
        if (!row)
            return;
        const unsigned char* ssidPlace = slotPlaceOf(rowSsid, rowSsidResolved, row);
        IObject* iface = interfaceObject();
        nv::message change;
        change.setU32(nv::TYPE_U32 | nv::STD_ID, iface ? iface->getID() : 0);
        change.setBool(nv::TYPE_BOOL | nv::STD_DISABLED, false);
        change.setString(nv::TYPE_STRING | INTERFACE_SSID,
                         ssidPlace ? *reinterpret_cast<const string*>(ssidPlace) : string());
        change.setU32(nv::TYPE_U32 | INTERFACE_FREQUENCY, slotValueOf(rowFrequency, rowFrequencyResolved, row));
        if (static_cast<ButtonEvent*>(event)->index == CONNECT_BUTTON)
            change.setU32(nv::TYPE_U32 | INTERFACE_MODE, STATION_MODE);
        if (IGlobalHandler* handler = getGlobalHandler())
            handler->send(CMD_SETOBJ, INTERFACE_LIST, change);
    }
};

} // namespace

IBase* openScanWindow(IObject* iface, bool start) { return ToolWindow::openMade(new ScanWindow(iface), start); }

PLUGIN_END
