/*
 * Builds the Wireless Tables window with its five tabs and carries out the buttons and row actions
 * of the Registration tab. createWirelessTables refreshes the service's maps, makes the window and
 * lets one function per tab attach a map and its columns. A column knows only the offset and type
 * of a member, and reads it from whatever row it is handed, so a tab's columns must fit the class
 * of its rows. User actions come back as events to WirelessService, which works either on the
 * table's selection or on the single row of the event.
 */
#include "plugins/wavor2/wireless_tables.h"

#include "plugins/wavor2/access_rules.h"
#include "plugins/wavor2/band_names.h"
#include "plugins/wavor2/aironet.h"
#include "plugins/wavor2/key_fields.h"
#include "plugins/wavor2/member_listener.h"
#include "plugins/wavor2/rate_columns.h"
#include "plugins/wavor2/registration_entry.h"
#include "plugins/wavor2/security_profile.h"
#include "plugins/wavor2/station_actions.h"
#include "plugins/wavor2/tandrel_dual.h"
#include "plugins/wavor2/wavelan.h"
#include "plugins/wavor2/wds_interface.h"
#include "plugins/wavor2/wireless_interface.h"
#include "plugins/wavor2/wireless_service.h"

WAVOR2_BEGIN

namespace {

// The list ends at the entry without a name, not at number 0, because 0 is also the number of
// "station". The order of the entries is not numeric, so look up by number and never by position.
const MapEntry MODE_NAMES[] = {
    {0, "station"},        {6, "station wds"},        {1, "ap bridge"}, {2, "bridge"},
    {3, "alignment only"}, {4, "tandrel dual slave"}, {5, "wds slave"}, {0, nullptr},
};

const unsigned int BAND_ONLY_G = 100;

const MapEntry PROFILE_MODES[] = {
    {0, "none"}, {1, "static keys optional"}, {2, "static keys required"}, {3, "dynamic keys"}, {0, nullptr},
};
const MapEntry AUTHENTICATION_TYPES[] = {
    {0, "WPA PSK"}, {1, "WPA2 PSK"}, {2, "WPA EAP"}, {3, "WPA2 EAP"}, {0, nullptr},
};
const MapEntry CIPHERS[] = {{4, "tkip"}, {3, "aes ccm"}, {0, nullptr}};

const unsigned int NO_PROFILE = 0xFFFFFFFFu;
const int NO_SIGNAL = -95;

const int COPY_ICON = 303;
const int RESET_ICON = 307;
const unsigned int ROW_ACTION_FLAG = 1;

// A key column: the host's factories have no masked form, so the plug-in
// shows the key as one mask character per character of its own.
class MaskedKeyColumn : public IColumn {
public:
    // The count starts at zero and the creator takes no reference, so a new column can be handed
    // straight to addColumn, and whoever acquires it there keeps it alive.
    explicit MaskedKeyColumn(const member& m) : m(m), refcnt(0) {}
    IBase* acquire() override
    {
        ++refcnt;
        return this;
    }
    void release() override
    {
        // The object may be gone after this line, so nothing may touch a member behind it.
        if (countedRelease(refcnt))
            delete this;
    }
    int getRefcnt() const override { return refcnt; }
    string cellText(const void* row) override
    {
        // The offset is added to the bare row pointer, so it must have been measured from the same
        // address the table passes as the row, and the member there must be a string.
        return maskedKey(*reinterpret_cast<const string*>(static_cast<const char*>(row) + m.offset));
    }
    // A per-mille share lies between 0 and 1000, so -1 cannot be mistaken for one.
    int barPerMille(const void*) override { return -1; }

private:
    member m;
    int refcnt;
};

// The interface view holds rows of several classes, each with its MAC
// address at a place of its own: the column reads the row's own member
// (rows of the host's own interfaces show none).
class InterfaceMacColumn : public IColumn {
public:
    InterfaceMacColumn() : refcnt(0) {}
    IBase* acquire() override
    {
        ++refcnt;
        return this;
    }
    void release() override
    {
        if (countedRelease(refcnt))
            delete this;
    }
    int getRefcnt() const override { return refcnt; }
    string cellText(const void* row) override
    {
        // The row arrives as a void pointer and is taken to be the address of its IObject part,
        // the same address the offsets of the Interfaces tab are measured from.
        const byte_vector* address = addressOf(static_cast<IObject*>(const_cast<void*>(row)));
        return address ? macAddress2string(*address) : string();
    }
    int barPerMille(const void*) override { return -1; }

private:
    static const byte_vector* addressOf(IObject* row)
    {
        // The casts are unchecked and rest on the type number alone, so each case must name the
        // class that the factory of that number makes. For 35 the common base is used, because
        // that number covers both cards and virtual access points. The view's filter also lets
        // types 2 and 6 through; they have no case here and get an empty cell.
        switch (row->getType()) {
        case 35: return &static_cast<WirelessInterfaceBase*>(row)->macAddress;
        case 36: return &static_cast<WdsInterface*>(row)->macAddress;
        case 38: return &static_cast<TandrelDualInterface*>(row)->macAddress;
        case 5: return &static_cast<AironetInterface*>(row)->macAddress;
        case 13: return &static_cast<WavelanInterface*>(row)->macAddress;
        default: return nullptr;
        }
    }
    int refcnt;
};

// The container call names no tab, and neither do the column and button calls that follow, so a
// tab has to be filled completely before the next one is added.
void addTab(ITableWindow* window, const char* name, IObjectMap* rows)
{
    window->addTab(name);
    window->setContainer(rows);
}

void addInterfacesTab(ITableWindow* w, IObjectMap* rows)
{
    addTab(w, "Interfaces", rows);
    // The radio's members are the card's; a view row is only read through
    // them when the row test says it is a radio.
    WirelessInterface* card = nullptr;
    const char* base = nullptr;
    // base is captured by reference, which lets it be set further down, but it must be set before
    // the first call of at.
    auto at = [&](const void* place, const member_type* type) {
        return member{static_cast<unsigned int>(static_cast<const char*>(place) - base), type};
    };
    // Offsets only: no card is made.
    alignas(WirelessInterface) static char layout[sizeof(WirelessInterface)];
    // The other tabs measure their offsets on a local record. A card cannot be made just for that:
    // its constructor needs a device record and starts a hardware holder.
    card = reinterpret_cast<WirelessInterface*>(layout);
    // WirelessInterface has a second base class, so the address of the whole card and that of its
    // IObject part need not be the same. Rows are handed over as IObject, hence the offsets count
    // from there.
    base = reinterpret_cast<const char*>(static_cast<IObject*>(card));
    const member_type* u32 = mbr_type_generic(4);
    // Name, type and MTU are read without a row test, so they have to be members that the rows of
    // every class in the view have at the same offset.
    w->addColumn(colString(at(&card->name, mbr_type_string())), "Name", 100);
    w->addColumn(colString(at(&card->typeText, mbr_type_string())), "Type", 95);
    w->addColumn(colNumber(at(&card->mtu, u32), 10), "MTU", 40);
    w->addColumn(new InterfaceMacColumn, "MAC Address", 105);
    // Mode, band and frequency exist only in WirelessInterface. Without the isRadioRow test the
    // column would read past the members of a virtual access point or a WDS row and show whatever
    // lies there.
    w->addColumn(optCol(colEnum(at(&card->mode, u32), createEnum(MODE_NAMES)), isRadioRow), "Mode", 45);
    // Adds the number 100 with its own text to the band names taken from TABLE_BAND_NAMES.
    IEnum* bands = createDefaultEnum(createEnum(TABLE_BAND_NAMES), BAND_ONLY_G, "2.4GHz-only-G");
    w->addColumn(optCol(colEnum(at(&card->band, u32), bands), isRadioRow), "Band", 45);
    w->addColumn(optCol(colPostfix(colNumber(at(&card->frequency, u32), 10), "MHz"), isRadioRow), "Frequency", 55);
    // The SSID belongs to the base that cards and virtual access points share, so the wider test
    // for type 35 is enough here.
    w->addColumn(optCol(colString(at(&card->ssid, mbr_type_string())), isType35Row), "SSID", 60);
}

void addAccessListTab(ITableWindow* w, IObjectMap* rows)
{
    addTab(w, "Access List", rows);
    // The record serves only to work out member offsets. The columns keep the offset and not the
    // address, so it may go out of scope when the function returns.
    ApAccessRule r;
    w->addColumn(colMACAddress(memberOf(&r, &r.macAddress, mbr_type_Raw())), "MAC Address", 115);
    w->addColumn(colEnum(memberOf(&r, &r.interface, mbr_type_generic(4)), createInterfaceEnum()), "Interface", 100);
    w->addColumn(colBoolean(memberOf(&r, &r.authentication, mbr_type_generic(1))), "Authentication", 100);
    w->addColumn(colBoolean(memberOf(&r, &r.forwarding, mbr_type_generic(1))), "Forwarding", 80);
    w->addColumn(new MaskedKeyColumn(memberOf(&r, &r.privateKey, mbr_type_string())), "Private Key", 80);
}

void addRegistrationTab(ITableWindow* w, IObjectMap* rows, WirelessService* service)
{
    addTab(w, "Registration", rows);
    RegistrationEntry e;
    const member_type* u32 = mbr_type_generic(4);
    w->addColumn(colEnum(memberOf(&e, &e.interface, u32), createInterfaceEnum()), "Interface", 65);
    w->addColumn(colString(memberOf(&e, &e.radioName, mbr_type_string())), "Radio Name", 80);
    w->addColumn(colMACAddress(memberOf(&e, &e.macAddress, mbr_type_Raw())), "MAC Address", 115);
    w->addColumn(colBoolean(memberOf(&e, &e.accessPoint, mbr_type_generic(1))), "AP", 45);
    // Two members share one cell: rate[0], a slash, then rate[1], in the order of the Tx/Rx
    // heading. Both numbers go through the same rate names.
    IConvertor* rates = optDoubleConvertor(memberOf(&e, &e.rate[0], u32), enumConvertor(createEnum(RATE_NAMES)),
                                           memberOf(&e, &e.rate[1], u32), enumConvertor(createEnum(RATE_NAMES)), '/');
    w->addColumn(optColText(rates), "Tx/Rx Rate", 65);
    // The member counts thousandths of the second named in the heading: 2500 stands for 2.5 s.
    w->addColumn(colFixedPoint(memberOf(&e, &e.lastActivity, u32), 1000), "Last Activity (s)", 65);
    w->addColumn(colInteger(memberOf(&e, &e.signalStrength, u32)), "Signal Strength (dBm)", 80);
    w->addColumn(colBoolean(memberOf(&e, &e.wds, mbr_type_generic(1))), "WDS", 25);
    w->addColumn(colInterval(memberOf(&e, &e.uptime, u32), 1), "Uptime", 60);

    w->addButton(createListener(service, &WirelessService::onCopyToAccessList), "Copy to Access List", COPY_ICON);
    w->addButton(createListener(service, &WirelessService::onResetStations), "Reset", RESET_ICON);
    // The button and the row action of this name lead to the same method, which takes the table's
    // selection and not the row of the event. The actions below it go by the row.
    w->addRowAction("Copy to Access List", createListener(service, &WirelessService::onCopyToAccessList),
                    ROW_ACTION_FLAG);
    w->addRowAction("Ping", createListener(service, &WirelessService::onPing), ROW_ACTION_FLAG);
    w->addRowAction("MAC Ping", createListener(service, &WirelessService::onMacPing), ROW_ACTION_FLAG);
    w->addRowAction("Telnet", createListener(service, &WirelessService::onTelnet), ROW_ACTION_FLAG);
    w->addRowAction("MAC Telnet", createListener(service, &WirelessService::onMacTelnet), ROW_ACTION_FLAG);
    w->addRowAction("Lantern", createListener(service, &WirelessService::onLantern), ROW_ACTION_FLAG);
}

void addConnectListTab(ITableWindow* w, IObjectMap* rows, IObjectMap* profiles)
{
    addTab(w, "Connect List", rows);
    StationConnectRule r;
    const member_type* u32 = mbr_type_generic(4);
    w->addColumn(colEnum(memberOf(&r, &r.interface, u32), createInterfaceEnum()), "Interface", 100);
    w->addColumn(optColMACAddress(memberOf(&r, &r.macAddress, mbr_type_Raw())), "MAC Address", 115);
    w->addColumn(colString(memberOf(&r, &r.ssid, mbr_type_string())), "SSID", 60);
    w->addColumn(optColInteger(memberOf(&r, &r.minimumSignal, u32), NO_SIGNAL), "Min. Signal Strength", 60);
    w->addColumn(colString(memberOf(&r, &r.areaPrefix, mbr_type_string())), "Area Prefix", 60);
    // A rule stores a profile number, which the profile map's own enumeration turns into a name.
    // The number with all 32 bits set stands for no profile and shows as "none"; that entry is
    // supplied even when there is no profile map.
    IEnum* names = profiles ? profiles->objectEnum() : nullptr;
    w->addColumn(colEnum(memberOf(&r, &r.securityProfile, u32), createDefaultEnum(names, NO_PROFILE, "none")),
                 "Security Profile", 60);
    w->addColumn(colBoolean(memberOf(&r, &r.connect, mbr_type_generic(1))), "Connect", 45);
}

void addProfilesTab(ITableWindow* w, IObjectMap* rows)
{
    addTab(w, "Security Profiles", rows);
    SecurityProfile p;
    const member_type* u32 = mbr_type_generic(4);
    w->addColumn(colString(memberOf(&p, &p.name, mbr_type_string())), "Name", 75);
    w->addColumn(colEnum(memberOf(&p, &p.mode, u32), createEnum(PROFILE_MODES)), "Mode", 80);
    w->addColumn(colSet(memberOf(&p, &p.authenticationTypes[0], u32), createEnum(AUTHENTICATION_TYPES)), "Auth. Mode",
                 80);
    w->addColumn(colSet(memberOf(&p, &p.unicastCiphers[0], u32), createEnum(CIPHERS)), "Unicast Ciphers", 80);
    w->addColumn(colSet(memberOf(&p, &p.groupCiphers[0], u32), createEnum(CIPHERS)), "Group Ciphers", 80);
    w->addColumn(new MaskedKeyColumn(memberOf(&p, &p.wpaKey, mbr_type_string())), "WPA Pre-Shared Key", 100);
    w->addColumn(new MaskedKeyColumn(memberOf(&p, &p.wpa2Key, mbr_type_string())), "WPA2 Pre-Shared Key", 100);
}

void refresh(IObjectMap* map)
{
    // The service leaves a field null when the host could not make the map, so a missing table
    // must not stop the window from opening.
    if (map)
        map->refresh();
}

// The service's maps and the host's calls, for the station actions.
class ServiceStations : public IStationActionHost {
public:
    // The service pointer is borrowed; each instance lives on the stack of one event handler and
    // must not outlast it.
    explicit ServiceStations(WirelessService* service) : service(service) {}
    RegistrationEntry* findRegistration(unsigned int id) override
    {
        IObjectMap* map = service->registrations();
        // Null means either that there is no map or that the map gave nothing for this id, as can
        // happen once a station has left; the caller cannot tell the two apart.
        return map ? static_cast<RegistrationEntry*>(map->objectById(id)) : nullptr;
    }
    ApAccessRule* newAccessRule() override
    {
        IObjectMap* map = service->accessRules();
        // An empty message gives a rule with no values from the device. Making it and entering it
        // are separate steps, so it can be filled in before addAccessRule puts it into the map.
        return map ? static_cast<ApAccessRule*>(map->createObject(nv::message())) : nullptr;
    }
    void addAccessRule(ApAccessRule* rule) override
    {
        // A missing map makes newAccessRule return null as well, so in that case there is normally
        // no rule to add.
        if (IObjectMap* map = service->accessRules())
            map->addObject(rule, 0);
    }
    void send(unsigned int command, const unsigned int* path, const nv::message& record) override
    {
        sendCommand(command, path, record);
    }
    void ipPing(unsigned int address) override { calls.ipPing(address); }
    void macPing(const byte_vector& address) override { calls.macPing(address); }
    void openTelnetWindow(unsigned int address) override { calls.openTelnetWindow(address); }
    void openMACTelnetWindow(const byte_vector& address) override { calls.openMACTelnetWindow(address); }
    void openLanternWindow(unsigned int interface, unsigned int address) override
    {
        calls.openLanternWindow(interface, address);
    }

private:
    WirelessService* service;
    HostStationCalls calls;
};

// The selection of the table that sent the event; null when the event
// came from a window without a table.
bool selectionOf(IEvent* event, vector<unsigned int>& ids)
{
    IBase* window = event ? event->window() : nullptr;
    // The cast to ITable is valid only because the window itself answered for TABLE_CAST; a window
    // that is no table answers null.
    void* table = window ? window->cast(TABLE_CAST) : nullptr;
    // False is not the same as an empty selection: the callers turn false into a null pointer,
    // while a table with nothing selected gives a pointer to an empty list.
    if (!table)
        return false;
    static_cast<ITable*>(table)->selectedIds(ids);
    return true;
}

} // namespace

bool isType35Row(IObject* row) { return row && row->getType() == 35; }

// Tells a card from a virtual access point, which share type 35, by the first letter of the type
// text. "Atheros AR5212" passes and "VirtualAP" does not. The comparison is case-sensitive, and a
// card whose name began with a capital V would lose its mode, band and frequency cells. An empty
// text passes, so a card of unknown type still counts as a radio.
bool isRadioRow(IObject* row)
{
    if (!isType35Row(row))
        return false;
    const string& type = static_cast<Interface*>(row)->typeText;
    return type.empty() || type.c_str()[0] != 'V';
}

ITableWindow* createWirelessTables(WirelessService* service, IBase* parent)
{
    // The four tables are refreshed before the window exists, so its tabs are attached to maps
    // that have already been asked for new contents. The interface view is not refreshed here.
    refresh(service->registrations());
    refresh(service->accessRules());
    refresh(service->connectRules());
    refresh(service->securityProfiles());
    ITableWindow* window = createTableWindow(parent, "Wireless Tables", true);
    if (!window)
        return nullptr;
    addInterfacesTab(window, service->interfaceView());
    // The call names no tab, so it must stay between the Interfaces tab and the next one.
    window->setTabFlag(1);
    addAccessListTab(window, service->accessRules());
    addRegistrationTab(window, service->registrations(), service);
    // The profile map is passed along as well, since this tab shows profiles by name.
    addConnectListTab(window, service->connectRules(), service->securityProfiles());
    addProfilesTab(window, service->securityProfiles());
    return window;
}

IBase* WirelessService::createWindow(IBase* parent) { return createWirelessTables(this, parent); }

void WirelessService::onCopyToAccessList(IEvent* event)
{
    vector<unsigned int> ids;
    ServiceStations stations(this);
    // The list and the station host are locals, so copyToAccessList must be done with both when it
    // returns.
    copyToAccessList(selectionOf(event, ids) ? &ids : nullptr, stations);
}

void WirelessService::onResetStations(IEvent* event)
{
    vector<unsigned int> ids;
    ServiceStations stations(this);
    resetStations(selectionOf(event, ids) ? &ids : nullptr, stations);
}

// Common path of the five single-station actions; the handlers below differ only in the action
// they pass.
void WirelessService::onStationRow(IEvent* event, int action)
{
    IObject* row = event ? event->row() : nullptr;
    // Ids are unique only within a table, so finding the id is not enough: an interface with id 5
    // may meet a registration with id 5. Comparing the pointers rules that out, and the unchecked
    // cast to RegistrationEntry below depends on it.
    IObjectMap* map = registrations();
    // Only a row of the registration table is a station.
    if (!row || !map || map->objectById(row->getID()) != row)
        return;
    // These actions need only the one row and the host's calls, so the map access of
    // ServiceStations is not involved.
    HostStationCalls calls;
    stationAction(static_cast<StationAction>(action), *static_cast<RegistrationEntry*>(row), calls);
}

void WirelessService::onPing(IEvent* event) { onStationRow(event, STATION_PING); }
void WirelessService::onMacPing(IEvent* event) { onStationRow(event, STATION_MAC_PING); }
void WirelessService::onTelnet(IEvent* event) { onStationRow(event, STATION_TELNET); }
void WirelessService::onMacTelnet(IEvent* event) { onStationRow(event, STATION_MAC_TELNET); }
void WirelessService::onLantern(IEvent* event) { onStationRow(event, STATION_LANTERN); }

WAVOR2_END
