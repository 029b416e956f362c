/*
 * Plugs free functions into the service code's hooks, so that services can add, group, illustrate
 * and clear launcher entries, and installs the window, icon, flag and lookup hooks beside them.
 * Each entry that is added is also recorded in one list, and clearing works from that list alone.
 * Choosing an entry and calling openService both end in openServiceWindow, which shares one
 * producer per service.
 */
#include "app/session/service_hooks.h"

#include "app/session/service_window_producer.h"

#include <string.h>

#include "app/files/file_window.h"

#include "foundation/event.h"
#include "foundation/vector.h"
#include "gen/service/service.h"
#include "gen/service/service_launcher.h"
#include "gen/slots/flag_slots.h"
#include "gen/table_window/object_table_window.h"
#include "gen/type/icon_list.h"
#include "gen/type/type_field_lookup.h"
#include "kwt/gdi/icon_sheet.h"
#include "kwt/launcher/launcher.h"
#include "kwt/model/flag.h"
#include "kwt/window/iwindow.h"

namespace {

IObject* wrapProducer(IWindowProducer* producer) { return serviceProducerObject(producer); }

// Opens the service's window in the workspace when the entry is chosen (or
// raises the one open).
class ServiceOpener : public EventListener {
public:
    explicit ServiceOpener(IService* service) : service(service) {}
    void onEvent(IEvent*) override { openServiceWindow(service); }

private:
    IService* service; // the registry keeps it while the entry exists
};

struct Made {
    string group; // empty for an entry of the root
    Reference<IMenuEntry> entry;
};

// The vector is allocated on first use and not deleted, so no destructor drops the entries'
// references while the program exits.
vector<Made>& made()
{
    static vector<Made>* entries = new vector<Made>();
    return *entries;
}

void addEntry(IService* service, const string& text, unsigned int iconIndex, unsigned int position)
{
    IMenuEntry* entry = new MenuEntry(text, iconIndex ? getIcon(iconIndex) : nullptr, new ServiceOpener(service));
    // The empty group marks a root entry; clearEntries chooses its way of removal by it.
    made().add(Made{string(), entry});
    addToLauncher(entry, position);
}

void addGroupEntry(IService* service, const string& group, const string& text, unsigned int position)
{
    IMenuEntry* entry = new MenuEntry(text, nullptr, new ServiceOpener(service));
    made().add(Made{group, entry});
    addLauncherSubEntry(entry, group, position);
}

void setGroupIcon(const string& group, unsigned int iconIndex, unsigned int position)
{
    setLauncherIcon(group, getIcon(iconIndex), position);
}

void clearEntries()
{
    vector<Made> gone;
    // Emptying the shared list first means that an entry added during the removal is not lost or
    // walked twice, while gone keeps the old entries referenced until the end.
    gone.swap(made());
    forgetServiceProducers();
    // Declared after gone, so it is destroyed before it, while the entries still exist.
    LauncherBatch batch;
    for (uint32_t i = 0; i < gone.size(); ++i) {
        if (gone[i].group.empty()) {
            // The record does not say which of the two menus holds a root entry, so it is taken
            // out of both.
            getLauncherRoot()->remove(gone[i].entry.get());
            getLauncherMore()->remove(gone[i].entry.get());
        } else {
            removeLauncherSubEntry(gone[i].group, gone[i].entry.get());
        }
    }
}

IIcon* sheetIcon(unsigned int index) { return getIcon(index); }

// The device's file list gets what needs local files.
void setUpServiceWindow(const char* name, IWindow* window)
{
    // The match is exact and case-sensitive; a null name is passed over.
    if (name && strcmp(name, "Files") == 0)
        setUpFileWindow(window);
}

} // namespace

void installServiceHooks()
{
    ServiceLauncher launcher;
    launcher.add = addEntry;
    launcher.addToGroup = addGroupEntry;
    launcher.setGroupIcon = setGroupIcon;
    launcher.clear = clearEntries;
    setServiceLauncher(launcher);
    setServiceProducerWrapper(wrapProducer);
    installTableWindowMaker();
    setServiceWindowSetUp(setUpServiceWindow);
    setTypeIconSource(sheetIcon);
    // The cast fixes the signature, which picks the overload where createFlag has several.
    setFlagMaker(static_cast<IFlag* (*)(char, const string&, const Color&, int)>(createFlag));
    installTypeFieldLookup();
}

bool openService(const char* group, const char* name)
{
    ServiceEntry* service = getService(group, name);
    if (!service)
        return false;
    openServiceWindow(service);
    return true;
}
