#pragma once
#include "foundation/base.h"

#include <windows.h>

// A counted GDI bitmap; the last reference deletes it.
class IBitmap : public virtual IBase {
public:
    explicit IBitmap(HBITMAP handle) : handle(handle) {}
    ~IBitmap() override;
    HBITMAP getHandle() const { return handle; }

private:
    HBITMAP handle;
};

// Takes ownership of the handle.
IBitmap* createBitmap(HBITMAP__* handle);
IBitmap* loadBitmap(HINSTANCE__* instance, int id);
