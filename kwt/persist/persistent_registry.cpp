/*
 * Keeps one process-wide tree that maps each registered window to the object that saves and
 * restores its state. Registration and removal first turn the given object into its window
 * pointer, whose address is the key; lookups and the walk use that same key. The tree owns its
 * entries, but neither the windows nor the persistents they point to.
 */
#include <stdint.h>

#include "foundation/assertion.h"
#include "foundation/stream.h"
#include "foundation/tree.h"
#include "foundation/type_ids.h"
#include "kwt/persist/persistent.h"

namespace {

// The link must stay the first member, because nodes are cast straight to entries and back. The
// tree finds the key through TREE_KEY_OFFSET, so window has to stay at that position.
struct RegistryEntry {
    TreeNode link;
    IWindow* window;
    IPersistent* persistent;
};

bool lessWindow(uintptr_t, const void* a, const void* b)
{
    // The arguments point to the stored window pointers, hence the extra dereference. Comparing
    // them as integers gives a defined order for unrelated objects.
    return (uintptr_t) * static_cast<IWindow* const*>(a) < (uintptr_t) * static_cast<IWindow* const*>(b);
}

TreeNode* makeRegistryEntry(const void* key)
{
    RegistryEntry* e = new RegistryEntry();
    e->window = *static_cast<IWindow* const*>(key);
    // The tree passes only the key; registerPersistent fills this in after the insertion.
    e->persistent = 0;
    return &e->link;
}

void destroyRegistryEntry(TreeNode* node) { delete reinterpret_cast<RegistryEntry*>(node); }

RegistryEntry* registryEntryOf(TreeNode* node) { return reinterpret_cast<RegistryEntry*>(node); }

class PersistentRegistry {
public:
    PersistentRegistry() : entries(lessWindow, TREE_KEY_OFFSET, 0) {}
    ~PersistentRegistry() { entries.clear(destroyRegistryEntry); }
    tree entries;
};

PersistentRegistry& registry()
{
    // Built on first use, so registering works even during the static initialisation of other
    // files.
    static PersistentRegistry instance;
    return instance;
}

// Only windows are registered: anything else is a defect of the caller.
IWindow* windowOf(IBase* object, int line)
{
    // Asking for the window type gives the same pointer whichever base the caller held, so
    // registering and unregistering arrive at the same key.
    IWindow* window = object ? static_cast<IWindow*>(object->cast(TYPE_ID_WINDOW)) : 0;
    ZV_ASSERT_LINE("kwt/persist", line, window != nullptr);
    return window;
}

} // namespace

void registerPersistent(IBase* object, IPersistent* persistent)
{
    // The line is passed along so that a failed assertion points to the calling function, not to
    // the helper.
    IWindow* window = windowOf(object, __LINE__);
    TreeInsert at = registry().entries.insertUnique(&window, makeRegistryEntry);
    ZV_ASSERT("kwt/persist", at.inserted);
    registryEntryOf(at.node)->persistent = persistent;
}

void unregisterPersistent(IBase* object, IPersistent* persistent)
{
    IWindow* window = windowOf(object, __LINE__);
    tree& entries = registry().entries;
    TreeNode* n = entries.find(&window);
    // Both the window and its persistent must match; a mismatch is logged and leaves the existing
    // entry in place.
    if (n == entries.end() || registryEntryOf(n)->persistent != persistent) {
        logStream << "WARNING unregistering unregisterded persitent" << endl;
        return;
    }
    entries.erase(n, destroyRegistryEntry);
}

IPersistent* getPersistent(IWindow* window)
{
    tree& entries = registry().entries;
    TreeNode* n = entries.find(&window);
    return n == entries.end() ? 0 : registryEntryOf(n)->persistent;
}

void forEachPersistent(PersistentVisitor visitor, void* context)
{
    tree& entries = registry().entries;
    for (TreeNode* n = entries.begin(); n != entries.end();) {
        // The visitor may unregister the window it is given.
        TreeNode* next = tree::next(n);
        visitor(registryEntryOf(n)->window, registryEntryOf(n)->persistent, context);
        // The next node was taken before the call, so the visitor may remove its own window but
        // must leave the following one registered.
        n = next;
    }
}
