#pragma once
// The image that follows the cursor during a drag, as the shell's drag-image
// helper takes it.
#include <windows.h>
#include <shlobj.h>

#include "kwt/drag_drop/drag_context.h"

class DragImage : public IDragContext {
public:
    DragImage();
    ~DragImage() override;
    IDC* beginImage(const Rect& area, const Point& offset, const Color& key) override;

    SHDRAGIMAGE* record() { return &image; }
    // The helper took the bitmap; it is no longer ours to delete.
    void handedOver() { image.hbmpDragImage = nullptr; }

private:
    void dropBitmap();

    SHDRAGIMAGE image;
};
