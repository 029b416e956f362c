#pragma once
// An intrusive circular doubly linked list. The list owns only its sentinel:
// owners allocate their nodes (records that begin with a list::node), link
// them, and destroy them after unlinking.
#include <stdint.h>

class list {
public:
    struct node {
        node* next;
        node* prev;
    };

    list();
    ~list();

    node* begin() const { return sentinel->next; }
    node* end() const { return sentinel; }
    bool empty() const { return sentinel->next == sentinel; }
    uint32_t size() const;

    // Links n before position; answers n.
    node* insert(node* position, node* n);
    // Unlinks [from, to) without touching the nodes; answers to.
    node* erase(node* from, node* to);
    // Unlinks one node; answers its successor.
    node* erase(node* n);

    // Walks forward from the first node while nodes remain and n > 0; leaves
    // the steps not taken in n.
    node* advance(uint32_t& n) const;

    // Moves [from, to), wherever it is linked, to before position.
    void splice(node* position, node* from, node* to);
    void reverse();
    void swap(list& other)
    {
        node* s = sentinel;
        sentinel = other.sentinel;
        other.sentinel = s;
    }

    void push_back(node* n) { insert(end(), n); }
    void push_front(node* n) { insert(begin(), n); }

private:
    list(const list&) = delete;
    list& operator=(const list&) = delete;

    node* sentinel;
};

// The first node of [from, to) whose first payload word (the pointer after
// {next; prev}) equals value, or to.
list::node* findListNode(list::node* from, list::node* to, const void* value);
