#pragma once
// A map from u32 keys to messages over the red-black tree; nodes share their
// messages' bodies with the copies they were made from.
#include <stdint.h>

#include "foundation/maps.h"
#include "foundation/message.h"

class U32MessageMap {
public:
    struct Node {
        TreeNode links;
        uint32_t key;
        nv::message value;
    };
    typedef TreeIterator<Node> iterator;

    U32MessageMap();
    U32MessageMap(const U32MessageMap& other);
    U32MessageMap& operator=(const U32MessageMap& other);
    ~U32MessageMap();

    // Finds the key or inserts it with an empty message.
    nv::message& operator[](uint32_t key);
    // The message under the key, or null.
    nv::message* find(uint32_t key) const;
    bool erase(uint32_t key);
    void erase(iterator position);
    void clear();
    uint32_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    iterator begin() const { return iterator(items.begin()); }
    iterator end() const { return iterator(items.end()); }

private:
    tree items;
};
