/*
 * Keeps the windows opened inside a workspace: it places them, lists them in the launcher, and
 * saves and restores their state. New and restored windows alike pass through openManaged, which
 * adds an entry; the destroy listener saves the state for that kind of window and takes the entry
 * out. init starts a restore by looking up a producer for each saved window, and the last answer
 * or a timeout opens those that arrived. Call init first, since nothing opens without a workspace,
 * and save before shutdown, which forgets the entries and the workspace.
 */
#include "kwt/winmgr/window_manager.h"

#include <windows.h>

#include "foundation/assertion.h"
#include "foundation/event.h"
#include "foundation/stream.h"
#include "foundation/type_ids.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/icon_sheet.h"
#include "kwt/launcher/launcher.h"
#include "kwt/model/object_provider.h"
#include "kwt/persist/persistent.h"
#include "kwt/persist/settings_store.h"
#include "kwt/persist/settings_values.h"
#include "kwt/timer/timer_event.h"
#include "kwt/timer/timer_manager.h"
#include "kwt/window/fit_rect.h"
#include "kwt/window/iwindow.h"
#include "kwt/window/window_event.h"
#include "kwt/winmgr/window_placement.h"
#include "kwt/winmgr/window_producer.h"
#include "kwt/winmgr/window_state_values.h"
#include "kwt/winmgr/workspace.h"

namespace {

// Stands for "no settings id". Passed to getSettings with a place for the result, it asks for a
// new message whose id comes back there.
const unsigned int noId = 0xFFFFFFFF;
const unsigned int kindDepth = SETTINGS_READ_LEVEL;
const unsigned int producerKindDepth = 17408;
const unsigned int openDepth = SETTINGS_CREATE_LEVEL;
const unsigned int restoreTimeoutMs = 6000;
const unsigned int windowsPosition = 1002;
const unsigned int windowsIcon = 30;

string windowsGroup() { return string("Windows"); }

const string* valueOf(IMessage* message, const char* key) { return message ? message->get(string(key)) : nullptr; }

// Tests only that the value is there, so a stored empty string passes too.
bool hasText(const string* value) { return value != nullptr; }

// Carries the answer to one lookup back to its slot. The generation tells whether the slot still
// belongs to the current restore, since each init uses the same indexes for other windows.
class PendingWindowConsumer : public IObjectConsumer {
public:
    PendingWindowConsumer(WindowManager* manager, unsigned int index, unsigned int generation)
        : manager(manager), index(index), generation(generation)
    {
        // Alive until the provider answers, whether or not it keeps a reference.
        addRef();
    }
    void objectFound(IObject* object) override
    {
        if (manager->getGeneration() == generation)
            manager->consumeObject(objectAsProducer(object), index);
        else
            logStream << "object of an earlier restore dropped" << endl;
        // Gives back the constructor's reference and may delete this object, so it has to stay the
        // last step, and objectFound may be called only once.
        release();
    }

private:
    Reference<WindowManager> manager;
    unsigned int index;
    unsigned int generation;
};

} // namespace

// A launcher entry under "Windows": the window's title, and choosing it
// brings the window forward.
class WindowLauncherItem : public IMenuEntry {
public:
    WindowLauncherItem(IWindow* window, IWorkspace* workspace) : window(window), workspace(workspace) {}
    string getText() override { return window->getTrimmedText(); }
    IIcon* getIcon() override { return nullptr; }
    void activate() override
    {
        window->requestFocus();
        workspace->activate(window);
    }

private:
    // Keeps the window object alive while the entry exists, so a destroyed window is freed only
    // after its entry has been taken out of the launcher.
    Reference<IWindow> window;
    Reference<IWorkspace> workspace;
};

// closing starts as true, so a shutdown before the first init does nothing.
WindowManager::WindowManager() : objsInLookup(0), closing(true), launcherIconSet(false), generation(0)
{
    destroyListener = createListener<WindowManager>(this, &WindowManager::onWindowDestroyed);
    timeoutListener = createListener<WindowManager>(this, &WindowManager::onRestoreTimeout);
}

IWindow* WindowManager::getWindow(unsigned int index) const
{
    return index < entries.size() ? entries[index].window.get() : nullptr;
}

int WindowManager::findEntry(IWindow* window) const
{
    for (uint32_t i = 0; i < entries.size(); ++i)
        if (entries[i].window.get() == window)
            return (int)i;
    return -1;
}

// The cookie is part of the identity: one producer can have several windows open, one for each
// cookie.
int WindowManager::findEntry(IWindowProducer* producer, void* cookie) const
{
    for (uint32_t i = 0; i < entries.size(); ++i)
        if (entries[i].producer.get() == producer && entries[i].cookie == cookie)
            return (int)i;
    return -1;
}

unsigned int WindowManager::getKindSettingsId(const string& type, const string& subtype) const
{
    const string key = kindKey(type, subtype);
    for (const Kind& k : kinds)
        if (k.key == key)
            return k.id;
    return noId;
}

// Keeps the kinds sorted by key with one id per key; a key already there only has its id replaced.
void WindowManager::setKind(const string& key, unsigned int id)
{
    uint32_t at = 0;
    while (at < kinds.size() && kinds[at].key < key)
        ++at;
    if (at < kinds.size() && kinds[at].key == key) {
        kinds[at].id = id;
        return;
    }
    Kind k;
    k.key = key;
    k.id = id;
    kinds.insert(kinds.begin() + at, k);
}

// Opens at most one managed window for a producer and cookie; asking again brings the open one
// forward.
void WindowManager::openWindow(IWindowProducer* producer, void* cookie)
{
    if (!producer)
        return;
    Reference<IWindowProducer> keep(producer);
    const int open = findEntry(producer, cookie);
    if (open >= 0) {
        raise(entries[open].window);
        return;
    }
    // Holds the new object until openManaged has taken it over. If it turns out not to be a
    // window, it is let go on return.
    Reference<IBase> made(cookie ? producer->createWindow(cookie) : producer->createWindow());
    IWindow* window = made ? static_cast<IWindow*>(made->cast(TYPE_ID_WINDOW)) : nullptr;
    if (!window)
        return;
    openManaged(window, producer->getType(), producer->getSubtype(), producer, cookie, nullptr);
}

// There is no producer to match an open window against, so each call adds another entry, even for
// the same type.
void WindowManager::openWindow(IBase* object, const string& type)
{
    Reference<IBase> keep(object);
    IWindow* window = object ? static_cast<IWindow*>(object->cast(TYPE_ID_WINDOW)) : nullptr;
    ZV_ASSERT("kwt/winmgr", window != nullptr);
    openManaged(window, type, string(), nullptr, nullptr, nullptr);
}

bool WindowManager::openedWindow(IWindowProducer* producer, void* cookie)
{
    for (const WindowEntry& e : entries) {
        logStream << "ck: " << (const void*)e.cookie << "  " << (const void*)cookie << endl;
        if (e.producer.get() == producer && e.cookie == cookie)
            return true;
    }
    return false;
}

// The workspace may have become smaller since the window was placed, so a window that is not
// maximized is first fitted back into the client area.
void WindowManager::raise(IWindow* window)
{
    if (!workspace)
        return;
    if (!window->isMaximized()) {
        const Rect before = window->getBounds();
        Rect r = before;
        fitWindowInTheRect(r, window->computeSize(0, 0), workspace->getClientAreaBounds());
        if (r != before)
            window->setBounds(nullptr, r, 0);
    }
    window->requestFocus();
    workspace->activate(window);
}

// A restore passes in the window's own stored state. Otherwise the state last saved for the same
// type and subtype is used, and a window with neither gets none.
void WindowManager::openManaged(IWindow* window, const string& type, const string& subtype, IWindowProducer* producer,
                                void* cookie, IMessage* stored)
{
    Reference<IWindow> keep(window);
    Reference<IMessage> state(stored);
    if (!workspace) {
        logStream << "ERROR: no workspace for a window" << endl;
        return;
    }
    workspace->getClientWindow()->add(window);
    window->addDestroyListener(destroyListener);

    if (!state && !(type.empty() && subtype.empty())) {
        const unsigned int id = getKindSettingsId(type, subtype);
        if (id != noId)
            state = getSettings(id, nullptr, kindDepth);
    }
    Rect stored96;
    bool maximised = false;
    if (state) {
        // A value of the wrong size counts as absent.
        if (unpackRect(valueOf(state, "bounds"), stored96))
            stored96 = scaleToDPI(stored96);
        bool flag = false;
        maximised = getBool(state->get(string("maxz")), &flag) && flag;
    }

    // Collects the corners of open windows of the same type for the placement. The new window is
    // not in entries yet, so its own corner is not among them.
    vector<Point> corners;
    for (const WindowEntry& e : entries)
        if (e.type == type)
            corners.add(e.window->getBounds().origin());
    const Rect r =
        placeManagedWindow(stored96, window->computeSize(-1, -1), window->computeSize(0, 0),
                           workspace->getClientAreaBounds(), corners, entries.size(), GetSystemMetrics(SM_CYCAPTION));

    WindowEntry entry;
    entry.producer = producer;
    entry.window = window;
    entry.persistent = getPersistent(window);
    entry.type = type;
    entry.subtype = subtype;
    entry.cookie = cookie;
    entry.item = new WindowLauncherItem(window, workspace);
    addLauncherSubEntry(entry.item.get(), windowsGroup(), windowsPosition);
    if (!launcherIconSet) {
        launcherIconSet = true;
        setLauncherIcon(windowsGroup(), getIcon(windowsIcon), windowsPosition);
    }
    // Entered before the steps below, which run the window's own code: if the window is destroyed
    // during them, onWindowDestroyed can still find it.
    entries.add(entry);
    // The normal bounds are set before maximizing, so the window has them to return to and
    // saveWindowState can read them as its restore bounds.
    window->setBounds(nullptr, r, 0);
    if (maximised)
        window->maximize(true);
    // Done while the window is not yet visible, so that it first appears with its restored state.
    if (state && entry.persistent)
        entry.persistent->restoreState(state);
    window->setVisible(true);
    window->update();
    window->requestFocus();
    workspace->activate(window);
}

// After shutdown there is no workspace and the event is ignored. Otherwise the state is saved
// before the entry is erased, because the type, subtype and persistent object are known only from
// the entry.
void WindowManager::onWindowDestroyed(IEvent* event)
{
    IWindow* window = static_cast<WindowEvent*>(event)->getWindow();
    if (!workspace)
        return;
    const int i = findEntry(window);
    if (i < 0)
        return;
    Reference<WindowManager> keep(this);
    if (!closing)
        saveKindState(entries[i]);
    removeLauncherSubEntry(windowsGroup(), entries[i].item);
    entries.erase(entries.begin() + i);
}

// Writes nothing and returns false without a type or subtype, as a restore would have nothing to
// look the window up by. The message may have been used by an earlier save, so an empty type or
// subtype is removed, not just left unset.
bool WindowManager::saveWindowState(const WindowEntry& entry, IMessage* message, unsigned int depth)
{
    if (entry.type.empty() && entry.subtype.empty())
        return false;
    // Uses the restore bounds so that a maximized window still remembers its normal size. The
    // unscaling pairs with scaleToDPI in openManaged, which lets the rectangle be restored at
    // another DPI.
    message->set(string("bounds"), packRect(unscaleFromDPI(entry.window->getRestoreBounds())));
    // The value is one byte long in both cases; a zero byte is a stored "no", not an empty string.
    message->set(string("maxz"), string(1, entry.window->isMaximized() ? '\1' : '\0'));
    if (entry.type.empty())
        message->remove(string("type"));
    else
        message->set(string("type"), entry.type);
    if (entry.subtype.empty())
        message->remove(string("subtype"));
    else
        message->set(string("subtype"), entry.subtype);
    if (entry.persistent)
        entry.persistent->saveState(message, depth);
    return true;
}

void WindowManager::saveKindState(const WindowEntry& entry)
{
    if (entry.type.empty() && entry.subtype.empty())
        return;
    const unsigned int depth = entry.producer && !entry.producer->getType().empty() ? producerKindDepth : kindDepth;
    const unsigned int id = getKindSettingsId(entry.type, entry.subtype);
    // For a kind not saved before, id is noId and getSettings returns the id of a new message in
    // newId, which setKind then records. For a known kind the ids stay equal and its message is
    // updated in place.
    unsigned int newId = id;
    IMessage* message = getSettings(id, &newId, depth);
    if (!message)
        return;
    saveWindowState(entry, message, depth);
    if (newId != id)
        setKind(kindKey(entry.type, entry.subtype), newId);
}

void WindowManager::saveOpenWindows(IMessage* settings)
{
    if (!workspace || !settings)
        return;
    // The previous save's sub-messages are this save's to replace; without
    // this the store would grow by a set on every save.
    for (unsigned int id : lastSaved)
        removeSettings(id);
    lastSaved.clear();
    HWND client = getWindowHandle(workspace->getClientWindow());
    vector<unsigned int> open;
    // Goes from the top of the stacking order down, so the front window is listed first;
    // openPendingWindows relies on this. Native windows without an entry are passed over.
    for (HWND h = client ? GetTopWindow(client) : nullptr; h; h = GetWindow(h, GW_HWNDNEXT)) {
        const int i = findEntry(IWindow::findWindow(h));
        if (i < 0)
            continue;
        const WindowEntry& e = entries[i];
        if (e.type.empty() && e.subtype.empty())
            continue;
        unsigned int id = noId;
        IMessage* message = getSettings(noId, &id, openDepth);
        if (!message)
            continue;
        saveWindowState(e, message, openDepth);
        if (e.producer)
            message->set(string("tid"), packData(e.producer->getTypeId()));
        open.add(id);
    }
    lastSaved = open;
    vector<unsigned int> kindIds;
    for (const Kind& k : kinds)
        kindIds.add(k.id);
    settings->set(string("open"), packIds(open));
    settings->set(string("wm-id"), packIds(kindIds));
}

void WindowManager::init(IWorkspace* ws, IMessage* settings)
{
    // Marks answers and timers of an earlier restore as outdated, since both carry the number they
    // were started with.
    ++generation;
    closing = false;
    // A restore reads a store of its own: ids of before mean nothing in it.
    lastSaved.clear();
    kinds.clear();
    pending.clear();
    objsInLookup = 0;
    addTimer(restoreTimeoutMs, timeoutListener, reinterpret_cast<void*>((uintptr_t)generation), false);
    workspace = ws;

    vector<unsigned int> kindIds;
    unpackIds(valueOf(settings, "wm-id"), kindIds);
    for (unsigned int id : kindIds) {
        IMessage* message = getSettings(id, nullptr, kindDepth);
        if (!message)
            continue;
        const string* type = message->get(string("type"));
        const string* subtype = message->get(string("subtype"));
        if (type || subtype)
            setKind(kindKey(type ? *type : string(), subtype ? *subtype : string()), id);
    }

    vector<unsigned int> open;
    unpackIds(valueOf(settings, "open"), open);
    // The count and the slots cover all windows before the first lookup, because an answer may
    // arrive inside lookupObject. With three saved windows the count goes 3, 2, 1, and only the
    // third answer brings it to 0 and opens them.
    objsInLookup = open.size();
    pending = vector<Pending>(open.size());
    const unsigned int started = generation;
    // An answer can run code that calls init again. The new restore has then replaced pending, so
    // this loop has to stop.
    for (uint32_t i = 0; i < open.size() && generation == started; ++i) {
        Reference<IMessage> message(getSettings(open[i], nullptr, openDepth));
        const string* type = valueOf(message, "type");
        const string* subtype = valueOf(message, "subtype");
        if (message)
            pending[i].settings = message;
        // A window that cannot be looked up is answered at once with no producer; otherwise the
        // count would stay above 0 until the timeout.
        if (!message || !(hasText(type) || hasText(subtype))) {
            consumeObject(nullptr, i);
            continue;
        }
        // Stays noId for a window saved without a producer, since no tid is stored for it.
        unsigned int tid = noId;
        getU32(message->get(string("tid")), &tid);
        const string typeText = type ? *type : string();
        const string subtypeText = subtype ? *subtype : string();
        // Takes the message out of the store, while pending[i] still holds it for openManaged. The
        // next save writes messages of its own.
        removeSettings(open[i]);
        lookupObject(typeText, subtypeText, tid, new PendingWindowConsumer(this, i, generation));
    }
    // With nothing to restore, consumeObject is not called, so the workspace gets its start and
    // finish calls here.
    if (open.empty()) {
        workspace->restoreStarting();
        workspace->restoreFinished();
    }
    logStream << "WindowManager::init end" << endl;
}

// Does nothing for a timer of an earlier init, after shutdown, or once all answers are in.
// Otherwise the windows whose producers have arrived are opened without waiting for the rest.
void WindowManager::onRestoreTimeout(IEvent* event)
{
    const uintptr_t started = (uintptr_t) static_cast<TimerEvent*>(event)->getCookie();
    if (started != generation || closing || objsInLookup == 0)
        return;
    Reference<WindowManager> keep(this);
    openPendingWindows();
}

// A null producer still counts as an answer and leaves its slot empty. A count of 0 means the
// windows have already been opened, for instance by the timeout, and a late object is dropped.
void WindowManager::consumeObject(IWindowProducer* producer, unsigned int index)
{
    Reference<IWindowProducer> keep(producer);
    logStream << "consumeObject objsInLookup=" << objsInLookup << endl;
    if (objsInLookup == 0) {
        logStream << "object arrived too late" << endl;
        return;
    }
    if (!producer)
        logStream << "ERROR: no object" << endl;
    if (index < pending.size())
        pending[index].producer = producer;
    if (--objsInLookup == 0)
        openPendingWindows();
}

void WindowManager::openPendingWindows()
{
    logStream << "openPendingWindows" << endl;
    // Matters after a timeout: it makes consumeObject turn away the answers still to come.
    objsInLookup = 0;
    if (!workspace)
        return;
    Reference<IWorkspace> ws(workspace);
    ws->restoreStarting();
    IWindow* client = ws->getClientWindow();
    // While the client window is hidden, setVisible in openManaged does not yet show its children.
    // Making the client visible at the end shows them together in one pass.
    client->setVisible(false);
    // Bottom of the saved stacking order first: the top one opens last.
    vector<Pending> slots(pending);
    // Walks a copy, since opening a window runs code that could clear pending through init or
    // shutdown; ws is held for the same reason.
    for (uint32_t i = slots.size(); i > 0; --i) {
        IWindowProducer* producer = slots[i - 1].producer.get();
        if (!producer)
            continue;
        // Cookies are not saved, so restored windows are matched and created without one.
        const int open = findEntry(producer, nullptr);
        if (open >= 0) {
            raise(entries[open].window);
            continue;
        }
        Reference<IBase> made(producer->createWindow());
        IWindow* window = made ? static_cast<IWindow*>(made->cast(TYPE_ID_WINDOW)) : nullptr;
        if (window)
            openManaged(window, producer->getType(), producer->getSubtype(), producer, nullptr, slots[i - 1].settings);
    }
    pending.clear();
    client->setVisible(true);
    ws->restoreFinished();
    logStream << "openPendingWindows done" << endl;
}

// Works on a copy because destroying a window leads to onWindowDestroyed, which erases from
// entries. Before shutdown, each window closed here still saves the state for its kind.
void WindowManager::closeAllWindows()
{
    vector<WindowEntry> copy(entries);
    for (const WindowEntry& e : copy) {
        removeLauncherSubEntry(windowsGroup(), e.item);
        e.window->destroy();
    }
}

// Gives up the references but closes no window itself. With the workspace cleared, later destroy
// events and saves do nothing until init is called again.
void WindowManager::shutdown()
{
    if (closing)
        return;
    closing = true;
    entries.clear();
    pending.clear();
    objsInLookup = 0;
    workspace = nullptr;
}

// Created on first use. The extra reference is not given back, so the manager lives until the
// process ends, whatever its listeners and consumers release.
WindowManager* getWindowManager()
{
    static WindowManager* one = nullptr;
    if (!one) {
        one = new WindowManager();
        one->addRef();
    }
    return one;
}

void openWindow(IWindowProducer* producer, void* cookie) { getWindowManager()->openWindow(producer, cookie); }

void openWindow(IBase* object, const string& type) { getWindowManager()->openWindow(object, type); }

bool openedWindow(IWindowProducer* producer, void* cookie)
{
    return getWindowManager()->openedWindow(producer, cookie);
}

bool isWindowManagerActive() { return getWindowManager()->isActive(); }

void initWindowManager(IWorkspace* workspace, IMessage* settings)
{
    addToLauncher(static_cast<EventListener*>(nullptr), string(), nullptr, 1001);
    getWindowManager()->init(workspace, settings);
}

void saveOpenWindows(IMessage* settings) { getWindowManager()->saveOpenWindows(settings); }

void closeAllWindows() { getWindowManager()->closeAllWindows(); }

void shutdownWindowManager() { getWindowManager()->shutdown(); }
