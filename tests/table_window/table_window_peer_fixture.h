#pragma once
// The table window tests against the device peer over TCP with the secure
// login: the peer keeps the tables of its generated descriptor set, and
// what the user does reaches them while their changes come back.
// The socket header goes before windows.h.
#include <winsock2.h>

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/net_connection/connection_fixture.h"
#include "tests/peer/hex.h"
#include "tests/peer/peer_client.h"
#include "tests/support/peer_session_test.h"
#include "tests/table_window/table_window_shared.h"

namespace table_window {

// A port's form on a holder of its own: its status section polls the
// device's resources, and its embedded table lists `fill`'s rows with the
// selected row's detail below.
inline const char* const portService =
    "[{name:'Port',title:'Port',c:[{type:'item',title:'Port',name:'Port',path:[70,0],c:["
    "{type:'string',name:'Port Name',title:'Port Name',id:'s1'},"
    "{type:'status',name:'Live',path:[24,2],autorefresh:100,c:["
    "{type:'number',name:'CPU Load',title:'CPU Load',id:'u3'}]},"
    "{type:'table',name:'Items',path:[60,0],c:[{type:'string',name:'name',title:'Name',id:'s10',width:120},"
    "{type:'number',name:'number',title:'Number',id:'u11',width:70}],"
    "views:[{type:'string',name:'Item Name',title:'Item Name',id:'s10'}]}]}]}]";

// Commands over the device's interface rows: a button for one or two
// selected rows and a menu entry that starts a ping of the row's name.
inline const char* const commandsService =
    "[{name:'Commands',title:'Command List',c:[{type:'map',title:'Port',name:'Port',nameval:'name',path:[20,0],c:["
    "{type:'string',name:'name',title:'Name',id:'s10',width:120},"
    "{type:'doit',name:'Flush',cmd:16646401,max:2},"
    "{type:'contextmenu',name:'Ping Port',open:'Commands',tab:'Port Ping',link:[{src:'name',dst:'Address'}]}]},"
    "{type:'action',title:'Port Ping',hide:1,path:[900,1],request:[{type:'string',name:'Address',id:'s6'}],"
    "c:[{type:'number',name:'Progress',id:'u1'}]}]}]";

// A row form over the device's interfaces whose MTU sets itself and whose
// toolbar switches between two modes.
inline const char* const settingsService =
    "[{name:'Port Settings',title:'Port Settings',c:[{type:'map',title:'Port Setting',name:'Port Setting',"
    "nameval:'name',path:[20,0],c:["
    "{type:'string',name:'name',title:'Name',id:'s10',width:120},"
    "{type:'autoset',name:'MTU',c:[{type:'number',name:'MTU',id:'u14'}]},"
    "{type:'toggle',name:'Mode',modes:['Basic','Advanced']}]}]}]";

// What a context menu opened, shown in the workspace.
inline MDIWorkspace* openedIn = nullptr;
inline std::vector<IWindow*> contextOpened;
inline void openInWorkspace(IWindowProducer* producer)
{
    IBase* made = producer ? producer->createWindow() : nullptr;
    IWindow* window = made ? static_cast<IWindow*>(made->cast(TYPE_ID_WINDOW)) : nullptr;
    if (!window || !openedIn)
        return;
    openedIn->add(window);
    window->setBounds(nullptr, Rect(20, 20, 500, 360), 0);
    window->setVisible(true);
    contextOpened.push_back(window);
}

class TableWindowPeerTest : public PeerSessionTest {
protected:
    void SetUp() override
    {
        PeerSessionTest::SetUp();
        handed = Handed();
        ObjectWindowHooks hooks;
        hooks.openWindow = recordWindow;
        hooks.openCommentFor = recordComment;
        previousHooks = setObjectWindowHooks(hooks);
        previousMaker = setTableWindowMaker(TableWindowMaker());
        installTableWindowMaker();
        setLoginPolicy(0xFFFFFFFFu);
        const std::string generated = peer.command("fileset generate 1 60");
        ASSERT_EQ(0u, generated.rfind("ok ", 0)) << generated;
        outcomes = new MapEventRecorder();
        ASSERT_NO_FATAL_FAILURE(logIn(outcomes));

        // The peer's Interfaces service, as its generated set begins.
        std::mt19937 rng(1);
        peer::DescriptorWriter writer(rng, 6);
        // The Resources item polls at 100 ms here, so no case waits for
        // the two seconds it polls at in the program.
        writer.setResourcesRefresh(100);
        ServiceBuilder builder;
        const std::string first = writer.interfacesService();
        const std::string last = writer.valueKindsService() + ",\n" + writer.formLayoutsService();
        for (const std::string& file :
             {writer.file(8 * 1024, first, last), std::string(loadService), std::string(portService),
              std::string(commandsService), std::string(settingsService)}) {
            parsers.emplace_back(new JSParser());
            parsers.back()->feed(file.c_str(), static_cast<int>(file.size()));
            const JSNode* root = parsers.back()->finish();
            ASSERT_NE(nullptr, root);
            for (const JSNode* n = root->value.child; n; n = n->next)
                builder.makeService(*n);
        }
        CService::broadcastStart();

        main = new TopWindow();
        space = createMDIWorkspace();
        main->add(space);
        main->create(nullptr);
        main->setBounds(nullptr, Rect(10, 10, 810, 560), 0);
        main->setVisible(true);
        setMainWindow(main);
        pumpPending();
    }
    void TearDown() override
    {
        if (main) {
            setMainWindow(nullptr);
            main->destroy();
            pumpPending();
        }
        clearServices();
        setTableWindowMaker(previousMaker);
        setObjectWindowHooks(previousHooks);
        PeerSessionTest::TearDown();
    }
    ObjectTableWindow* open(const char* title)
    {
        for (uint32_t i = 0; i < serviceCount(); ++i) {
            ServiceEntry* entry = serviceAt(i);
            if (!entry->title || std::string(entry->title) != title)
                continue;
            IWindow* frame = entry->makeWindow();
            if (!frame)
                return nullptr;
            space->add(frame);
            frame->setBounds(nullptr, Rect(10, 10, 700, 400), 0);
            frame->setVisible(true);
            pumpPending();
            return findObjectTableWindow(frame);
        }
        return nullptr;
    }
    // How often the peer was asked each command at the path ("20,0").
    std::map<uint32_t, unsigned long> asked(const std::string& path)
    {
        std::map<uint32_t, unsigned long> counts;
        const std::string head = peer.command("counters requests");
        const unsigned long lines = head.rfind("counters ", 0) == 0 ? std::stoul(head.substr(9)) : 0;
        for (unsigned long i = 0; i < lines; ++i) {
            std::istringstream line(peer.readLine());
            std::string at;
            uint32_t command = 0;
            unsigned long count = 0;
            line >> at >> command >> count;
            if (at == path)
                counts[command] = count;
        }
        return counts;
    }
    nv::message lastAsked(const std::string& path, uint32_t command)
    {
        const std::string answer = peer.command("lastasked " + path + " " + std::to_string(command));
        if (answer.rfind("lastasked ", 0) != 0 || answer == "lastasked none")
            return nv::message();
        const std::vector<uint8_t> bytes = peerUnhex(answer.substr(10));
        return nv::message(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    static std::string hexOf(const nv::message& m)
    {
        nv::byte_vector b = m.flatten();
        return peerHex(std::vector<uint8_t>(b.begin(), b.end()));
    }
    void select(ITable* table, uint32_t row)
    {
        // On the row's last line: a commented row's first line is its comment.
        const Point at(40, getEMSize(1.3f) + static_cast<int32_t>(table->model().rowTop(row + 1)) - 3);
        table->onLButtonDown(MK_LBUTTON, at);
        table->onLButtonUp(0, at);
        pumpPending();
    }
    void press(ITable* table, int vk, bool ctrl)
    {
        table->requestFocus();
        pumpPending();
        setModifiers(false, ctrl);
        table->onKeyDown(vk, 0);
        setModifiers(false, false);
        pumpPending();
    }
    static std::string cellText(ITable* table, const char* columnTitle, uint32_t row)
    {
        TableModel& m = table->model();
        for (uint32_t c = 0; c < m.columnCount(); ++c) {
            Column* column = m.column(c);
            if (column->data && row < m.rowCount() && m.row(row).object &&
                (text(column->title) == columnTitle || text(column->name) == columnTitle))
                return text(column->data->getText(m.row(row).object));
        }
        return "<none>";
    }

    // The text box on the row of the title's label, as a user finds it:
    // the label is painted (no window of its own), its editor a sibling to
    // its right that holds a box.
    static ITextEdit* firstEdit(IWindow* w)
    {
        if (ITextEdit* edit = static_cast<ITextEdit*>(w->cast(ITextEdit::TYPE_ID)))
            return edit;
        for (IWindow* c = w->getChild(nullptr); c; c = w->getChild(c))
            if (ITextEdit* edit = firstEdit(c))
                return edit;
        return nullptr;
    }
    static IWindow* findLabel(IWindow* w, const std::string& title)
    {
        const std::string shown = text(w->getText());
        if (!w->cast(ITextEdit::TYPE_ID) && (shown == title || shown == title + ":"))
            return w;
        for (IWindow* c = w->getChild(nullptr); c; c = w->getChild(c))
            if (IWindow* found = findLabel(c, title))
                return found;
        return nullptr;
    }
    // The one text box that holds the text (rows further down the form
    // are found by what they show); null when none or several do.
    static ITextEdit* editHolding(IWindow* top, const std::string& shown)
    {
        ITextEdit* found = nullptr;
        uint32_t count = 0;
        std::vector<IWindow*> todo{top};
        while (!todo.empty()) {
            IWindow* at = todo.back();
            todo.pop_back();
            ITextEdit* edit = static_cast<ITextEdit*>(at->cast(ITextEdit::TYPE_ID));
            if (edit && text(at->getText()) == shown) {
                found = edit;
                ++count;
            }
            for (IWindow* c = at->getChild(nullptr); c; c = at->getChild(c))
                todo.push_back(c);
        }
        return count == 1 ? found : nullptr;
    }
    static ITextEdit* editBeside(IWindow* top, const char* title)
    {
        IWindow* label = findLabel(top, title);
        if (!label || !label->getParent())
            return nullptr;
        IWindow* row = label->getParent();
        const Rect at = label->getBounds();
        IWindow* best = nullptr;
        for (IWindow* c = row->getChild(nullptr); c; c = row->getChild(c)) {
            const Rect b = c->getBounds();
            if (c != label && b.top < at.bottom && b.bottom > at.top && b.left >= at.right - 2 &&
                (!best || b.left < best->getBounds().left) && firstEdit(c))
                best = c;
        }
        return best ? firstEdit(best) : nullptr;
    }
    // Replaces the box's text as typing does: all selected, then the
    // characters one by one.
    static void typeInto(ITextEdit* edit, const std::string& typed)
    {
        edit->requestFocus();
        pumpPending();
        edit->setSelection(0, 0xFFFFFFFF);
        for (char c : typed)
            SendMessageA(edit->getHandle(), WM_CHAR, static_cast<WPARAM>(c), 1);
        pumpPending();
    }

    LogCapture quiet; // the kinds and slots not built yet say so
    Reference<MapEventRecorder> outcomes;
    ObjectWindowHooks previousHooks;
    TableWindowMaker previousMaker;
    std::vector<std::unique_ptr<JSParser>> parsers;
    Reference<TopWindow> main;
    MDIWorkspace* space = nullptr;
};

// The windows under root that answer the type id, top to bottom.
template <class T> std::vector<T*> found(IWindow* root, unsigned int typeId)
{
    std::vector<std::pair<int32_t, T*>> at;
    std::vector<IWindow*> todo{root};
    while (!todo.empty()) {
        IWindow* w = todo.back();
        todo.pop_back();
        for (IWindow* c = w->getChild(nullptr); c; c = w->getChild(c)) {
            if (T* t = static_cast<T*>(c->cast(typeId))) {
                RECT r = {};
                if (c->getHandle())
                    GetWindowRect(c->getHandle(), &r);
                at.push_back({r.top, t});
            }
            todo.push_back(c);
        }
    }
    std::stable_sort(at.begin(), at.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T*> out;
    for (const auto& p : at)
        out.push_back(p.second);
    return out;
}

// The form windows as the program installs them, over the window manager;
// the fixture's recording hooks come back at the case's end.
class InstalledForms {
public:
    explicit InstalledForms(MDIWorkspace* space) : workspace(space), settings(createMessage())
    {
        initWindowManager(&workspace, settings.get());
        previousMaker = setObjectFormMaker(nullptr);
        previousHooks = setObjectWindowHooks(ObjectWindowHooks());
        installObjectForms();
    }
    ~InstalledForms()
    {
        closeAllWindows();
        pumpPending();
        shutdownWindowManager();
        setObjectFormMaker(previousMaker);
        setObjectWindowHooks(previousHooks);
    }
    // The form windows open now, by title.
    std::vector<std::string> titles()
    {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < getWindowManager()->getWindowCount(); ++i)
            out.push_back(text(getWindowManager()->getWindow(i)->getText()));
        return out;
    }
    IWindow* window(const std::string& title)
    {
        for (uint32_t i = 0; i < getWindowManager()->getWindowCount(); ++i)
            if (text(getWindowManager()->getWindow(i)->getText()) == title)
                return getWindowManager()->getWindow(i);
        return nullptr;
    }

private:
    FakeWorkspace workspace;
    Reference<IMessage> settings;
    ObjectFormMaker previousMaker = nullptr;
    ObjectWindowHooks previousHooks;
};

// The form's button row: the toolbar under the frame that has the button.
inline IToolbar* formButtons(IWindow* frame, unsigned int button)
{
    for (IToolbar* bar : found<IToolbar>(frame, IToolbar::TYPE_ID))
        if (bar->getButton(button))
            return bar;
    return nullptr;
}

} // namespace table_window
