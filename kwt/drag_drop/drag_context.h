#pragma once
// What a window paints its drag image through (IWindow::createDragImage).
#include "foundation/base.h"
#include "foundation/color.h"
#include "foundation/geometry.h"

class IDC;

class IDragContext : public virtual IBase {
public:
    virtual ~IDragContext() {}
    // A context of the area's size in which the window paints in its own
    // coordinates; offset is the cursor inside the image, key the colour that
    // shows through. Null when no bitmap could be made.
    virtual IDC* beginImage(const Rect& area, const Point& offset, const Color& key) = 0;
};
