#pragma once
#include "foundation/base.h"

#include <windows.h>

// An icon in up to four sizes (16, 20, 24 and 32 pixels; any may be missing)
// with an optional companion of disabled look.
class IIcon : public virtual IBase {
public:
    enum Slot { SLOT16, SLOT20, SLOT24, SLOT32, SLOTS };

    IIcon(HICON h16, HICON h20, HICON h24, HICON h32, IIcon* disabled = 0);
    ~IIcon() override;

    HICON getHandle() const { return handles[SLOT16]; }
    // The nearest size present, by the fallback order of the requested size.
    HICON getHandle(int size) const;
    IIcon* getDisabled() { return disabled ? disabled.get() : this; }

protected:
    // Cursors live in the same record but are destroyed differently.
    virtual void destroyHandle(HICON handle);
    void destroyHandles();

    HICON handles[SLOTS];
    Reference<IIcon> disabled;
};

IIcon* loadIcon(HINSTANCE__* instance, int id);
// Icons drawn as 4- and 8-bit bitmap resources, recoloured for the current
// colour scheme (icon_from_bitmap.cpp).
IIcon* loadIconFromBitmap(HINSTANCE__* instance, int id, int disabledId);
