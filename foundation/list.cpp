/*
 * Keeps nodes in a ring closed by a heap-allocated sentinel, so linking and unlinking need no test
 * for an empty list or for either end. No count is stored: size() walks the ring, and a range can
 * move between lists by relinking alone. Destruction frees just the sentinel, not the nodes.
 */
#include "foundation/list.h"

#include "foundation/base.h"

#include <stdlib.h>

list::list()
{
    sentinel = static_cast<node*>(malloc(sizeof(node)));
    if (!sentinel)
        fatalStop("list::list out of memory");
    sentinel->next = sentinel;
    sentinel->prev = sentinel;
}

list::~list() { free(sentinel); }

uint32_t list::size() const
{
    uint32_t n = 0;
    for (node* p = sentinel->next; p != sentinel; p = p->next)
        ++n;
    return n;
}

list::node* list::insert(node* position, node* n)
{
    n->prev = position->prev;
    n->next = position;
    position->prev->next = n;
    position->prev = n;
    return n;
}

list::node* list::erase(node* from, node* to)
{
    if (from != to) {
        node* before = from->prev;
        before->next = to;
        to->prev = before;
    }
    return to;
}

list::node* list::erase(node* n) { return erase(n, n->next); }

list::node* list::advance(uint32_t& n) const
{
    node* p = sentinel->next;
    // Asking for 5 steps in a list of 3 nodes ends at the sentinel with n left at 2.
    while (p != sentinel && n > 0) {
        p = p->next;
        --n;
    }
    return p;
}

// position must lie outside [from, to), or the range would be linked to itself.
void list::splice(node* position, node* from, node* to)
{
    if (position == to || from == to)
        return;
    // Taken first, because unlinking overwrites to->prev.
    node* lastMoved = to->prev;
    // Unlink [from, to).
    from->prev->next = to;
    to->prev = from->prev;
    // Link it before position.
    node* before = position->prev;
    before->next = from;
    from->prev = before;
    lastMoved->next = position;
    position->prev = lastMoved;
}

void list::reverse()
{
    // The sentinel's links are swapped too, which exchanges first and last.
    node* p = sentinel;
    do {
        node* next = p->next;
        p->next = p->prev;
        p->prev = next;
        p = next;
    } while (p != sentinel);
}

list::node* findListNode(list::node* from, list::node* to, const void* value)
{
    for (list::node* p = from; p != to; p = p->next) {
        // Nodes in the range must have a pointer directly after their links; to is not read, so a
        // sentinel can end the search.
        const void* payload = *reinterpret_cast<const void* const*>(p + 1);
        if (payload == value)
            return p;
    }
    return to;
}
