// IWindow: the child list and its order (painting, hit-testing and Tab order).
#include "foundation/assertion.h"
#include "foundation/stream.h"
#include "kwt/window/iwindow.h"
#include "kwt/window/window_state.h"

// A top window only gets its parent pointer set; it takes no place in the list and no reference.
// Any other child holds one reference for the list until remove gives it back.
void IWindow::addBefore(IWindow* child, IWindow* before)
{
    WindowState* cs = child->windowState;
    if (cs->parent) {
        logStream << "ERROR: adding window to more than one parent" << endl;
        ZV_ASSERT("kwt/window", false);
    }
    cs->index = 0;
    cs->parent = this;
    if (!child->isTopWindow()) {
        child->addRef();
        if (!windowState->children)
            windowState->children = new vector<IWindow*>();
        vector<IWindow*>& list = *windowState->children;
        uint32_t position = list.size();
        // The index of before is its slot, so it and the children behind it move back by one. With
        // A, B, C and before = B, the new child takes slot 1, and compactChildren renumbers B to 2
        // and C to 3.
        if (before && before->windowState->index < position)
            position = before->windowState->index;
        list.insert(list.begin() + position, child);
        cs->index = position;
        if (before)
            compactChildren();
        else
            cs->index = position;
    }
    if (windowState->handle)
        child->create(this);
    // paintAll checks FLAG_HAS_LIGHTWEIGHT_CHILDREN before it walks the list, so without the flag
    // the child would not be painted.
    if (child->hasFlag(FLAG_LIGHTWEIGHT)) {
        setFlag(FLAG_HAS_LIGHTWEIGHT_CHILDREN, true);
        if (!hasFlag(FLAG_LIGHTWEIGHT))
            setFlag(FLAG_OWN_PAINT, true);
    }
}

// The slot is nulled rather than erased, and the gap is closed only when the slot in front is
// still in use. Clearing A, B, C from the front therefore moves nothing, while removing B first
// renumbers C to 1.
void IWindow::remove(IWindow* child)
{
    vector<IWindow*>* list = windowState->children;
    if (!list || !child)
        return;
    uint32_t i = child->windowState->index;
    if (i >= list->size() || (*list)[i] != child)
        return;
    (*list)[i] = nullptr;
    if (i > 0 && (*list)[i - 1])
        compactChildren();
    // Comes last, since it gives back the list's reference and may destroy the child.
    child->release();
}

IWindow* IWindow::getParent() { return windowState->parent; }

IWindow* IWindow::getTopParent()
{
    for (IWindow* w = this; w; w = w->windowState->parent)
        if (w->isTopWindow())
            return w;
    return nullptr;
}

IWindow* IWindow::getChild(IWindow* after)
{
    vector<IWindow*>* list = windowState->children;
    if (!list)
        return nullptr;
    uint32_t i = after ? after->windowState->index + 1 : 0;
    for (; i < list->size(); ++i)
        if ((*list)[i])
            return (*list)[i];
    return nullptr;
}

IWindow* IWindow::getLastChild()
{
    vector<IWindow*>* list = windowState->children;
    if (!list)
        return nullptr;
    for (uint32_t i = list->size(); i > 0; --i)
        if ((*list)[i - 1])
            return (*list)[i - 1];
    return nullptr;
}

unsigned int IWindow::getChildrenCount()
{
    vector<IWindow*>* list = windowState->children;
    unsigned int n = 0;
    if (list)
        for (IWindow* child : *list)
            if (child)
                ++n;
    return n;
}

// Works depth first, each window before its own children. A hidden or disabled child leaves out
// its whole subtree.
void IWindow::getVisibleChildren(vector<IWindow*>& out)
{
    vector<IWindow*>* list = windowState->children;
    if (!list)
        return;
    for (uint32_t i = 0; i < list->size(); ++i) {
        IWindow* child = (*list)[i];
        if (!child || !child->hasFlag(FLAG_SHOWN) || !child->hasFlag(FLAG_ENABLED))
            continue;
        out.add(child);
        child->getVisibleChildren(out);
    }
}

// The write position never runs ahead of the read position, so no unread slot is lost: A, null, C
// becomes A, C and the index of C becomes 1.
void IWindow::compactChildren()
{
    vector<IWindow*>* list = windowState->children;
    if (!list)
        return;
    uint32_t to = 0;
    for (uint32_t from = 0; from < list->size(); ++from) {
        IWindow* child = (*list)[from];
        if (!child)
            continue;
        (*list)[to] = child;
        child->windowState->index = to;
        ++to;
    }
    list->resize(to);
}

unsigned int IWindow::getZOrder() { return windowState->index; }

bool IWindow::setZOrder(unsigned int pos)
{
    IWindow* p = windowState->parent;
    if (!p || !p->windowState->children)
        return false;
    vector<IWindow*>& list = *p->windowState->children;
    uint32_t i = windowState->index;
    if (i >= list.size() || list[i] != this)
        return false;
    // The old slot becomes a hole before the insert, so pos is counted with that slot still there.
    // In A, B, C, moving C to 0 gives C, A, B, while moving A to 2 puts it in front of C and gives
    // B, A, C.
    list[i] = nullptr;
    uint32_t position = pos < list.size() ? pos : list.size();
    list.insert(list.begin() + position, this);
    p->compactChildren();
    return true;
}
