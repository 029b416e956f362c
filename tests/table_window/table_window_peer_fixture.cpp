// The table window tests' peer fixture: the session, its services and
// the helpers that find what a window shows, compiled once for the
// sources of the peer's cases.
// The socket header goes before windows.h.
#include <winsock2.h>

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/table_window/table_window_peer_fixture.h"

namespace table_window {

// Builds a peer session with its descriptor services and a visible main window for each case, then
// offers helpers to drive the windows and check the results. SetUp swaps in recording hooks, logs
// in, parses the descriptor texts into services and creates the workspace. A case then calls open
// to turn a service into a table window, acts on it with select, press and typeInto, and uses the
// find helpers to reach labels and boxes. What reached the peer is read back over its command
// channel by asked and lastAsked. TearDown puts back the hooks and maker that SetUp saved.
void TableWindowPeerTest::SetUp()
{
    PeerSessionTest::SetUp();
    handed = Handed();
    ObjectWindowHooks hooks;
    hooks.openWindow = recordWindow;
    hooks.openCommentFor = recordComment;
    previousHooks = setObjectWindowHooks(hooks);
    // Setting an empty maker hands back the one in place, which TearDown restores; the install on
    // the next line then fills the slot.
    previousMaker = setTableWindowMaker(TableWindowMaker());
    installTableWindowMaker();
    setLoginPolicy(0xFFFFFFFFu);
    const std::string generated = peer.command("fileset generate 1 60");
    ASSERT_EQ(0u, generated.rfind("ok ", 0)) << generated;
    outcomes = new MapEventRecorder();
    // A fatal failure inside logIn only leaves logIn itself, so this wrapper is what stops SetUp
    // too.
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
        // The parser is kept in the fixture, so it outlives this pass of the loop.
        parsers.emplace_back(new JSParser());
        parsers.back()->feed(file.c_str(), static_cast<int>(file.size()));
        const JSNode* root = parsers.back()->finish();
        ASSERT_NE(nullptr, root);
        // Each text is an array at its root, and each element becomes one service.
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

void TableWindowPeerTest::TearDown()
{
    // main is still null when an assertion ended SetUp early, as gtest runs TearDown even then.
    if (main) {
        setMainWindow(nullptr);
        main->destroy();
        pumpPending();
    }
    // Services are cleared after the window is destroyed and its messages pumped, so they outlast
    // the windows made from them.
    clearServices();
    setTableWindowMaker(previousMaker);
    setObjectWindowHooks(previousHooks);
    PeerSessionTest::TearDown();
}

// Takes the first service whose title matches exactly. Returns null when none does or when the
// service makes no frame.
ObjectTableWindow* TableWindowPeerTest::open(const char* title)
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

std::map<uint32_t, unsigned long> TableWindowPeerTest::asked(const std::string& path)
{
    std::map<uint32_t, unsigned long> counts;
    const std::string head = peer.command("counters requests");
    // The head gives the number of lines that follow: "counters 12" yields 12 from position 9.
    // Another reply counts as zero lines.
    const unsigned long lines = head.rfind("counters ", 0) == 0 ? std::stoul(head.substr(9)) : 0;
    for (unsigned long i = 0; i < lines; ++i) {
        // Lines for other paths are read as well, since an unread one would be taken for the
        // answer to the next command. A command with no line stays out of the map, so indexing the
        // result gives 0.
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

// An empty message means the peer has no such request; otherwise the hex after the ten characters
// of "lastasked " is decoded.
nv::message TableWindowPeerTest::lastAsked(const std::string& path, uint32_t command)
{
    const std::string answer = peer.command("lastasked " + path + " " + std::to_string(command));
    if (answer.rfind("lastasked ", 0) != 0 || answer == "lastasked none")
        return nv::message();
    const std::vector<uint8_t> bytes = peerUnhex(answer.substr(10));
    return nv::message(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

std::string TableWindowPeerTest::hexOf(const nv::message& m)
{
    nv::byte_vector b = m.flatten();
    return peerHex(std::vector<uint8_t>(b.begin(), b.end()));
}

void TableWindowPeerTest::select(ITable* table, uint32_t row)
{
    // On the row's last line: a commented row's first line is its comment.
    const Point at(40, getEMSize(1.3f) + static_cast<int32_t>(table->model().rowTop(row + 1)) - 3);
    table->onLButtonDown(MK_LBUTTON, at);
    table->onLButtonUp(0, at);
    pumpPending();
}

void TableWindowPeerTest::press(ITable* table, int vk, bool ctrl)
{
    table->requestFocus();
    pumpPending();
    setModifiers(false, ctrl);
    table->onKeyDown(vk, 0);
    // Modifiers are released at once so that later input in the case is not read as a Ctrl chord.
    setModifiers(false, false);
    pumpPending();
}

std::string TableWindowPeerTest::cellText(ITable* table, const char* columnTitle, uint32_t row)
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

ITextEdit* TableWindowPeerTest::firstEdit(IWindow* w)
{
    if (ITextEdit* edit = static_cast<ITextEdit*>(w->cast(ITextEdit::TYPE_ID)))
        return edit;
    // getChild(nullptr) starts the child list and getChild(c) moves on from c, so the search goes
    // depth first in child order.
    for (IWindow* c = w->getChild(nullptr); c; c = w->getChild(c))
        if (ITextEdit* edit = firstEdit(c))
            return edit;
    return nullptr;
}

IWindow* TableWindowPeerTest::findLabel(IWindow* w, const std::string& title)
{
    const std::string shown = text(w->getText());
    // Text boxes are passed over so that a box whose content equals the title is not taken for its
    // label. "MTU" also finds "MTU:".
    if (!w->cast(ITextEdit::TYPE_ID) && (shown == title || shown == title + ":"))
        return w;
    for (IWindow* c = w->getChild(nullptr); c; c = w->getChild(c))
        if (IWindow* found = findLabel(c, title))
            return found;
    return nullptr;
}

ITextEdit* TableWindowPeerTest::editHolding(IWindow* top, const std::string& shown)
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
        // The walk goes on after a match, because a second one must turn the answer into null.
        for (IWindow* c = at->getChild(nullptr); c; c = at->getChild(c))
            todo.push_back(c);
    }
    return count == 1 ? found : nullptr;
}

ITextEdit* TableWindowPeerTest::editBeside(IWindow* top, const char* title)
{
    IWindow* label = findLabel(top, title);
    if (!label || !label->getParent())
        return nullptr;
    IWindow* row = label->getParent();
    const Rect at = label->getBounds();
    IWindow* best = nullptr;
    for (IWindow* c = row->getChild(nullptr); c; c = row->getChild(c)) {
        const Rect b = c->getBounds();
        // A candidate must overlap the label vertically and start no more than 2 pixels before its
        // right edge; the leftmost one holding a box wins. For a label ending at 60, a sibling
        // starting at 58 qualifies and one at 57 does not. Siblings share a parent, so their
        // bounds compare directly.
        if (c != label && b.top < at.bottom && b.bottom > at.top && b.left >= at.right - 2 &&
            (!best || b.left < best->getBounds().left) && firstEdit(c))
            best = c;
    }
    return best ? firstEdit(best) : nullptr;
}

void TableWindowPeerTest::typeInto(ITextEdit* edit, const std::string& typed)
{
    edit->requestFocus();
    pumpPending();
    // With everything selected, the first character replaces the old text. An empty string sends
    // nothing and leaves the text as it was.
    edit->setSelection(0, 0xFFFFFFFF);
    for (char c : typed)
        SendMessageA(edit->getHandle(), WM_CHAR, static_cast<WPARAM>(c), 1);
    pumpPending();
}

} // namespace table_window
