#pragma once
// The loader's tables over the client's own handlers: the saved addresses
// (the address book store, handler 1) and the neighbours the discovery
// finds (handler 3) as tables whose rows the loader picks, and the lists
// of names (groups, handler 2; sessions, handler 5) and saved addresses
// that its combo boxes offer. Each follows its handler through an object
// map subscribed to it.
#include <stdint.h>

#include "foundation/event.h"
#include "foundation/js_parser.h"
#include "foundation/message.h"
#include "foundation/vector.h"

class CMap;
class FilteredMap;
class IComboBox;
class ITable;
class IWindow;
class ObjectMap;
class TablePane;

class LoaderTable {
public:
    // The saved addresses: "Address", "User", and in Advanced Mode
    // "Session", "Group", "Vinex Agent" and "Note"; above them a choice of
    // the store's groups shows one group's entries or all.
    static LoaderTable* savedAddresses();
    // The neighbours: MAC and IP address, identity, version, board,
    // uptime and how each was heard ("Type"), the interface and the Kvio
    // flag kept for the pick.
    static LoaderTable* neighbours();
    // The devices a Vinex agent sees, the active ones shown: address, cost,
    // hops, path, L2MTU, identity, version and board. Its map follows the
    // agent only while the agent's discovery runs.
    static LoaderTable* vinexNeighbours();
    ~LoaderTable();

    // The pane that shows the table, and the table itself.
    IWindow* window();
    TablePane* tablePane() { return pane.get(); }
    // A bar of the table's own, above it.
    void addToTopBar(IWindow* bar);
    ITable* table();
    ObjectMap* map();
    // The store's group names (the saved addresses' table only), whose map
    // names the groups of the table's filter.
    ObjectMap* groupMap();
    // Advanced Mode shows the columns that only it shows.
    void setAdvanced(bool on);
    // The entry of that id as the store holds it; false when unknown.
    bool entry(uint32_t id, nv::message& out);
    // Every entry's id, in id order.
    void ids(vector<uint32_t>& out);

private:
    // Takes the type (null when it was refused: an empty table).
    explicit LoaderTable(CMap* type);
    void fill();
    // Reads and realizes the type from its text.
    void read(const char* text);

    JSParser parser; // the type's text, read
    CMap* type;
    CMap* names; // the group names, for the saved addresses
    Reference<TablePane> pane;
    Reference<FilteredMap> shown; // what the table shows of the map, when not all
};

// A combo box that offers the texts under one field of the objects of a
// map, in id order, anew after every change of the map.
class ComboFeed {
public:
    // A map of names over the store's handler of that id (one "Name" text
    // on STD_NAME), feeding the combo.
    static ComboFeed* names(uint32_t handlerId, IComboBox* combo);
    // The map's objects' texts under the key.
    ComboFeed(ObjectMap* map, uint32_t key, IComboBox* combo);
    ~ComboFeed();
    // The texts now offered.
    const vector<string>& texts() const { return offered; }

private:
    void onMapEvent(IEvent* event);
    void refill();

    CMap* type; // owned when the feed made its map
    Reference<ObjectMap> source;
    uint32_t key;
    Reference<IComboBox> combo;
    Reference<EventListener> listener;
    vector<string> offered;
};
