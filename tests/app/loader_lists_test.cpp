// The loader's saved lists of addresses: import, add and set, pick and
// connect, groups, agents, neighbours, encrypted lists and their files.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>

#include "tests/app/loader_fixture.h"

namespace {

using namespace loader_tests;

TEST_F(LoaderLists, FirstStartImportsTheOlderListAndAddSetSavesTheForm)
{
    // No "path" and no "Addresses.cdb": the older program's list is taken over.
    const std::string old = wholeFile(ZV_TEST_DATA_DIR "/addressbook/old.zrx");
    ASSERT_FALSE(old.empty());
    FILE* f = fopen(appPath("zorvel.cfg").c_str(), "wb");
    ASSERT_TRUE(f);
    fwrite(old.data(), 1, old.size(), f);
    fclose(f);
    ConnectWindow* w = open();
    EXPECT_EQ(text(w), std::string(programTitle().c_str()) + " (Addresses)");
    std::vector<nv::message> saved = entriesOnceThere("Addresses.cdb", 2);
    ASSERT_EQ(2u, saved.size());
    EXPECT_EQ("10.0.0.1", field(saved[0], ENTRY_ADDRESS));
    // Saved without a master password: protected for this user, not plain.
    const string pwd = saved[0].getString(ENTRY_PASSWORD, string());
    EXPECT_TRUE(isProtectedPassword(pwd));
    EXPECT_STREQ("pw1", unprotectPassword(pwd).c_str());
    EXPECT_STREQ("", w->managedStatusBar()->getFieldText(2).c_str()); // no master password

    w->addressEdit()->setText(string(" 10.9.9.9 "));
    w->loginEdit()->setText(string("admin"));
    w->passwordEdit()->setText(string("secret"));
    w->keepPasswordBox()->setChecked(true);
    w->onAddSet();
    saved = entriesOnceThere("Addresses.cdb", 3);
    ASSERT_EQ(3u, saved.size());
    EXPECT_EQ("10.9.9.9", field(saved[2], ENTRY_ADDRESS));
    EXPECT_EQ("<own>", field(saved[2], ENTRY_SESSION));
    EXPECT_STREQ("secret", unprotectPassword(saved[2].getString(ENTRY_PASSWORD, string())).c_str());
    EXPECT_EQ(0, w->tabPane()->getSelected());

    // The same address and user again, without "Keep Password": replaced,
    // and no password is kept.
    w->keepPasswordBox()->setChecked(false);
    w->noteEdit()->setText(string("edge"));
    w->onAddSet();
    for (int k = 0; k < 100; ++k) {
        saved = entriesOnceThere("Addresses.cdb", 3);
        if (saved.size() == 3 && field(saved[2], ENTRY_NOTE) == "edge")
            break;
        pumpFor(50);
    }
    ASSERT_EQ(3u, saved.size());
    EXPECT_EQ("edge", field(saved[2], ENTRY_NOTE));
    EXPECT_FALSE(saved[2].hasField(ENTRY_PASSWORD));
    EXPECT_EQ(close(), 0);
}

// Hand-overs that "Connect To All" asked for.
std::vector<nv::message> childLoaders;

bool recordChildLoader(const nv::message& params)
{
    childLoaders.push_back(params);
    return true;
}

// The table row's point (client coordinates) where the table has that id.
bool rowPoint(ITable* table, uint32_t id, POINT& at)
{
    RECT client;
    GetClientRect(table->getHandle(), &client);
    for (int y = 0; y < client.bottom; y += 2) {
        if (table->idAt(Point(20, y), false) == id) {
            at.x = 20;
            at.y = y + 4;
            return true;
        }
    }
    return false;
}

std::vector<std::string> texts(const vector<string>& list)
{
    std::vector<std::string> out;
    for (uint32_t i = 0; i < list.size(); ++i)
        out.push_back(list[i].c_str());
    return out;
}

// The saved addresses as rows: a pick fills the form (the password only
// where it is kept), a double click connects, and several selected rows
// connect in a loader each but the one in "Connect To:"; the combo boxes
// offer the store's names and addresses. The loader is one a Disconnect
// left (no automatic connect): the loaders it starts connect all the same.
TEST_F(LoaderLists, PickActivateAndConnectToAll)
{
    childLoaders.clear();
    ChildHandOver previousHandOver = setChildHandOver(recordChildLoader);
    setConnectStep(holdConnecting);
    nv::message afterDisconnect;
    afterDisconnect.setBool(PARAM_NO_AUTOCONNECT, true);
    ConnectWindow* w = open(afterDisconnect);
    struct Saved {
        const char* address;
        const char* user;
        const char* password;
        bool keep;
        const char* note;
        const char* group;
        const char* session;
    } saved[] = {{"10.0.0.1", "admin", "pw1", true, "core", "lab", "<own>"},
                 {"10.0.0.2", "ops", "pw2", false, "edge", "lab2", "<none>"},
                 {"10.0.0.3", "admin", "pw3", true, "", "lab", "east"}};
    for (const Saved& e : saved) {
        w->addressEdit()->setText(string(e.address));
        w->loginEdit()->setText(string(e.user));
        w->passwordEdit()->setText(string(e.password));
        w->keepPasswordBox()->setChecked(e.keep);
        w->noteEdit()->setText(string(e.note));
        w->groupCombo()->setText(string(e.group));
        w->sessionCombo()->setText(string(e.session));
        w->onAddSet();
    }
    vector<uint32_t> ids;
    for (int k = 0; k < 150; ++k) {
        w->managedTable()->ids(ids);
        if (ids.size() == 3 && w->groupChoices().size() == 2 && w->agentChoices().size() == 3)
            break;
        pumpFor(20);
    }
    ASSERT_EQ(3u, ids.size());
    EXPECT_EQ((std::vector<std::string>{"lab", "lab2"}), texts(w->groupChoices()));
    EXPECT_EQ((std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3"}), texts(w->agentChoices()));
    // Offered, not taken: no agent in use until one is chosen.
    EXPECT_EQ("", text(w->vinexCombo()));
    EXPECT_TRUE(w->buttonRow()->getButton(ConnectWindow::BUTTON_CONNECT_VINEX)->isVisible());
    const std::vector<std::string> sessions = texts(w->sessionChoices());
    for (const char* name : {"<own>", "<none>"})
        EXPECT_NE(sessions.end(), std::find(sessions.begin(), sessions.end(), name)) << name;

    // Found by the exact address only; the parameters from the entry.
    struct Find {
        const char* text;
        int64_t id;
    } finds[] = {{"10.0.0.2", ids[1]}, {"10.0.0.9", -1}, {" 10.0.0.2", -1}, {"10.0.0", -1}};
    for (const Find& f : finds)
        EXPECT_EQ(f.id, w->findManagedAddress(string(f.text))) << f.text;
    nv::message params;
    EXPECT_FALSE(w->paramsFromEntry(ids[2] + 100, params));
    EXPECT_TRUE(params.isEmpty());
    ASSERT_TRUE(w->paramsFromEntry(ids[0], params));
    EXPECT_EQ("10.0.0.1", field(params, PARAM_ADDRESS));
    EXPECT_EQ("pw1", field(params, PARAM_PASSWORD));
    EXPECT_EQ(std::string(w->sessionsFolderPath().c_str()) + "\\10.0.0.1.sxf", field(params, PARAM_SESSION_PATH));

    // Down and Up from the password edit move the table's focus (from its
    // first row), and the row is picked into the form each time.
    struct Pick {
        WPARAM key;
        const Saved& entry;
        const char* password;
    } picks[] = {{VK_DOWN, saved[1], ""}, {VK_UP, saved[0], "pw1"}};
    for (const Pick& p : picks) {
        focusOn(w->passwordEdit());
        PostMessageA(w->getHandle(), WM_KEYDOWN, p.key, 0);
        for (int k = 0; k < 50 && text(w->addressEdit()) != p.entry.address; ++k)
            pumpFor(20);
        EXPECT_EQ(p.entry.address, text(w->addressEdit()));
        EXPECT_EQ(p.entry.user, text(w->loginEdit()));
        EXPECT_EQ(p.password, text(w->passwordEdit())) << p.entry.address;
        EXPECT_EQ(p.entry.note, text(w->noteEdit()));
        EXPECT_EQ(p.entry.group, text(w->groupCombo()));
        EXPECT_EQ(p.entry.session, text(w->sessionCombo()));
        EXPECT_EQ(p.entry.keep, w->keepPasswordBox()->isChecked());
        EXPECT_FALSE(w->isConnecting());
    }
    EXPECT_EQ(w->passwordEdit()->getHandle(), GetFocus());

    // A double click picks and connects.
    ITable* table = w->managedTable()->table();
    POINT at;
    ASSERT_TRUE(rowPoint(table, ids[2], at));
    // As the system sends a double click: press, release, the double click.
    const LPARAM point = MAKELPARAM(at.x, at.y);
    PostMessageA(table->getHandle(), WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageA(table->getHandle(), WM_LBUTTONUP, 0, point);
    PostMessageA(table->getHandle(), WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    PostMessageA(table->getHandle(), WM_LBUTTONUP, 0, point);
    for (int k = 0; k < 50 && !w->isConnecting(); ++k)
        pumpFor(20);
    ASSERT_TRUE(w->isConnecting());
    EXPECT_EQ("10.0.0.3", field(w->params(), PARAM_ADDRESS));
    EXPECT_EQ("pw3", field(w->params(), PARAM_PASSWORD));
    EXPECT_EQ(std::string(w->sessionsFolderPath().c_str()) + "\\east.sxf", field(w->params(), PARAM_SESSION_PATH));
    EXPECT_EQ(appPath("Addresses.cdb"), field(w->params(), PARAM_ADDRESS_LIST));
    EXPECT_TRUE(childLoaders.empty());
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CANCEL);
    pumpFor(50);

    // Simple mode shows the address and the user; Advanced Mode the rest.
    EXPECT_EQ((std::vector<std::string>{"Address", "User"}), visibleColumns(table));
    w->onCommand(ConnectWindow::CMD_ADVANCED);
    pumpFor(50);
    EXPECT_EQ((std::vector<std::string>{"Address", "User", "Session", "Group", "Vinex Agent", "Note"}),
              visibleColumns(table));

    // Every row selected: "Connect To All" in place of "Connect"; the two
    // rows that are not in "Connect To:" go to loaders of their own.
    table->selectAll();
    pumpFor(50);
    EXPECT_TRUE(w->buttonRow()->getButton(ConnectWindow::BUTTON_CONNECT_ALL)->isVisible());
    EXPECT_FALSE(w->buttonRow()->getButton(ConnectWindow::BUTTON_CONNECT)->isVisible());
    pumpFor(100);
    takeScreenshot(w->getHandle(), "loader-managed.png");
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CONNECT_ALL);
    pumpFor(50);
    ASSERT_EQ(2u, childLoaders.size());
    const char* const handed[] = {"10.0.0.1", "10.0.0.2"};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(handed[i], field(childLoaders[i], PARAM_ADDRESS));
        EXPECT_EQ(saved[i].user, field(childLoaders[i], PARAM_LOGIN));
        EXPECT_EQ(appPath("Addresses.cdb"), field(childLoaders[i], PARAM_ADDRESS_LIST));
        EXPECT_FALSE(childLoaders[i].getBool(PARAM_NO_AUTOCONNECT, false)) << "each connects by itself";
    }
    // Only the kept password goes with the row.
    EXPECT_EQ("pw1", field(childLoaders[0], PARAM_PASSWORD));
    EXPECT_EQ("", field(childLoaders[1], PARAM_PASSWORD));
    EXPECT_EQ("", field(childLoaders[1], PARAM_SESSION_PATH)); // "<none>"
    EXPECT_TRUE(w->isConnecting());
    EXPECT_EQ("10.0.0.3", field(w->params(), PARAM_ADDRESS));
    w->buttonRow()->clickButton(ConnectWindow::BUTTON_CANCEL);
    setChildHandOver(previousHandOver);
    EXPECT_EQ(close(), 0);
}

// A table filter's choice of every row.
const uint32_t ALL_ROWS = 0xFFFFFFFEu;

// The addresses of the rows the table shows, in order.
std::vector<std::string> shownAddresses(ITable* table)
{
    std::vector<std::string> shown;
    TableModel& model = table->model();
    for (uint32_t c = 0; c < model.columnCount(); ++c) {
        Column* column = model.column(c);
        if (!column->data || column->name != "Address")
            continue;
        for (uint32_t r = 0; r < model.rowCount(); ++r)
            if (IObject* object = model.row(r).object)
                shown.push_back(column->data->getText(object).c_str());
    }
    return shown;
}

// The choice above the saved addresses offers the store's groups: one shows
// that group's entries only, a group no entry uses any more leaves the
// choice, and "all" shows every entry again.
TEST_F(LoaderLists, GroupFilterShowsOneGroupsEntries)
{
    ConnectWindow* w = open();
    struct Saved {
        const char* address;
        const char* group;
    } saved[] = {{"10.0.0.1", "lab"}, {"10.0.0.2", "lab2"}, {"10.0.0.3", "lab"}, {"10.0.0.4", ""}};
    for (const Saved& e : saved) {
        w->addressEdit()->setText(string(e.address));
        w->loginEdit()->setText(string("admin"));
        w->groupCombo()->setText(string(e.group));
        w->onAddSet();
    }
    LoaderTable* managed = w->managedTable();
    ITable* table = managed->table();
    for (int k = 0; k < 150 && (shownAddresses(table).size() != 4 || w->groupChoices().size() != 2); ++k)
        pumpFor(20);
    ASSERT_EQ(4u, shownAddresses(table).size());
    ASSERT_EQ((std::vector<std::string>{"lab", "lab2"}), texts(w->groupChoices()));
    IComboBox* choice = tableChoice(managed);
    ASSERT_NE(nullptr, choice);
    EXPECT_TRUE(choice->isVisible());
    // The group column itself is the store's id, never shown.
    EXPECT_EQ((std::vector<std::string>{"Address", "User"}), visibleColumns(table));

    struct Choice {
        const char* group; // null: all
        std::vector<std::string> shown;
    } choices[] = {{"lab", {"10.0.0.1", "10.0.0.3"}},
                   {"lab2", {"10.0.0.2"}},
                   {nullptr, {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}}};
    for (const Choice& c : choices) {
        const uint32_t value = c.group ? groupIdOf(managed, c.group) : ALL_ROWS;
        ASSERT_NE(0xFFFFFFFFu, value) << c.group;
        choice->setValue(value);
        pumpFor(50);
        EXPECT_EQ(c.shown, shownAddresses(table)) << (c.group ? c.group : "all");
    }

    // The one entry of "lab2" moves to "lab": "lab2" is gone from the
    // choice, and "lab" shows three entries.
    choice->setValue(groupIdOf(managed, "lab"));
    w->addressEdit()->setText(string("10.0.0.2"));
    w->groupCombo()->setText(string("lab"));
    w->onAddSet();
    for (int k = 0; k < 150 && groupIdOf(managed, "lab2") != 0xFFFFFFFFu; ++k)
        pumpFor(20);
    EXPECT_EQ(0xFFFFFFFFu, groupIdOf(managed, "lab2"));
    for (int k = 0; k < 100 && shownAddresses(table).size() != 3; ++k)
        pumpFor(20);
    std::vector<std::string> shown = shownAddresses(table);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ((std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3"}), shown);
    EXPECT_EQ(close(), 0);
}

// An agent's session shows the "Vinex Neighbors" tab in place of
// "Neighbors", the agent in "Vinex Agent:" and "Disconnect From Vinex"; its
// end shows the neighbours again. A saved agent that is not in the list
// stops the connect with its text.
TEST_F(LoaderLists, AgentSessionShowsItsTabAndASavedAgentMustBeListed)
{
    ConnectStep previous = setConnectStep(holdConnecting);
    ConnectWindow* w = open();
    IToolbar* buttons = w->buttonRow();
    EXPECT_TRUE(buttons->getButton(ConnectWindow::BUTTON_CONNECT_VINEX)->isEnabled());
    nv::message agent;
    agent.setString(PARAM_ADDRESS, string("10.0.0.5"));
    w->showAgent(agent);
    pumpFor(50);
    EXPECT_TRUE(w->isAgentConnected());
    EXPECT_EQ("10.0.0.5", text(w->vinexCombo()));
    EXPECT_TRUE(w->vinexCombo()->isVisible());
    EXPECT_FALSE(w->vinexCombo()->isEnabled());
    EXPECT_EQ(2, w->tabPane()->getSelected());
    EXPECT_TRUE(buttons->getButton(ConnectWindow::BUTTON_DISCONNECT_VINEX)->isVisible());
    EXPECT_FALSE(buttons->getButton(ConnectWindow::BUTTON_CONNECT_VINEX)->isVisible());
    // Devices the agent sees; "Refresh" starts its list anew.
    applyRow(w->vinexNeighboursTable(), vinexNeighbour(1, 0x01, true, "first"));
    applyRow(w->vinexNeighboursTable(), vinexNeighbour(2, 0x02, true, "second"));
    pumpFor(100);
    takeScreenshot(w->getHandle(), "loader-vinex.png");
    EXPECT_EQ(2u, w->vinexNeighboursTable()->table()->model().rowCount());
    ASSERT_NE(nullptr, w->vinexToolbar());
    w->vinexToolbar()->clickButton(ConnectWindow::BUTTON_REFRESH_VINEX);
    pumpFor(50);
    EXPECT_EQ(0u, w->vinexNeighboursTable()->table()->model().rowCount());
    EXPECT_TRUE(w->isAgentConnected());
    w->showAgent(nv::message());
    pumpFor(50);
    EXPECT_FALSE(w->isAgentConnected());
    EXPECT_EQ("", text(w->vinexCombo()));
    EXPECT_NE(2, w->tabPane()->getSelected());
    EXPECT_FALSE(buttons->getButton(ConnectWindow::BUTTON_DISCONNECT_VINEX)->isVisible());

    w->onCommand(ConnectWindow::CMD_ADVANCED);
    w->addressEdit()->setText(string("00:0C:42:01:02:03"));
    w->vinexCombo()->setText(string("10.9.9.9"));
    w->onConnect();
    EXPECT_FALSE(w->isConnecting());
    EXPECT_EQ("ERROR: Vinex Agent not found. Add it to Managed List",
              std::string(w->statusBar()->getFieldText(1).c_str()));
    setConnectStep(previous);
    EXPECT_EQ(close(), 0);
}

// A neighbour as the discovery lists it; a null address leaves it out.
nv::message neighbour(unsigned char last, const char* address, uint32_t interfaceIndex, bool kvio, const char* identity)
{
    nv::message row;
    const unsigned char mac[6] = {0x00, 0x0C, 0x42, 0x1A, 0x2B, last};
    row.setRaw(NEIGHBOUR_MAC, nv::byte_vector(mac, mac + 6));
    if (address) {
        Ip6Address ip;
        EXPECT_TRUE(ip.parse(address, (uint32_t)strlen(address))) << address;
        nv::addr6 bytes;
        memcpy(bytes.bytes, ip.bytes, 16);
        row.setAddr6(NEIGHBOUR_ADDRESS, bytes);
    }
    row.setU32(NEIGHBOUR_INTERFACE, interfaceIndex);
    row.setBool(NEIGHBOUR_PRESENCE, kvio);
    row.setU32(NEIGHBOUR_TYPE, address && strchr(address, '.') ? 0 : 1);
    row.setString(NEIGHBOUR_IDENTITY, string(identity));
    row.setU32(NEIGHBOUR_UPTIME, 3600);
    return row;
}

// The "Neighbors" table follows the discovery's handler; a click on a row
// gives "Connect To:" the address by the column clicked (the MAC address in
// the first, the IP address in any other) and "Note:" the identity.
TEST_F(LoaderLists, NeighbourRowsGiveTheirAddressByColumn)
{
    Reference<DiscoveryService> discovery(new DiscoveryService());
    const std::string kvioPage = std::string("http://") + "10.0.0.8/";
    struct Case {
        nv::message row;
        std::string macColumn;
        std::string ipColumn;
    } cases[] = {
        {neighbour(1, nullptr, 0, false, "only-mac"), "00:0C:42:1A:2B:01", "00:0C:42:1A:2B:01"},
        {neighbour(2, "::ffff:10.0.0.9", 0, false, "v4"), "00:0C:42:1A:2B:02", "10.0.0.9"},
        {neighbour(3, "fe80::20c:42ff:fe1a:2b03", 7, false, "link"), "00:0C:42:1A:2B:03",
         "[fe80::20c:42ff:fe1a:2b03%7]"},
        // Kvio: the browser's address, whichever column.
        {neighbour(4, "::ffff:10.0.0.8", 0, true, "kvio"), kvioPage, kvioPage},
    };
    std::vector<uint32_t> rowIds;
    for (const Case& c : cases)
        rowIds.push_back(discovery->addObject(c.row));
    ConnectWindow* w = open();
    vector<uint32_t> ids;
    for (int k = 0; k < 150 && ids.size() < 4; ++k) {
        w->neighboursTable()->ids(ids);
        pumpFor(20);
    }
    ASSERT_NE(nullptr, w->neighboursTable()->map());
    ASSERT_EQ(4u, ids.size());
    w->tabPane()->select(1);
    pumpFor(100);
    ITable* table = w->neighboursTable()->table();
    // The interface and the Kvio flag serve the pick only.
    EXPECT_EQ((std::vector<std::string>{"MAC Address", "IP Address", "Identity", "Version", "Board", "Uptime", "Type"}),
              visibleColumns(table));
    // Columns at 96 dots per inch: the row number, "MAC Address" (120),
    // "IP Address" (120).
    const int scale = (int)getDPI();
    const int macX = 90 * scale / 96, ipX = 210 * scale / 96;
    for (size_t i = 0; i < 4; ++i) {
        POINT at;
        ASSERT_TRUE(rowPoint(table, rowIds[i], at)) << i;
        for (int x : {macX, ipX}) {
            w->addressEdit()->setText(string());
            const LPARAM point = MAKELPARAM(x, at.y);
            PostMessageA(table->getHandle(), WM_LBUTTONDOWN, MK_LBUTTON, point);
            PostMessageA(table->getHandle(), WM_LBUTTONUP, 0, point);
            for (int k = 0; k < 50 && text(w->addressEdit()).empty(); ++k)
                pumpFor(20);
            EXPECT_EQ(x == macX ? cases[i].macColumn : cases[i].ipColumn, text(w->addressEdit())) << i << " x " << x;
            EXPECT_EQ(std::string(cases[i].row.getString(NEIGHBOUR_IDENTITY, string()).c_str()), text(w->noteEdit()));
        }
    }
    EXPECT_EQ(w->loginEdit()->getHandle(), GetFocus());
    EXPECT_FALSE(w->isConnecting());
    takeScreenshot(w->getHandle(), "loader-neighbours.png");

    // The "Type" choice shows the neighbours heard over IPv4 or over IPv6.
    IComboBox* type = tableChoice(w->neighboursTable());
    ASSERT_NE(nullptr, type);
    struct TypeCase {
        uint32_t value;
        std::vector<std::string> identities;
    } types[] = {{0, {"v4", "kvio"}}, {1, {"only-mac", "link"}}, {ALL_ROWS, {"only-mac", "v4", "link", "kvio"}}};
    for (const TypeCase& t : types) {
        type->setValue(t.value);
        pumpFor(50);
        std::vector<std::string> shown;
        TableModel& model = table->model();
        for (uint32_t r = 0; r < model.rowCount(); ++r) {
            nv::message row;
            if (IObject* object = model.row(r).object)
                if (w->neighboursTable()->entry(object->getID(), row))
                    shown.push_back(row.getString(NEIGHBOUR_IDENTITY, string()).c_str());
        }
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> expected = t.identities;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, shown) << t.value;
    }

    // A neighbour gone from the discovery leaves the table.
    discovery->removeObject(rowIds[0]);
    for (int k = 0; k < 100 && ids.size() != 3; ++k) {
        pumpFor(20);
        w->neighboursTable()->ids(ids);
    }
    EXPECT_EQ(3u, ids.size());

    // "Refresh", the table's command, has the discovery forget what it heard.
    IToolbar* bar = nullptr;
    unsigned int refresh = 0;
    std::vector<IWindow*> todo{w->neighboursTable()->window()};
    while (!todo.empty() && !refresh) {
        IWindow* at = todo.back();
        todo.pop_back();
        if (IToolbar* t = static_cast<IToolbar*>(at->cast(IToolbar::TYPE_ID)))
            for (unsigned int id = IToolbar::FIRST_AUTOMATIC_ID; id < IToolbar::FIRST_AUTOMATIC_ID + 64; ++id)
                if (IWindow* b = t->getButton(id))
                    if (std::string(static_cast<ToolbarButton*>(b)->text.c_str()) == "Refresh") {
                        bar = t;
                        refresh = id;
                    }
        for (IWindow* c = at->getChild(nullptr); c; c = at->getChild(c))
            todo.push_back(c);
    }
    ASSERT_NE(nullptr, bar) << "the table's own bar holds its command";
    EXPECT_TRUE(bar->getButton(refresh)->isVisible());
    EXPECT_TRUE(bar->getButton(refresh)->isEnabled()) << "a command of the list, not of a row";
    bar->clickButton(refresh);
    for (int k = 0; k < 100 && !ids.empty(); ++k) {
        pumpFor(20);
        w->neighboursTable()->ids(ids);
    }
    EXPECT_TRUE(ids.empty()) << ids.size();
    EXPECT_EQ(close(), 0);
}

bool grayed(IMenu* menu, unsigned int id)
{
    return (GetMenuState(menu->getHandle(), id, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

void typeInto(ITextEdit* edit, const char* text)
{
    focusOn(edit);
    for (const char* p = text; *p; ++p)
        SendMessageA(edit->getHandle(), WM_CHAR, (WPARAM)(unsigned char)*p, 1);
}

// A locked list shows the prompt over the table: a wrong password turns its
// label red and says "Bad password" in red; the right one (typed, then Enter)
// brings the table and the four items back.
void expectUnlockThroughThePromptAs(ConnectWindow* w, const char* password, const char* screenshot)
{
    MasterPasswordPrompt* prompt = w->masterPasswordPrompt();
    ASSERT_EQ(2, w->managedCard());
    EXPECT_TRUE(prompt->passwordLabel()->textColor() == Color(0, 0, 0));
    EXPECT_FALSE(w->managedToolbar()->getButton(ConnectWindow::BUTTON_MASTER_PASSWORD)->isEnabled());
    focusOn(prompt->passwordEdit());
    EXPECT_TRUE(w->isDefault());
    prompt->passwordEdit()->setText(string("wrong"));
    prompt->ok();
    for (int k = 0; k < 100 && w->managedStatusBar()->getFieldText(2) != "Bad password"; ++k)
        pumpFor(20);
    EXPECT_STREQ("Bad password", w->managedStatusBar()->getFieldText(2).c_str());
    EXPECT_TRUE(w->managedStatusBar()->getFieldColor(2) == Color(255, 0, 0));
    EXPECT_TRUE(prompt->passwordLabel()->textColor() == Color(255, 0, 0));
    EXPECT_TRUE(w->isListLocked());
    EXPECT_EQ(2, w->managedCard());
    // The refused password is not left in the edit.
    EXPECT_STREQ("", prompt->passwordEdit()->getText().c_str());
    pumpFor(100);
    takeScreenshot(w->getHandle(), screenshot);

    focusOn(prompt->passwordEdit());
    prompt->passwordEdit()->setText(string(password));
    w->press();
    for (int k = 0; k < 100 && w->isListLocked(); ++k)
        pumpFor(20);
    EXPECT_FALSE(w->isListLocked());
    EXPECT_EQ(0, w->managedCard());
    EXPECT_STREQ("Encrypted", w->managedStatusBar()->getFieldText(2).c_str());
    EXPECT_TRUE(w->managedStatusBar()->getFieldColor(2) == Color(0, 0, 0));
    EXPECT_FALSE(grayed(w->fileMenu(), ConnectWindow::CMD_SAVE_AS));
    for (unsigned int id :
         {ConnectWindow::CMD_IMPORT, ConnectWindow::CMD_EXPORT, ConnectWindow::CMD_EXPORT_NO_PASSWORDS})
        EXPECT_FALSE(grayed(w->toolsMenu(), id)) << id;
    EXPECT_TRUE(w->managedToolbar()->getButton(ConnectWindow::BUTTON_MASTER_PASSWORD)->isEnabled());
}

TEST_F(LoaderLists, EncryptedListFromTheCommandLineIsLockedWithoutItsPassword)
{
    vector<nv::message> entries;
    nv::message e;
    e.setString(ENTRY_ADDRESS, string("10.0.0.7"));
    e.setString(ENTRY_USER, string("admin"));
    entries.add(e);
    const unsigned char nonce[BOOK_NONCE_LENGTH] = {7};
    vector<unsigned char> bytes;
    writeAddressBook(entries, string("master"), nonce, bytes);
    FILE* f = fopen(appPath("encrypted.cdb").c_str(), "wb");
    ASSERT_TRUE(f);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    const std::string before = wholeFile(appPath("encrypted.cdb"));

    struct Case {
        const char* password;
        bool locked;
    } cases[] = {{nullptr, true}, {"wrong", true}, {"master", false}};
    for (const Case& c : cases) {
        nv::message params;
        params.setString(PARAM_ADDRESS_LIST, string(appPath("encrypted.cdb").c_str()));
        if (c.password)
            params.setString(PARAM_LIST_PASSWORD, string(c.password));
        ConnectWindow* w = open(params);
        for (int k = 0; k < 100 && w->managedStatusBar()->getFieldText(2).empty(); ++k)
            pumpFor(20);
        EXPECT_EQ(c.locked, w->isListLocked()) << (c.password ? c.password : "none");
        // "Save As...", "Import..." and the exports wait for the password.
        EXPECT_EQ(c.locked, (GetMenuState(w->fileMenu()->getHandle(), 1002u, MF_BYCOMMAND) & MF_GRAYED) != 0);
        for (unsigned int id : {1011u, 1012u, 1013u})
            EXPECT_EQ(c.locked, (GetMenuState(w->toolsMenu()->getHandle(), id, MF_BYCOMMAND) & MF_GRAYED) != 0) << id;
        EXPECT_STREQ("Encrypted", w->managedStatusBar()->getFieldText(2).c_str());
        EXPECT_EQ(text(w), std::string(programTitle().c_str()) + " (encrypted)");
        if (c.locked)
            expectUnlockThroughThePromptAs(w, "master", c.password ? "prompt-after-wrong.png" : "loader-prompt.png");
        else
            EXPECT_EQ(0, w->managedCard());
        EXPECT_EQ(close(), 0);
        EXPECT_EQ(before, wholeFile(appPath("encrypted.cdb")));
    }
}

// The list menu items: each asks its dialog (a cancel only logs), then the
// store; a failed store command shows its error and changes no list.
TEST_F(LoaderLists, ListFileCommandsThroughTheirDialogs)
{
    dialogCalls.clear();
    FileDialogRunner previous = setFileDialogRunner(answerDialog);
    const char* made[] = {"out.zrx", "plain.zrx", "copy.cdb", "fresh.cdb", "junk.zrx"};
    for (const char* name : made)
        DeleteFileA(appPath(name).c_str());
    ConnectWindow* w = open();
    w->addressEdit()->setText(string("10.1.1.1"));
    w->loginEdit()->setText(string("admin"));
    w->passwordEdit()->setText(string("pw"));
    w->keepPasswordBox()->setChecked(true);
    w->onAddSet();
    ASSERT_EQ(1u, entriesOnceThere("Addresses.cdb", 1).size());
    auto titleEndsWith = [&](const char* name) {
        const std::string want = std::string(" (") + name + ")";
        for (int k = 0; k < 100 && text(w).find(want) == std::string::npos; ++k)
            pumpFor(20);
        return text(w).size() >= want.size() && text(w).compare(text(w).size() - want.size(), want.size(), want) == 0;
    };

    // Each dialog as the item asks it; cancelled, nothing happens.
    const DWORD SAVE_FLAGS = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    const struct {
        unsigned int command;
        bool save;
        const char* title;
        const char* filter;
        const char* extension;
        const char* name;
        DWORD flags;
    } dialogs[] = {
        {ConnectWindow::CMD_NEW, true, "New Addresses List", "Zorvel Addresses|*.CDB|", "CDB", "Addresses", SAVE_FLAGS},
        {ConnectWindow::CMD_OPEN, false, "Open Addresses List", "Zorvel Addresses|*.CDB|", "CDB", "",
         OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST},
        {ConnectWindow::CMD_SAVE_AS, true, "Save Addresses As", "Zorvel Addresses|*.CDB|", "CDB", "Addresses",
         SAVE_FLAGS},
        {ConnectWindow::CMD_IMPORT, false, "Import Addresses From", "Zorvel Loader Addresses|*.ZRX|", "ZRX", "",
         OFN_HIDEREADONLY | OFN_FILEMUSTEXIST},
        {ConnectWindow::CMD_EXPORT, true, "Export Addresses To", "Zorvel Loader Addresses|*.ZRX|", "ZRX", "addresses",
         SAVE_FLAGS},
        {ConnectWindow::CMD_EXPORT_NO_PASSWORDS, true, "Export Addresses To", "Zorvel Loader Addresses|*.ZRX|", "ZRX",
         "addresses", SAVE_FLAGS},
    };
    dialogAnswer.clear();
    for (const auto& d : dialogs) {
        LogCapture log;
        dialogCalls.clear();
        w->onCommand(d.command);
        ASSERT_EQ(1u, dialogCalls.size()) << d.title;
        EXPECT_EQ(d.save, dialogCalls[0].save) << d.title;
        EXPECT_EQ(d.title, dialogCalls[0].title);
        EXPECT_EQ(d.filter, dialogCalls[0].filter) << d.title;
        EXPECT_EQ(d.extension, dialogCalls[0].extension) << d.title;
        EXPECT_EQ(d.name, dialogCalls[0].name) << d.title;
        EXPECT_EQ(d.flags, dialogCalls[0].flags) << d.title;
        EXPECT_TRUE(log.contains(d.save ? "GetSaveFileName failed\n" : "GetOpenFileName failed\n")) << d.title;
        EXPECT_TRUE(titleEndsWith("Addresses")) << d.title;
    }

    // The exports: ".zrx" added to a name without extension; passwords only
    // with "Export...".
    const struct {
        unsigned int command;
        const char* answer;
        const char* file;
        const char* password;
    } exports[] = {
        {ConnectWindow::CMD_EXPORT, "out", "out.zrx", "pw"},
        {ConnectWindow::CMD_EXPORT_NO_PASSWORDS, "plain.zrx", "plain.zrx", "<absent>"},
    };
    for (const auto& e : exports) {
        dialogAnswer = appPath(e.answer);
        w->onCommand(e.command);
        AddressBookRead read;
        for (int k = 0; k < 100 && read.entries.size() != 1; ++k) {
            pumpFor(20);
            const std::string bytes = wholeFile(appPath(e.file));
            readAddressBook(reinterpret_cast<const unsigned char*>(bytes.data()), (uint32_t)bytes.size(), true,
                            string(), read);
        }
        ASSERT_EQ(1u, read.entries.size()) << e.file;
        EXPECT_TRUE(read.oldFormat);
        EXPECT_EQ("10.1.1.1", field(read.entries[0], ENTRY_ADDRESS));
        EXPECT_EQ(e.password, field(read.entries[0], ENTRY_PASSWORD)) << e.file;
    }

    // "Save As..." into a folder that does not exist: the error shows and
    // the list stays; into one that does, the copy becomes the list.
    dialogAnswer = appPath("no such folder\\copy.cdb");
    w->onCommand(ConnectWindow::CMD_SAVE_AS);
    for (int k = 0; k < 100 && w->managedStatusBar()->getFieldText(3).empty(); ++k)
        pumpFor(20);
    EXPECT_STREQ("ERROR: Could not save configuration", w->managedStatusBar()->getFieldText(3).c_str());
    EXPECT_TRUE(titleEndsWith("Addresses"));
    EXPECT_EQ(appPath("Addresses.cdb"), std::string(w->addressListFile().c_str()));
    dialogAnswer = appPath("copy.cdb");
    w->onCommand(ConnectWindow::CMD_SAVE_AS);
    EXPECT_TRUE(titleEndsWith("copy"));
    EXPECT_EQ(1u, entriesOnceThere("copy.cdb", 1).size());
    EXPECT_EQ(appPath("copy.cdb"), std::string(readPathFile(string(appPath("path").c_str())).c_str()));

    // "New...": an empty list, named in "path"; "Import..." fills it.
    dialogAnswer = appPath("fresh");
    w->onCommand(ConnectWindow::CMD_NEW);
    EXPECT_TRUE(titleEndsWith("fresh"));
    EXPECT_EQ(appPath("fresh.cdb"), std::string(readPathFile(string(appPath("path").c_str())).c_str()));
    dialogAnswer = appPath("out.zrx");
    w->onCommand(ConnectWindow::CMD_IMPORT);
    ASSERT_EQ(1u, entriesOnceThere("fresh.cdb", 1).size());
    // A file that is no list is refused, and says so.
    FILE* f = fopen(appPath("junk.zrx").c_str(), "wb");
    ASSERT_TRUE(f);
    fputs("not a list of addresses", f);
    fclose(f);
    w->managedStatusBar()->setFieldText(3, string());
    dialogAnswer = appPath("junk.zrx");
    w->onCommand(ConnectWindow::CMD_IMPORT);
    for (int k = 0; k < 100 && w->managedStatusBar()->getFieldText(3).empty(); ++k)
        pumpFor(20);
    EXPECT_STREQ("ERROR: the file is not an address list", w->managedStatusBar()->getFieldText(3).c_str());

    // A list that cannot be read as one: the store's reason shows while it
    // is open, and goes with it.
    w->managedStatusBar()->setFieldText(3, string());
    dialogAnswer = appPath("junk.zrx");
    w->onCommand(ConnectWindow::CMD_OPEN);
    EXPECT_TRUE(titleEndsWith("junk"));
    for (int k = 0; k < 100 && w->managedStatusBar()->getFieldText(3).empty(); ++k)
        pumpFor(20);
    EXPECT_STREQ("ERROR: junk.zrx: the file is not an address list; it is not written over",
                 w->managedStatusBar()->getFieldText(3).c_str());

    // "Open..." adds ".cdb" to a name without extension.
    dialogAnswer = appPath("copy");
    w->onCommand(ConnectWindow::CMD_OPEN);
    EXPECT_TRUE(titleEndsWith("copy"));
    for (int k = 0; k < 100 && !w->managedStatusBar()->getFieldText(3).empty(); ++k)
        pumpFor(20);
    EXPECT_STREQ("", w->managedStatusBar()->getFieldText(3).c_str());
    takeScreenshot(w->getHandle(), "loader-list-files.png");
    EXPECT_EQ(close(), 0);
    setFileDialogRunner(previous);
    for (const char* name : made)
        DeleteFileA(appPath(name).c_str());
}

// "Set Master Password": differing texts keep the dialog open with the
// focus in a red "Confirm:"; "Cancel" changes nothing; matching texts
// encrypt the list. "Save As..." then opens the copy locked, and the prompt
// unlocks it.
TEST_F(LoaderLists, MasterPasswordEncryptsTheListAndSaveAsAsksForIt)
{
    FileDialogRunner previous = setFileDialogRunner(answerDialog);
    DeleteFileA(appPath("secret copy.cdb").c_str());
    ConnectWindow* w = open();
    w->addressEdit()->setText(string("10.2.2.2"));
    w->loginEdit()->setText(string("admin"));
    w->keepPasswordBox()->setChecked(false);
    w->onAddSet();
    ASSERT_EQ(1u, entriesOnceThere("Addresses.cdb", 1).size());
    MasterPasswordDialog* dialog = w->masterPasswordDialog();
    auto waitForFocus = [](ITextEdit* edit) {
        for (int k = 0; k < 150 && IWindow::getFocusWindow() != edit; ++k)
            pumpFor(20);
        return IWindow::getFocusWindow() == edit;
    };
    auto readAs = [](const char* name, const char* password) {
        const std::string bytes = wholeFile(appPath(name));
        AddressBookRead read;
        readAddressBook(reinterpret_cast<const unsigned char*>(bytes.data()), (uint32_t)bytes.size(), false,
                        string(password), read);
        return read;
    };

    const struct Round {
        const char* first;
        const char* second;
        bool cancel;
    } rounds[] = {{"alpha", "alphx", false}, {"alpha", "alpha", true}, {"secret", "secret", false}};
    for (const Round& r : rounds) {
        w->managedToolbar()->clickButton(ConnectWindow::BUTTON_MASTER_PASSWORD);
        pumpFor(50);
        ASSERT_EQ(1, w->managedCard()) << r.first;
        EXPECT_TRUE(waitForFocus(dialog->passwordEdit()));
        // Typed, so that each change is seen as the user's.
        typeInto(dialog->passwordEdit(), r.first);
        typeInto(dialog->confirmEdit(), r.second);
        const bool same = strcmp(r.first, r.second) == 0;
        EXPECT_TRUE(dialog->confirmLabel()->textColor() == (same ? Color(0, 0, 0) : Color(255, 0, 0))) << r.second;
        if (r.cancel) {
            dialog->buttonBar()->clickButton(MasterPasswordDialog::BUTTON_CANCEL);
        } else if (!same) {
            dialog->buttonBar()->clickButton(MasterPasswordDialog::BUTTON_OK);
            pumpFor(50);
            EXPECT_EQ(1, w->managedCard());
            EXPECT_TRUE(waitForFocus(dialog->confirmEdit()));
            EXPECT_TRUE(w->isDefault());
            takeScreenshot(w->getHandle(), "loader-master-password.png");
            dialog->cancel();
        } else {
            focusOn(dialog->confirmEdit());
            w->press();
        }
        pumpFor(50);
        EXPECT_EQ(0, w->managedCard()) << r.first;
        EXPECT_STREQ(same && !r.cancel ? "Encrypted" : "", w->managedStatusBar()->getFieldText(2).c_str());
        EXPECT_EQ(same && !r.cancel, w->keepPasswordBox()->isChecked());
        // The dialog keeps no text once it is closed.
        EXPECT_STREQ("", dialog->passwordEdit()->getText().c_str());
        EXPECT_STREQ("", dialog->confirmEdit()->getText().c_str());
    }
    AddressBookRead read;
    for (int k = 0; k < 100; ++k) {
        read = readAs("Addresses.cdb", "");
        if (read.outcome == AddressBookRead::READ_LOCKED)
            break;
        pumpFor(50);
    }
    EXPECT_EQ(AddressBookRead::READ_LOCKED, read.outcome);
    read = readAs("Addresses.cdb", "secret");
    EXPECT_TRUE(read.encrypted);
    ASSERT_EQ(1u, read.entries.size());
    EXPECT_EQ("10.2.2.2", field(read.entries[0], ENTRY_ADDRESS));

    // The copy is written under the same password and opened as any list:
    // locked until the prompt is answered.
    dialogAnswer = appPath("secret copy.cdb");
    w->onCommand(ConnectWindow::CMD_SAVE_AS);
    for (int k = 0; k < 100 && w->managedCard() != 2; ++k)
        pumpFor(20);
    EXPECT_EQ(std::string(programTitle().c_str()) + " (secret copy)", text(w));
    EXPECT_TRUE(w->isListLocked());
    EXPECT_EQ(1u, readAs("secret copy.cdb", "secret").entries.size());
    expectUnlockThroughThePromptAs(w, "secret", "loader-prompt-save-as.png");

    // "Open..." while the prompt shows closes it first.
    w->openAddressList(string(appPath("secret copy.cdb").c_str()), string());
    for (int k = 0; k < 100 && w->managedCard() != 2; ++k)
        pumpFor(20);
    ASSERT_EQ(2, w->managedCard());
    dialogAnswer = appPath("Addresses.cdb");
    w->onCommand(ConnectWindow::CMD_OPEN);
    for (int k = 0; k < 100 && w->managedCard() != 2; ++k)
        pumpFor(20);
    EXPECT_EQ(std::string(programTitle().c_str()) + " (Addresses)", text(w));
    EXPECT_EQ(2, w->managedCard());
    EXPECT_TRUE(w->isListLocked());
    dialogAnswer.clear();
    EXPECT_EQ(close(), 0);
    setFileDialogRunner(previous);
    DeleteFileA(appPath("secret copy.cdb").c_str());
}

} // namespace
