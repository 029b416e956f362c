/*
 * Maps names to object providers in one registry for the whole process, a tree sorted by name.
 * Lookups are passed to the provider found, which answers the consumer itself. The registry stores
 * plain pointers without counting them, so a provider must stay alive until it is unregistered.
 */
#include "kwt/model/object_provider.h"

#include <ctype.h>
#include <string.h>

#include "foundation/tree.h"

namespace {

struct ProviderNode {
    // Must stay first, because nodes are cast between TreeNode and ProviderNode.
    TreeNode base;
    string name;
    IObjectProvider* provider;
};

bool lessName(uintptr_t, const void* a, const void* b)
{
    return static_cast<const string*>(a)->compare(textref(*static_cast<const string*>(b))) < 0;
}

TreeNode* makeNode(const void* key)
{
    ProviderNode* n = new ProviderNode();
    n->name = *static_cast<const string*>(key);
    n->provider = nullptr;
    return &n->base;
}

void destroyNode(TreeNode* node) { delete reinterpret_cast<ProviderNode*>(node); }

class ProviderRegistry {
public:
    ProviderRegistry() : providers(lessName, TREE_KEY_OFFSET, 0) {}
    tree providers;
};

ProviderRegistry* getProviderRegistry()
{
    // Created on first use and never deleted, so static constructors and destructors elsewhere can
    // still use it.
    static ProviderRegistry* registry = new ProviderRegistry();
    return registry;
}

} // namespace

void registerProvider(const string& name, IObjectProvider* provider)
{
    tree& t = getProviderRegistry()->providers;
    TreeInsert at = t.insertUnique(&name, makeNode);
    // A name already taken keeps its node and its provider.
    if (at.inserted)
        reinterpret_cast<ProviderNode*>(at.node)->provider = provider;
}

void unregisterProvider(const string& name, IObjectProvider* provider)
{
    tree& t = getProviderRegistry()->providers;
    TreeNode* p = t.find(&name);
    // The provider must match too, so one whose registration was refused cannot remove the holder
    // of the name.
    if (p != t.end() && reinterpret_cast<ProviderNode*>(p)->provider == provider)
        t.erase(p, destroyNode);
}

void lookupObject(const string& name, const string& key, unsigned int id, IObjectConsumer* consumer)
{
    tree& t = getProviderRegistry()->providers;
    TreeNode* p = t.find(&name);
    if (p == t.end()) {
        consumer->objectFound(nullptr);
        return;
    }
    reinterpret_cast<ProviderNode*>(p)->provider->lookup(key, id, consumer);
}

string toLowerTrimmed(const char* name)
{
    size_t n = strlen(name);
    // "Order Book View" is cut to "Order Book" and becomes "order-book".
    if (n > 10)
        n = 10;
    string result(static_cast<uint32_t>(n), ' ');
    for (size_t i = 0; i < n; ++i) {
        // isspace and tolower are undefined for negative values, which a plain char can hold.
        unsigned char c = static_cast<unsigned char>(name[i]);
        result[static_cast<uint32_t>(i)] = isspace(c) ? '-' : static_cast<char>(tolower(c));
    }
    return result;
}
