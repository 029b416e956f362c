/*
 * Prepares the bitmap that a drag shows. beginImage creates it, fills the record with its size,
 * cursor offset and key colour, and returns a context that paints into it; the destructor deletes
 * the bitmap unless handedOver has cleared it from the record.
 */
#include "kwt/drag_drop/drag_image.h"

#include <string.h>

#include "kwt/gdi/dc.h"

DragImage::DragImage() { memset(&image, 0, sizeof image); }

DragImage::~DragImage() { dropBitmap(); }

void DragImage::dropBitmap()
{
    if (image.hbmpDragImage)
        DeleteObject(image.hbmpDragImage);
    image.hbmpDragImage = nullptr;
}

IDC* DragImage::beginImage(const Rect& area, const Point& offset, const Color& key)
{
    dropBitmap();
    Reference<IDC> screen(createScreenDC());
    if (!screen)
        return nullptr;
    // Made from the screen context because a fresh memory context holds a monochrome bitmap, and
    // one compatible with it would be monochrome too.
    HBITMAP bitmap = CreateCompatibleBitmap(screen->getHandle(), area.width(), area.height());
    if (!bitmap)
        return nullptr;
    IDC* dc = createCompatibleDC(screen);
    if (!dc) {
        DeleteObject(bitmap);
        return nullptr;
    }
    image.sizeDragImage.cx = area.width();
    image.sizeDragImage.cy = area.height();
    image.ptOffset.x = offset.x;
    image.ptOffset.y = offset.y;
    image.hbmpDragImage = bitmap;
    image.crColorKey = key.value;
    // Deleting the context lets go of the bitmap, which stays in the record.
    SelectObject(dc->getHandle(), bitmap);
    // With area.left 30 and area.top 50, what the window paints at (30, 50) lands at (0, 0) of the
    // bitmap.
    dc->offsetWindowOrg(area.left, area.top);
    return dc;
}
