/*
 * Keeps one reference-counted node per id in an ordered tree, where each linked child holds a
 * reference on its parent. Acquiring climbs the source's parent indexes and creates the nodes that
 * are lacking; releasing the last reference climbs the links and removes them again. The serial
 * stamps the nodes touched by one acquire or regroup pass, and both share the scratch list, so
 * neither may run inside the other. Relinking and unlinking leave depths stale until regroup runs.
 */
#include "kwt/table/parent_nodes.h"

#include "foundation/maps.h"
#include "kwt/table/table_assert.h"

namespace {

// The links must stay the first member, since tree nodes are cast straight to this type.
struct MapNode {
    TreeNode links;
    uint32_t key;
    ParentNode* node;
};

TreeNode* makeMapNode(const void* from)
{
    MapNode* m = new MapNode();
    m->key = *static_cast<const uint32_t*>(from);
    m->node = nullptr;
    return &m->links;
}

void destroyMapNode(TreeNode* n)
{
    MapNode* m = reinterpret_cast<MapNode*>(n);
    delete m->node;
    delete m;
}

} // namespace

ParentNodes::ParentNodes() : nodes(treeLessU32, TREE_KEY_OFFSET, 0), serial(0) {}

ParentNodes::~ParentNodes() { nodes.clear(destroyMapNode); }

ParentNode* ParentNodes::find(uint32_t id) const
{
    TreeNode* n = nodes.find(&id);
    return n == nodes.end() ? nullptr : reinterpret_cast<MapNode*>(n)->node;
}

// The id must not be in the map yet, or the node stored there would be overwritten; acquire looks
// it up first. The initial reference belongs to the caller or to the child about to be linked.
ParentNode* ParentNodes::create(uint32_t id)
{
    TreeInsert at = nodes.insertUnique(&id, makeMapNode);
    ParentNode* node = new ParentNode();
    node->refs = 1;
    node->id = id;
    node->parent = nullptr;
    node->depth = 0;
    node->stamp = serial;
    reinterpret_cast<MapNode*>(at.node)->node = node;
    return node;
}

ParentNode* ParentNodes::acquire(ITableData* source, IObject* object)
{
    uint32_t p = source->parentIndexOf(object);
    if (ParentNode* found = find(p)) {
        ++found->refs;
        return found;
    }
    // Nodes made by this call carry this serial: reaching one of them again
    // means the source's parent indexes form a cycle, and that link is left out.
    ++serial;
    ParentNode* first = create(p);
    ParentNode* child = first;
    scratch.clear();
    scratch.add(first);
    uint32_t ownIndex = source->indexOf(object);
    for (;;) {
        // An object that is its own parent ends the chain at once.
        if (child->id == ownIndex)
            break;
        IObject* holder = source->getObject(child->id);
        if (!holder)
            break;
        uint32_t q = source->parentIndexOf(holder);
        if (ParentNode* existing = find(q)) {
            if (existing->stamp != serial) {
                ++existing->refs;
                child->parent = existing;
            }
            break;
        }
        ParentNode* made = create(q);
        child->parent = made;
        ownIndex = child->id;
        child = made;
        scratch.add(made);
    }
    // New nodes hang below one that existed: their depths follow from it.
    uint32_t depth = child->parent ? child->parent->depth + 1 : 0;
    // Numbers from the top down: below a parent of depth 2, the highest new node gets 3 and the
    // next 4.
    for (uint32_t i = scratch.size(); i-- > 0;)
        scratch[i]->depth = depth++;
    scratch.clear();
    return first;
}

void ParentNodes::release(ParentNode* node)
{
    while (node) {
        TABLE_ASSERT(node->refs > 0);
        if (--node->refs > 0)
            return;
        // Erasing deletes the node, so its parent and id are read first. The loop then drops the
        // reference that the node held on its parent.
        ParentNode* parent = node->parent;
        uint32_t id = node->id;
        TreeNode* n = nodes.find(&id);
        TABLE_ASSERT(n != nodes.end() && reinterpret_cast<MapNode*>(n)->node == node);
        nodes.erase(n, destroyMapNode);
        node = parent;
    }
}

bool ParentNodes::relink(ParentNode* node, ParentNode* parent)
{
    if (node->parent == parent)
        return false;
    for (ParentNode* up = parent; up; up = up->parent) {
        if (up == node)
            return false;
    }
    // Taken before the old link is released, because the new parent may be an ancestor that only
    // the old chain keeps alive.
    if (parent)
        ++parent->refs;
    ParentNode* old = node->parent;
    node->parent = parent;
    release(old);
    return true;
}

void ParentNodes::unlink(ParentNode* node)
{
    ParentNode* old = node->parent;
    node->parent = nullptr;
    release(old);
}

void ParentNodes::regroup()
{
    // Each node's depth is found by walking up to a node already done in this
    // pass and numbering the walked chain downwards: no recursion.
    ++serial;
    for (TreeNode* n = nodes.begin(); n != nodes.end(); n = tree::next(n)) {
        ParentNode* node = reinterpret_cast<MapNode*>(n)->node;
        scratch.clear();
        ParentNode* up = node;
        while (up && up->stamp != serial) {
            scratch.add(up);
            up->stamp = serial;
            up = up->parent;
        }
        uint32_t depth = up ? up->depth + 1 : 0;
        for (uint32_t i = scratch.size(); i-- > 0;)
            scratch[i]->depth = depth++;
    }
    scratch.clear();
}

// A node already at or above the depth is answered unchanged, and null gives null.
ParentNode* ParentNodes::ancestorAt(ParentNode* node, uint32_t depth)
{
    while (node && node->depth > depth)
        node = node->parent;
    return node;
}
