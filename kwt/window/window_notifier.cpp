/*
 * Keeps a list of listener registrations for each window, in a tree ordered by window pointer, and
 * calls the matching ones when a notification arrives. The first registration creates a window's
 * node, and the node goes once its list is empty. Pins on the records let a listener add or remove
 * registrations, or remove the whole window, while the list is being walked.
 */
#include "kwt/window/window_notifier.h"

#include "foundation/assertion.h"
#include "foundation/base.h"
#include "foundation/event.h"
#include "foundation/list.h"
#include "foundation/tree.h"

namespace {

// Pins keep a record alive while a notification walks past it: a listener
// removed during the walk loses its registration pin, and the record goes
// only when the walk's own pin is dropped too.
struct Record {
    // Must stay the first field, since recordOf casts the link's address straight to the record.
    list::node link;
    EventListener* listener;
    unsigned int code;
    unsigned int argument;
    int pins;
    bool registered;
};

struct WindowNode {
    // Must stay first for the casts from TreeNode, with the window at TREE_KEY_OFFSET, where the
    // tree reads the key.
    TreeNode base;
    IWindow* window;
    list* records;
};

// Keys are passed as addresses of window pointers. Only the pointer values are compared; the
// windows themselves are not touched.
bool lessWindow(uintptr_t, const void* a, const void* b)
{
    return *static_cast<IWindow* const*>(a) < *static_cast<IWindow* const*>(b);
}

TreeNode* makeWindowNode(const void* key)
{
    WindowNode* n = new WindowNode();
    n->window = *static_cast<IWindow* const*>(key);
    n->records = new list();
    return &n->base;
}

// Frees the list but no records, so the node may be destroyed only when its list is empty, as
// dropIfEmpty ensures.
void destroyWindowNode(TreeNode* node)
{
    WindowNode* n = reinterpret_cast<WindowNode*>(node);
    delete n->records;
    delete n;
}

Record* recordOf(list::node* p) { return reinterpret_cast<Record*>(p); }

class WindowNotifierImpl : public WindowNotifier {
public:
    WindowNotifierImpl() : windows(lessWindow, TREE_KEY_OFFSET, 0) {}

    // Equal registrations are not merged: adding the same one twice calls the listener twice, and
    // a single removeListener takes both away.
    void addListener(IWindow* window, EventListener* listener, unsigned int code, unsigned int argument) override
    {
        ZV_ASSERT("kwt/window", window != nullptr);
        TreeInsert at = windows.insertUnique(&window, makeWindowNode);
        Record* r = new Record();
        r->listener = listener;
        if (listener)
            listener->addRef();
        r->code = code;
        r->argument = argument;
        r->pins = 1;
        r->registered = true;
        reinterpret_cast<WindowNode*>(at.node)->records->push_back(&r->link);
    }

    // The code and argument must equal those registered. Here 0 is no wildcard: it removes only
    // registrations made with 0.
    void removeListener(IWindow* window, EventListener* listener, unsigned int code, unsigned int argument) override
    {
        WindowNode* n = find(window);
        if (!n)
            return;
        list* records = n->records;
        for (list::node* p = records->begin(); p != records->end();) {
            Record* r = recordOf(p);
            // Advanced first, because unregister may delete the record.
            p = p->next;
            if (r->listener == listener && r->code == code && r->argument == argument && r->registered)
                unregister(records, r);
        }
        dropIfEmpty(n);
    }

    void removeWindow(IWindow* window) override
    {
        WindowNode* n = find(window);
        if (!n)
            return;
        list* records = n->records;
        for (list::node* p = records->begin(); p != records->end();) {
            Record* r = recordOf(p);
            p = p->next;
            if (r->registered)
                unregister(records, r);
        }
        dropIfEmpty(n);
    }

    void notify(IWindow* window, unsigned int code, unsigned int argument, IEvent* event) override
    {
        WindowNode* n = find(window);
        if (!n)
            return;
        Reference<IEvent> hold(event);
        list* records = n->records;
        // Records appended by a listener during this walk are not called by
        // it: the walk ends at the record that was last when it began.
        for (list::node* p = records->begin(); p != records->end(); p = p->next)
            ++recordOf(p)->pins;
        // Each record up to this one holds a pin of this walk, so it stays linked until the walk
        // has passed it, even when its listener is removed meanwhile.
        list::node* last = records->end()->prev;
        list::node* p = records->begin();
        bool more = p != records->end();
        while (more) {
            Record* r = recordOf(p);
            more = p != last;
            if ((r->code == 0 || r->code == code) && (r->argument == 0 || r->argument == argument)) {
                Reference<EventListener> listener(r->listener);
                listener->onEvent(event);
            }
            // The window's records may have been dropped by a listener that
            // removed the window: look the node up again.
            n = find(window);
            if (!n)
                return;
            records = n->records;
            // The step comes before unpin, which may delete the record just visited.
            p = p->next;
            unpin(records, r);
        }
        // Records removed during the walk kept the list from being empty then, so the node is
        // dropped now.
        n = find(window);
        if (n)
            dropIfEmpty(n);
    }

    unsigned int countListeners(IWindow* window) override
    {
        WindowNode* n = find(window);
        unsigned int count = 0;
        // Removed records may still be linked while a walk pins them, so they are left out.
        if (n)
            for (list::node* p = n->records->begin(); p != n->records->end(); p = p->next)
                if (recordOf(p)->registered)
                    ++count;
        return count;
    }

private:
    WindowNode* find(IWindow* window)
    {
        TreeNode* t = windows.find(&window);
        return t == windows.end() ? nullptr : reinterpret_cast<WindowNode*>(t);
    }

    static void unregister(list* records, Record* r)
    {
        r->registered = false;
        unpin(records, r);
    }

    // A registered record has 1 pin and 2 during a walk. Removal in the walk leaves 1, and the
    // walk's own unpin brings it to 0 and deletes the record.
    static void unpin(list* records, Record* r)
    {
        if (--r->pins >= 1)
            return;
        records->erase(&r->link);
        if (r->listener)
            r->listener->release();
        delete r;
    }

    void dropIfEmpty(WindowNode* n)
    {
        if (n->records->empty())
            windows.erase(&n->base, destroyWindowNode);
    }

    tree windows;
};

} // namespace

WindowNotifier* getWindowNotifier()
{
    // Allocated once and not deleted, so windows destroyed late in process exit can still use it.
    static WindowNotifierImpl* notifier = new WindowNotifierImpl();
    return notifier;
}
