/*
 * Builds the launcher's tree of entries and tells the column when it changes. A producer or
 * listener is wrapped in a MenuEntry; a plain entry goes into both the root and "More", a
 * sub-entry into its named group, which is made on demand. The functions that change the tree end
 * in changed(), which calls the view's hook, or only notes the change while a LauncherBatch lives.
 * Tree, view and batch count are function-local statics, made on first use and shared by all
 * callers.
 */
#include "kwt/launcher/launcher.h"

#include "foundation/event.h"
#include "foundation/hook.h"
#include "kwt/gdi/icon.h"
#include "kwt/model/empty_event.h"
#include "kwt/winmgr/window_manager.h"
#include "kwt/winmgr/window_producer.h"

namespace {

// The largest position there is, so entries added at a smaller one go before "More".
const unsigned int morePosition = 0xFFFFFFFF;

LauncherView& view()
{
    static LauncherView one;
    return one;
}

struct Batching {
    uint32_t depth = 0;
    bool pending = false;
};

Batching& batching()
{
    static Batching one;
    return one;
}

void changed()
{
    if (batching().depth > 0) {
        batching().pending = true;
        return;
    }
    if (view().changed)
        view().changed(view().context);
}

struct Model {
    Reference<LauncherEntry> root{new LauncherEntry(string(), false)};
    Reference<LauncherEntry> more{new LauncherEntry(string("More"), false)};
    Model() { root->add(more.get(), morePosition); }
};

Model& model()
{
    // Never deleted, so the tree can still be reached while other statics are destroyed at exit.
    static Model* one = new Model();
    return *one;
}

// Opens its producer's window when its entry is activated.
class ProducerListener : public EventListener {
public:
    explicit ProducerListener(IWindowProducer* producer) : producer(producer) {}
    void onEvent(IEvent*) override { openWindow(producer.get(), nullptr); }

private:
    Reference<IWindowProducer> producer;
};

// The first root entry of that text is the group whatever its kind;
// otherwise a new group goes into the root only (not into "More").
IMenuEntry* findOrCreateGroup(const string& name, unsigned int position)
{
    LauncherEntry* root = model().root.get();
    const uint32_t at = root->find(name);
    if (at != IMenuEntry::NONE)
        return root->entryAt(at);
    LauncherEntry* group = new LauncherEntry(name, !(name == "More"));
    root->add(group, position);
    return group;
}

// Tells the column itself, so a caller uses either this or changed(), for one notice per change.
void showGroupRow(IMenuEntry* group, bool visible)
{
    LauncherEntry* root = model().root.get();
    const uint32_t at = root->indexOf(group);
    if (at != IMenuEntry::NONE)
        root->setVisible(at, visible);
    changed();
}

} // namespace

MenuEntry::MenuEntry(const string& text, IIcon* icon, EventListener* target) : text(text), icon(icon), target(target) {}

void MenuEntry::activate()
{
    if (!target)
        return;
    // The listener may drop the entry (a window closes): keep both alive.
    Reference<IMenuEntry> self(this);
    Reference<EventListener> keep(target);
    Reference<IEvent> event(createEmptyEvent());
    keep->onEvent(event.get());
}

LauncherEntry* getLauncherRoot() { return model().root.get(); }
LauncherEntry* getLauncherMore() { return model().more.get(); }

// Only looks: unlike findOrCreateGroup it adds nothing when the name is missing.
IMenuEntry* findLauncherGroup(const string& name)
{
    const uint32_t at = model().root->find(name);
    return at == IMenuEntry::NONE ? nullptr : model().root->entryAt(at);
}

void addToLauncher(IMenuEntry* entry, unsigned int position)
{
    if (!entry)
        return;
    Reference<IMenuEntry> keep(entry);
    // One entry object goes into both lists at one position. Both order alike, so the entries of
    // "More" run in step with the root's plain ones, as distributeIntoMore needs.
    model().root->add(entry, position);
    model().more->add(entry, position);
    changed();
}

void addToLauncher(IWindowProducer* producer, const string& text, IIcon* icon, unsigned int position)
{
    addToLauncher(new MenuEntry(text, icon, new ProducerListener(producer)), position);
}

void addToLauncher(EventListener* listener, const string& text, IIcon*, unsigned int position)
{
    addToLauncher(new MenuEntry(text, nullptr, listener), position);
}

void addToLauncherGroup(IWindowProducer* producer, const string& group, const string& text, unsigned int position)
{
    addLauncherSubEntry(new MenuEntry(text, nullptr, new ProducerListener(producer)), group, position);
}

void addLauncherSubEntry(IMenuEntry* entry, const string& group, unsigned int position)
{
    if (!entry)
        return;
    // Holds an entry that came fresh from new, which has no other owner until the group takes it.
    Reference<IMenuEntry> keep(entry);
    IMenuEntry* g = findOrCreateGroup(group, position);
    g->add(entry, position);
    if (g->count() == 1)
        showGroupRow(g, true);
    else
        changed();
}

void removeLauncherSubEntry(const string& group, IMenuEntry* entry)
{
    IMenuEntry* g = findOrCreateGroup(group, 0);
    g->remove(entry);
    if (g->count() == 0)
        showGroupRow(g, false);
    else
        changed();
}

void setLauncherIcon(const string& group, IIcon* icon, unsigned int position)
{
    findOrCreateGroup(group, position)->setIcon(icon);
    changed();
}

LauncherView setLauncherView(const LauncherView& next) { return exchangeHook(view(), next); }

LauncherBatch::LauncherBatch() { ++batching().depth; }

LauncherBatch::~LauncherBatch()
{
    // Of two nested batches the inner one takes depth from 2 to 1 and tells nothing; the outer one
    // makes the single call. pending is cleared first, so a batch opened by the hook starts
    // afresh.
    if (--batching().depth == 0 && batching().pending) {
        batching().pending = false;
        changed();
    }
}
