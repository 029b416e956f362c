#pragma once
// The table window tests against the device peer over TCP with the secure
// login: the peer keeps the tables of its generated descriptor set, and
// what the user does reaches them while their changes come back.
// The socket header goes before windows.h.
#include <winsock2.h>

#include <windows.h>

#include <gtest/gtest.h>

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
    void SetUp() override;
    void TearDown() override;
    ObjectTableWindow* open(const char* title);
    // How often the peer was asked each command at the path ("20,0").
    std::map<uint32_t, unsigned long> asked(const std::string& path);
    nv::message lastAsked(const std::string& path, uint32_t command);
    static std::string hexOf(const nv::message& m);
    void select(ITable* table, uint32_t row);
    void press(ITable* table, int vk, bool ctrl);
    static std::string cellText(ITable* table, const char* columnTitle, uint32_t row);

    // The text box on the row of the title's label, as a user finds it:
    // the label is painted (no window of its own), its editor a sibling to
    // its right that holds a box.
    static ITextEdit* firstEdit(IWindow* w);
    static IWindow* findLabel(IWindow* w, const std::string& title);
    // The one text box that holds the text (rows further down the form
    // are found by what they show); null when none or several do.
    static ITextEdit* editHolding(IWindow* top, const std::string& shown);
    static ITextEdit* editBeside(IWindow* top, const char* title);
    // Replaces the box's text as typing does: all selected, then the
    // characters one by one.
    static void typeInto(ITextEdit* edit, const std::string& typed);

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
