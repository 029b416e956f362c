#pragma once
#include "foundation/base.h"

#include <windows.h>

// An icon in up to four sizes (16, 20, 24 and 32 pixels; any may be missing)
// with an optional companion of disabled look. An icon may defer a slot's
// handle until it is first asked for (makeHandle).
class IIcon : public virtual IBase {
public:
    enum Slot { SLOT16, SLOT20, SLOT24, SLOT32, SLOTS };

    IIcon(HICON h16, HICON h20, HICON h24, HICON h32, IIcon* disabled = 0);
    ~IIcon() override;

    HICON getHandle() const { return handles[SLOT16] || !(deferred & (1u << SLOT16)) ? handles[SLOT16] : make(SLOT16); }
    // The nearest size present, by the fallback order of the requested size.
    HICON getHandle(int size) const;
    IIcon* getDisabled() { return disabled ? disabled.get() : this; }
    // The slot's handle as far as it was made, without making it.
    HICON madeHandle(Slot slot) const { return handles[slot]; }

protected:
    // Cursors live in the same record but are destroyed differently.
    virtual void destroyHandle(HICON handle);
    // Makes the handle of a slot marked in `deferred`; asked once per slot.
    virtual HICON makeHandle(Slot slot);
    void destroyHandles();

    mutable HICON handles[SLOTS];
    // Slots whose handle is made on first use (bit 1 << slot).
    mutable unsigned char deferred;
    Reference<IIcon> disabled;

private:
    HICON make(Slot slot) const;
};

IIcon* loadIcon(HINSTANCE__* instance, int id);
// Icons drawn as 4- and 8-bit bitmap resources, recoloured for the current
// colour scheme (icon_from_bitmap.cpp).
IIcon* loadIconFromBitmap(HINSTANCE__* instance, int id, int disabledId);
