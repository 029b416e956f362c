/*
 * Builds, searches, prints and frees the tree of skin entries. Children live by value inside tree
 * nodes, and the commands entry is a separate allocation made on first use. Lookups first follow
 * the scope links down to the entry to search, then fall back to the shared empty entry. Freeing
 * and printing both use explicit lists in place of recursion.
 */
#include "views/skin.h"

#include "foundation/maps.h"
#include "foundation/stream.h"

namespace {

// links must stay the first member: the tree hands out TreeNode pointers, and the casts in this
// code take such a pointer as the address of the whole node.
struct ChildNode {
    TreeNode links;
    string key;
    Skin entry;
};

TreeNode* makeChild(const void* key)
{
    ChildNode* n = new ChildNode();
    n->key = *static_cast<const string*>(key);
    return &n->links;
}

// Entries being freed hand their children and commands here instead of
// freeing them in place, so the depth of a tree never becomes the depth of
// the stack. Only the outermost destructor drains the list.
vector<TreeNode*> pendingNodes;
vector<Skin*> pendingEntries;
bool draining = false;

void deferChild(TreeNode* n) { pendingNodes.add(n); }

void drainPending()
{
    // A destructor run by the loop below returns here after queueing its own children and
    // commands, and the outer loop then picks them up.
    if (draining)
        return;
    draining = true;
    while (!pendingNodes.empty() || !pendingEntries.empty()) {
        if (!pendingNodes.empty()) {
            TreeNode* n = pendingNodes.back();
            // Taken off the list before the delete, because the node's entry adds its children to
            // this same list while it is destroyed.
            pendingNodes.pop_back();
            delete reinterpret_cast<ChildNode*>(n);
        } else {
            Skin* e = pendingEntries.back();
            pendingEntries.pop_back();
            delete e;
        }
    }
    draining = false;
}

} // namespace

Skin::Skin()
    : ro(false), separator(false), hidden(false), show(false), commands(nullptr), scope(nullptr),
      children(treeLessString, TREE_KEY_OFFSET, 0)
{
}

Skin::~Skin()
{
    children.clear(deferChild);
    if (commands)
        pendingEntries.add(commands);
    drainPending();
}

Skin* Skin::child(const string& key) const
{
    TreeNode* n = children.find(&key);
    return n == children.end() ? nullptr : entryAt(n);
}

Skin* Skin::addChild(const string& key) { return entryAt(children.insertUnique(&key, makeChild).node); }

Skin* Skin::addCommands()
{
    if (!commands)
        commands = new Skin();
    return commands;
}

TreeNode* Skin::firstChild() const { return children.empty() ? nullptr : children.begin(); }

TreeNode* Skin::nextChild(TreeNode* position) const
{
    TreeNode* n = tree::next(position);
    return n == children.end() ? nullptr : n;
}

const string& Skin::keyAt(TreeNode* position) { return reinterpret_cast<ChildNode*>(position)->key; }

Skin* Skin::entryAt(TreeNode* position) { return &reinterpret_cast<ChildNode*>(position)->entry; }

Skin* Skin::scoped()
{
    // enter sets scope only to a direct child or null, so links set that way lead down the tree
    // and the walk ends.
    Skin* at = this;
    while (at->scope)
        at = at->scope;
    return at;
}

Skin* Skin::lookup(const string& key)
{
    Skin* found = scoped()->child(key);
    return found ? found : emptySkin();
}

Skin* Skin::lookup(const char* key)
{
    Skin* at = scoped();
    if (at->children.empty())
        return emptySkin();
    Skin* found = at->child(string(key ? key : ""));
    return found ? found : emptySkin();
}

// Searches this entry's own children, not those of the scoped one, so a second enter on the same
// entry replaces the first and does not go deeper.
void Skin::enter(const string& key) { scope = child(key); }

// With indent 0 the root's line has no lead, its "CMDS: " line starts at column 0, its children at
// column 4 and the children of its commands at column 8.
void Skin::dump(unsigned int indent) const
{
    // Depth-first with an explicit stack: each item is an entry with the text
    // that begins its line.
    struct Item {
        const Skin* entry;
        unsigned int indent;
        string lead;
    };
    vector<Item> stack;
    stack.add(Item{this, indent, string()});
    while (!stack.empty()) {
        // Copied before the pop, since the adds below may reuse or move the stack's storage.
        Item item = stack.back();
        stack.pop_back();
        const Skin* e = item.entry;
        logStream << item.lead;
        if (e->ro)
            logStream << "RO ";
        if (e->hidden)
            logStream << "HIDDEN ";
        if (!e->name.empty())
            logStream << "NAME=<" << e->name << "> ";
        if (!e->title.empty())
            logStream << "TITLE=<" << e->title << "> ";
        if (!e->note.empty())
            logStream << "NOTE=<" << e->note << "> ";
        logStream << endl;

        unsigned int inner = item.indent + 4;
        // Pushed in reverse: the commands first, then the children in key order.
        vector<TreeNode*> order;
        for (TreeNode* n = e->firstChild(); n; n = e->nextChild(n))
            order.add(n);
        for (uint32_t i = order.size(); i > 0; --i) {
            string lead(inner, ' ');
            lead += keyAt(order[i - 1]);
            lead += ": ";
            stack.add(Item{entryAt(order[i - 1]), inner, lead});
        }
        // Pushed last and so popped first: the commands subtree is printed before the children.
        if (e->commands) {
            string lead(item.indent, ' ');
            lead += "CMDS: ";
            stack.add(Item{e->commands, inner, lead});
        }
    }
}

// One object is shared by every failed lookup, so a change made through the returned pointer would
// show up in all of them. Calling enter on it is harmless while it has no children, as scope then
// stays null.
Skin* emptySkin()
{
    static Skin empty;
    return &empty;
}
