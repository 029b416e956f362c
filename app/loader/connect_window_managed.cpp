// The loader's tables: a picked saved address fills the form, an activated
// one connects, several selected ones connect each in a loader of its own;
// a picked neighbour gives its address; the combo boxes offer the store's group and session names and
// the saved addresses as Vinex agents.
#include "api/container/object_map.h"
#include "app/addressbook/address_book_entry.h"
#include "app/addressbook/session_names.h"
#include "app/loader/connect_window.h"
#include "app/loader/managed_entry.h"
#include "app/loader/neighbour_pick.h"
#include "app/loader/loader_table.h"
#include "app/start/launch_params.h"
#include "foundation/stream.h"
#include "kwt/table/itable.h"
#include "kwt/table/table_event.h"

bool handOverToOwnLoader(const nv::message& params);

namespace {

const vector<string> NO_TEXTS;

} // namespace

void ConnectWindow::followManagedLists()
{
    groupFeed = new ComboFeed(managed->groupMap(), STD_NAME | nv::FIELD_STRING, group);
    sessionFeed = ComboFeed::names(SessionNames::SERVICE_ID, session);
    agentFeed = new ComboFeed(managed->map(), ENTRY_ADDRESS, vinex);
}

void ConnectWindow::releaseManaged()
{
    delete groupFeed;
    delete sessionFeed;
    delete agentFeed;
    groupFeed = sessionFeed = agentFeed = nullptr;
    delete managed;
    managed = nullptr;
    delete neighbourTable;
    neighbourTable = nullptr;
    delete vinexTable;
    vinexTable = nullptr;
}

const vector<string>& ConnectWindow::groupChoices() { return groupFeed ? groupFeed->texts() : NO_TEXTS; }

const vector<string>& ConnectWindow::sessionChoices() { return sessionFeed ? sessionFeed->texts() : NO_TEXTS; }

const vector<string>& ConnectWindow::agentChoices() { return agentFeed ? agentFeed->texts() : NO_TEXTS; }

int64_t ConnectWindow::findManagedAddress(const string& text)
{
    if (!managed)
        return -1;
    vector<uint32_t> ids;
    managed->ids(ids);
    for (uint32_t i = 0; i < ids.size(); ++i) {
        nv::message entry;
        if (managed->entry(ids[i], entry) && entry.getString(ENTRY_ADDRESS, string()) == text)
            return ids[i];
    }
    return -1;
}

bool ConnectWindow::paramsFromEntry(uint32_t id, nv::message& params)
{
    nv::message entry;
    if (!managed || !managed->entry(id, entry))
        return false;
    ::paramsFromEntry(entry, sessionsFolder, params);
    return true;
}

void ConnectWindow::onManagedSelection(IEvent*)
{
    vector<uint32_t> ids;
    const bool several = managed && managed->table()->getSelectedIds(ids) > 1;
    if (several == severalSelected)
        return;
    severalSelected = several;
    if (!busy)
        updateButtonSet();
}

void ConnectWindow::onManagedPick(IEvent* event)
{
    if (!managed || busy)
        return;
    TableEvent* picked = static_cast<TableEvent*>(event);
    status->setFieldText(1, string());
    status->setFieldColor(1, Color(0, 0, 0));
    vector<uint32_t> selected;
    managed->table()->getSelectedIds(selected);
    severalSelected = selected.size() > 1;
    updateButtonSet();
    // The row the event names when it is selected, else the first selected.
    IObject* object = picked->getObject();
    uint32_t id = object ? object->getID() : NO_OBJECT_ID;
    bool named = false;
    for (uint32_t i = 0; i < selected.size(); ++i)
        named = named || selected[i] == id;
    if (!named) {
        if (selected.empty())
            return;
        id = selected[0];
    }
    nv::message entry;
    if (!managed->entry(id, entry))
        return;
    const ManagedPick pick = pickManagedEntry(entry, advanced && !vinexConnected);
    address->setText(pick.connectTo);
    login->setText(pick.login);
    note->setText(pick.note);
    group->setText(pick.group);
    session->setText(pick.session);
    if (pick.setsAgent)
        vinex->setText(pick.agent);
    keepPassword->setChecked(pick.keepPassword);
    autosave->setChecked(pick.autosave);
    password->setText(pick.password);
    password->requestFocus();
    updateButtonSet();
    // A double click connects.
    if (picked->getFlag() == 1)
        onConnect();
}

void ConnectWindow::onNeighbourPick(IEvent* event)
{
    if (!neighbourTable || busy)
        return;
    TableEvent* picked = static_cast<TableEvent*>(event);
    IObject* object = picked->getObject();
    nv::message row;
    if (!object || !neighbourTable->entry(object->getID(), row))
        return;
    status->setFieldText(1, string());
    status->setFieldColor(1, Color(0, 0, 0));
    // A pick by key names no column: the first one's rule (the MAC address).
    const uint32_t column = picked->getColumn();
    const NeighbourPick pick = pickNeighbour(row, column == 0 || column == TableEvent::NONE);
    address->setText(pick.connectTo);
    note->setText(pick.note);
    login->requestFocus();
}

void ConnectWindow::onVinexNeighbourPick(IEvent* event)
{
    if (!vinexTable || busy)
        return;
    IObject* object = static_cast<TableEvent*>(event)->getObject();
    nv::message row;
    if (!object || !vinexTable->entry(object->getID(), row))
        return;
    const NeighbourPick pick = pickVinexNeighbour(row);
    address->setText(pick.connectTo);
    note->setText(pick.note);
    login->requestFocus();
    status->setFieldText(1, string());
    status->setFieldColor(1, Color(0, 0, 0));
}

void ConnectWindow::handOverSelected()
{
    if (!managed)
        return;
    vector<uint32_t> selected;
    if (managed->table()->getSelectedIds(selected) < 2)
        return;
    const string here = address->getTrimmedText();
    for (uint32_t i = 0; i < selected.size(); ++i) {
        nv::message params = launchParams;
        nv::message entry;
        if (!managed->entry(selected[i], entry))
            continue;
        // The one in "Connect To:" is connected by this loader.
        if (entry.getString(ENTRY_ADDRESS, string()) == here)
            continue;
        ::paramsFromEntry(entry, sessionsFolder, params);
        // How this loader started (after a Disconnect, for a lost session)
        // is not the new one's: it is asked to connect to its address.
        params.removeBool(PARAM_NO_AUTOCONNECT);
        params.removeBool(PARAM_SESSION_LOST);
        if (!handOverToOwnLoader(params))
            logStream << "ERROR: could not start a loader for " << entry.getString(ENTRY_ADDRESS, string()) << endl;
    }
}
