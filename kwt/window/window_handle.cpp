// The drawing layer reaches a window's native handle through this seam.
#include "kwt/window/iwindow.h"
#include "kwt/gdi/dc.h"

HWND getWindowHandle(IWindow* window)
{
    if (!window || !window->isRealized())
        return nullptr;
    return window->getHandle();
}
