// The Lantern query window against the device peer: the "Tools" group's
// "Lantern" service as the peer serves it, opened as the launcher opens a
// query, with the drill-down the main window adds. A double click on a
// result cell narrows the request and the query runs again.

// The socket header goes before windows.h, which the program's headers bring.
#include <winsock2.h>

#include <gtest/gtest.h>

#include "app/files/lantern_slot.h"

#include <string.h>

#include <random>

#include "foundation/js_parser.h"
#include "gen/run_window/run_window.h"
#include "gen/run_window/run_windows.h"
#include "gen/service/service.h"
#include "gen/service/service_builder.h"
#include "gen/type/cquery.h"
#include "gen/type/run_window_maker.h"
#include "gen/type/type_field_lookup.h"
#include "kwt/mdi/mdi_workspace.h"
#include "kwt/menu/toolbar.h"
#include "kwt/table/itable.h"
#include "tests/app_files/files_peer_fixture.h"
#include "tests/peer/descriptor_text.h"
#include "tests/peer/tools_set.h"
#include "tests/support/gui_pump.h"
#include "tests/support/screenshot.h"

namespace {

// The first window below (or at) w that answers the type query.
template <class T> T* findIn(IWindow* w, unsigned int id)
{
    if (void* p = w->cast(id))
        return static_cast<T*>(p);
    for (IWindow* c = w->getChild(nullptr); c; c = w->getChild(c))
        if (T* t = findIn<T>(c, id))
            return t;
    return nullptr;
}

class LanternWindowTest : public FilesPeerTest {
protected:
    class TopWindow : public IWindow {
    public:
        void realize(IWindow*) override
        {
            createCanvas(nullptr, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, false, nullptr);
        }
        bool isTopWindow() override { return true; }
        void layout() override
        {
            if (IWindow* child = getChild(nullptr))
                child->setBounds(nullptr, getClientAreaBounds(), 0);
        }
    };

    void SetUp() override
    {
        FilesPeerTest::SetUp();
        if (HasFatalFailure())
            return;
        installTypeFieldLookup();
        previousMaker = setRunWindowMaker(RunWindowMaker{});
        installRunWindows();
        main = new TopWindow();
        space = createMDIWorkspace();
        main->add(space);
        main->create(nullptr);
        main->setBounds(nullptr, Rect(20, 20, 720, 520), 0);
        main->setVisible(true);
    }
    void TearDown() override
    {
        if (frame && !frame->hasFlag(IWindow::FLAG_DESTROYED))
            frame->destroy();
        pumpFor(50u);
        if (main)
            main->destroy();
        clearServices();
        setRunWindowMaker(previousMaker);
        FilesPeerTest::TearDown();
    }
    void load(const std::string& text)
    {
        parsers.emplace_back(new JSParser());
        parsers.back()->feed(text.c_str(), static_cast<int>(text.size()));
        const JSNode* root = parsers.back()->finish();
        ASSERT_NE(nullptr, root);
        ServiceBuilder builder;
        for (const JSNode* n = root->value.child; n; n = n->next)
            builder.makeService(*n);
        CService::broadcastStart();
    }
    // The table's point over the cell of the row and of the column so
    // titled, found through the table's own hit test.
    bool cellPoint(uint32_t row, const char* title, Point& point)
    {
        TableModel& model = table->model();
        int32_t left = 0;
        for (uint32_t i = 0; i < model.columnCount(); ++i) {
            Column* c = model.column(i);
            const int32_t right = left + static_cast<int32_t>(c->scaledWidth);
            if (c->name == string(title)) {
                const uint32_t id = model.row(row).id;
                const Rect r = table->getClientAreaBounds();
                for (int32_t y = r.top; y < r.bottom; ++y)
                    if (table->idAt(Point((left + right) / 2, y), false) == id) {
                        point = Point((left + right) / 2, y + 2);
                        return true;
                    }
                return false;
            }
            if (c->visible)
                left = right;
        }
        return false;
    }
    // What the table shows, one "protocol src>dst vlan" a row.
    std::vector<std::string> shownFlows()
    {
        std::vector<std::string> out;
        TableModel& model = table->model();
        CType* rows = lantern->resultType();
        for (uint32_t r = 0; r < model.rowCount(); ++r) {
            IObject* o = model.row(r).object;
            out.push_back(rows->slot("Protocol")->toString(o).c_str() + std::string(" ") +
                          rows->slot("Src. Address")->toString(o).c_str() + ">" +
                          rows->slot("Dst. Address")->toString(o).c_str() + " " +
                          rows->slot("VLAN Id")->toString(o).c_str());
        }
        return out;
    }
    bool showsFlows(size_t n)
    {
        return pumpUntil([&] { return !lantern->getObjectQuery()->isRunning() || table->model().rowCount() == n; },
                         10000) &&
               table->model().rowCount() == n;
    }
    void doubleClick(const Point& p)
    {
        SendMessage(table->getHandle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        pumpPending();
    }
    // The start requests the peer's Lantern path has seen.
    std::vector<std::string> starts()
    {
        std::vector<std::string> out;
        for (const std::string& line : lines("runlog 900,5"))
            if (line.rfind("fe000f ", 0) == 0)
                out.push_back(line);
        return out;
    }

    RunWindowMaker previousMaker;
    std::vector<std::unique_ptr<JSParser>> parsers;
    IWindow* main = nullptr;
    MDIWorkspace* space = nullptr;
    IWindow* frame = nullptr;
    CQuery* lantern = nullptr;
    ITable* table = nullptr;
};

TEST_F(LanternWindowTest, ADoubleClickedCellNarrowsTheRequestAndTheQueryRunsAgain)
{
    // A device without the service: the set-up finds nothing to add to.
    std::mt19937 rng(1);
    peer::DescriptorWriter writer(rng, 0);
    load(writer.file(1024, writer.interfacesService()));
    EXPECT_FALSE(setUpLantern());
    clearServices();

    ASSERT_EQ(0u, peer.command("fileset tools").rfind("ok ", 0));
    ASSERT_EQ("ok", peer.command("tableset 900,5 perpoll 100"));
    load(peer::toolsDescriptorText());
    ASSERT_TRUE(setUpLantern());
    ServiceEntry* service = getService("Tools", "Lantern");
    ASSERT_NE(nullptr, service);
    lantern = service->findType("Lantern")->asQuery();
    ASSERT_NE(nullptr, lantern);

    frame = lantern->open(false);
    ASSERT_NE(nullptr, frame);
    space->add(frame);
    frame->setBounds(nullptr, Rect(0, 0, 660, 420), 0);
    frame->setVisible(true);
    pumpPending();
    table = findIn<ITable>(frame, ITable::TYPE_ID);
    ASSERT_NE(nullptr, table);
    IToolbar* bar = findIn<IToolbar>(frame, IToolbar::TYPE_ID);
    ASSERT_NE(nullptr, bar);
    bar->clickButton(RUN_START);
    ASSERT_TRUE(showsFlows(6));

    // The destination of a flow to 10.1.1.1: only the flows to it, from any
    // source; then its protocol.
    Point p;
    uint32_t row = 0;
    while (row < 6 && shownFlows()[row] != "17 10.0.0.2>10.1.1.1 5")
        ++row;
    ASSERT_LT(row, 6u);
    ASSERT_TRUE(cellPoint(row, "Dst. Address", p));
    doubleClick(p);
    ASSERT_TRUE(showsFlows(3));
    EXPECT_EQ((std::vector<std::string>{"6 10.0.0.1>10.1.1.1 0", "17 10.0.0.2>10.1.1.1 5", "1 10.0.0.3>10.1.1.1 0"}),
              shownFlows());
    std::vector<std::string> seen = starts();
    ASSERT_EQ(2u, seen.size()) << "the query ran again";
    // 10.1.1.1 as it travels, with the host's mask.
    EXPECT_NE(std::string::npos, seen[1].find(" 8000007=16843018 8000008=4294967295")) << seen[1];
    EXPECT_EQ(std::string::npos, seen[0].find("16843018")) << seen[0];

    ASSERT_TRUE(cellPoint(2, "Protocol", p));
    doubleClick(p);
    ASSERT_TRUE(showsFlows(1));
    EXPECT_EQ(std::vector<std::string>{"1 10.0.0.3>10.1.1.1 0"}, shownFlows());
    EXPECT_EQ(3u, starts().size());
    EXPECT_TRUE(takeScreenshot(frame->getHandle(), "lantern.png"));

    // The packet count is no drill-down column: nothing changes.
    ASSERT_TRUE(cellPoint(0, "Packets", p));
    doubleClick(p);
    pumpFor(200u);
    EXPECT_EQ(3u, starts().size());
    bar->clickButton(RUN_STOP);
    pumpFor(50u);
}

} // namespace
