#pragma once
// Tree mode's group nodes: the node for id p stands for the rows whose parent
// index is p, and links to the group node of object p itself. Parent indexes
// come from the device, so building a chain never recurses, never follows a
// link that would close a cycle, and survives chains as deep as the table.
#include <stdint.h>

#include "foundation/tree.h"
#include "foundation/vector.h"
#include "kwt/table/table_data.h"

struct ParentNode {
    uint32_t refs;
    uint32_t id;
    ParentNode* parent;
    uint32_t depth; // links above this node; valid after regroup()
    uint32_t stamp;
};

class ParentNodes {
public:
    ParentNodes();
    ~ParentNodes();

    // The group node of the object (one reference for the caller), made with
    // the chain of group nodes above it as far as the source's objects go.
    ParentNode* acquire(ITableData* source, IObject* object);
    // Drops one reference; the last one removes the node and its link.
    void release(ParentNode* node);
    ParentNode* find(uint32_t id) const;
    // Links the node to a new parent group (one reference taken) unless the
    // link would close a cycle; answers whether the link changed.
    bool relink(ParentNode* node, ParentNode* parent);
    void unlink(ParentNode* node);
    // Recomputes every node's depth.
    void regroup();
    uint32_t size() const { return nodes.size(); }
    // The node's ancestor at the depth (the node itself at its own depth).
    static ParentNode* ancestorAt(ParentNode* node, uint32_t depth);

private:
    ParentNodes(const ParentNodes&) = delete;
    ParentNodes& operator=(const ParentNodes&) = delete;

    ParentNode* create(uint32_t id);

    tree nodes;
    uint32_t serial;
    vector<ParentNode*> scratch;
};
