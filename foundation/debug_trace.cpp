/*
 * Keeps a process-wide debug flag and a tree of object addresses that tracing adds, removes and
 * looks up. Objects are never dereferenced here; an address is only a number used as key.
 */
#include "foundation/debug_trace.h"

#include <stdint.h>

#include "foundation/tree.h"

namespace {

struct TracedNode {
    // Must stay the first member: destroyNode casts a TreeNode pointer straight back to the
    // TracedNode that makeNode allocated.
    TreeNode links;
    uintptr_t address;
};

bool lessAddress(uintptr_t, const void* a, const void* b)
{
    return *static_cast<const uintptr_t*>(a) < *static_cast<const uintptr_t*>(b);
}

TreeNode* makeNode(const void* key)
{
    TracedNode* n = new TracedNode();
    n->address = *static_cast<const uintptr_t*>(key);
    return &n->links;
}

void destroyNode(TreeNode* n) { delete reinterpret_cast<TracedNode*>(n); }

// Empties itself at exit so that leak checkers see nothing left.
struct TracedSet {
    TracedSet() : objects(lessAddress, TREE_KEY_OFFSET, 0) {}
    ~TracedSet() { objects.clear(destroyNode); }
    tree objects;
};

TracedSet traced;
bool debugging = false;

} // namespace

void enableDebug(bool on) { debugging = on; }

bool isDebugging() { return debugging; }

void traceObject(const void* object)
{
    uintptr_t a = reinterpret_cast<uintptr_t>(object);
    traced.objects.insertUnique(&a, makeNode);
}

void untraceObject(const void* object)
{
    // With nothing traced, the usual teardown costs one test and no tree search.
    if (traced.objects.empty())
        return;
    uintptr_t a = reinterpret_cast<uintptr_t>(object);
    traced.objects.erase(&a, destroyNode);
}

bool tracesAny() { return !traced.objects.empty(); }

bool isTraced(const void* object)
{
    // The key is passed by pointer, since lessAddress reads both sides as uintptr_t.
    uintptr_t a = reinterpret_cast<uintptr_t>(object);
    return traced.objects.find(&a) != traced.objects.end();
}
