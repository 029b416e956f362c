/*
 * Wraps GDI pens, newly created or from the system's stock, in counted objects that give the
 * handle up when destroyed.
 */
#include "kwt/gdi/pen.h"

#include "foundation/stream.h"

IPen::~IPen()
{
    if (handle)
        DeleteObject(handle);
}

IPen* createPen(int style, int width, const Color& color)
{
    HPEN h = CreatePen(style, width, color.value);
    if (!h) {
        logStream << "CreatePen failed error=" << (uint32_t)GetLastError() << endl;
        return 0;
    }
    return new IPen(h);
}

IPen* createPen(const Color& color) { return createPen(PS_SOLID, 1, color); }

// DeleteObject does nothing harmful to a stock object, so the destructor needs no separate case.
IPen* createStockPen(int object) { return new IPen((HPEN)GetStockObject(object)); }
