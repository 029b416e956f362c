/*
 * Keeps one icon as a set of handles by size and picks the best one for a requested size. A slot
 * is either filled at construction or marked in the deferred bits, in which case the lookup makes
 * its handle through the virtual makeHandle and stores it. The icon owns its handles and destroys
 * them with itself.
 */
#include "kwt/gdi/icon.h"

#include "foundation/stream.h"

IIcon::IIcon(HICON h16, HICON h20, HICON h24, HICON h32, IIcon* disabledIcon) : deferred(0), disabled(disabledIcon)
{
    handles[SLOT16] = h16;
    handles[SLOT20] = h20;
    handles[SLOT24] = h24;
    handles[SLOT32] = h32;
}

// Inside this destructor the virtual call reaches IIcon's own destroyHandle, so a subclass that
// destroys handles differently must call destroyHandles in its own destructor.
IIcon::~IIcon() { destroyHandles(); }

void IIcon::destroyHandle(HICON handle) { DestroyIcon(handle); }

HICON IIcon::makeHandle(Slot) { return 0; }

// The deferred bit is cleared before the attempt, so a slot that could not be made stays null and
// is not tried again.
HICON IIcon::make(Slot slot) const
{
    // Drawing reads handles through const icons; making one is not a change
    // anyone could see other than by its cost.
    deferred &= (unsigned char)~(1u << slot);
    handles[slot] = const_cast<IIcon*>(this)->makeHandle(slot);
    return handles[slot];
}

// Clearing both the bits and the handles makes a second call harmless.
void IIcon::destroyHandles()
{
    deferred = 0;
    for (int i = 0; i < SLOTS; ++i) {
        if (handles[i])
            destroyHandle(handles[i]);
        handles[i] = 0;
    }
}

HICON IIcon::getHandle(int size) const
{
    // Nearest size first, then upwards, then the 16-pixel one; the last
    // entry may be null.
    static const Slot upTo16[] = {SLOT16, SLOT20, SLOT24, SLOT32, SLOT16};
    static const Slot upTo20[] = {SLOT20, SLOT16, SLOT24, SLOT32, SLOT16};
    // A request for 24 skips the 20-pixel slot: it tries 24, then 32, then 16.
    static const Slot upTo24[] = {SLOT24, SLOT32, SLOT16};
    static const Slot above24[] = {SLOT32, SLOT16};
    const Slot* order;
    int count;
    if (size <= 16) {
        order = upTo16;
        count = 5;
    } else if (size <= 20) {
        order = upTo20;
        count = 5;
    } else if (size <= 24) {
        order = upTo24;
        count = 3;
    } else {
        order = above24;
        count = 2;
    }
    for (int i = 0; i < count; ++i) {
        const Slot slot = order[i];
        if (handles[slot])
            return handles[slot];
        if ((deferred & (1u << slot)) && make(slot))
            return handles[slot];
    }
    return 0;
}

namespace {

// Without LR_SHARED the handle belongs to the caller, which is why the icon may destroy it.
HICON loadIconImage(HINSTANCE instance, int id, int size)
{
    return (HICON)LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0);
}

} // namespace

IIcon* loadIcon(HINSTANCE__* instance, int id)
{
    HICON h16 = loadIconImage(instance, id, 16);
    if (!h16) {
        logStream << "Icon not found instance=" << (void*)instance << ", id=" << id << endl;
        return 0;
    }
    // For id 100 the 20- and 24-pixel images both come from resource 2100 and the 32-pixel one
    // from 3100; these may be null.
    return new IIcon(h16, loadIconImage(instance, id + 2000, 20), loadIconImage(instance, id + 2000, 24),
                     loadIconImage(instance, id + 3000, 32));
}
