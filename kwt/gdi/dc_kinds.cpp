// The four kinds of drawing context differ only in where the HDC comes from
// and how it is given back.
#include "foundation/stream.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/paint_buffer.h"

namespace {

// An HDC that a message handed over: nothing is given back.
class PlainDC : public IDC {
public:
    PlainDC(HWND window, HDC handle) : IDC(window, handle) {}
};

class WindowDC : public IDC {
public:
    WindowDC(HWND window, HDC handle, bool memory) : IDC(window, handle), memory(memory) {}
    ~WindowDC() override
    {
        if (!state->handle)
            return;
        restoreObjects();
        if (memory)
            DeleteDC(state->handle);
        else
            ReleaseDC(state->window, state->handle);
    }

private:
    bool memory;
};

class PaintDC : public IDC {
public:
    explicit PaintDC(HWND window) : IDC(window, 0) { state->handle = BeginPaint(window, &paint); }
    ~PaintDC() override
    {
        if (!state->handle)
            return;
        restoreObjects();
        EndPaint(state->window, &paint);
    }

private:
    PAINTSTRUCT paint;
};

class BitmapDC : public IDC {
public:
    BitmapDC(IDC* target, const Rect& requested);
    ~BitmapDC() override;

private:
    Reference<IDC> target;
    Rect area;
    Reference<IBitmap> buffer;
    // The shared paint buffer when it was free, else null (buffer then
    // holds a bitmap of this context's own).
    HBITMAP lent = 0;
    HGDIOBJ previousBitmap = 0;
};

BitmapDC::BitmapDC(IDC* targetDC, const Rect& requested) : IDC(targetDC->getWindow(), 0), target(targetDC)
{
    area = target->getClipBox().intersect(requested);
    HDC memory = CreateCompatibleDC(target->getHandle());
    if (!memory) {
        logStream << "CreateCompatibleDC failed for BitmapDC" << endl;
        state->handle = target->getHandle();
        return;
    }
    lent = lendPaintBuffer(target->getHandle(), area.width(), area.height());
    HBITMAP bitmap = lent ? lent : CreateCompatibleBitmap(target->getHandle(), area.width(), area.height());
    if (!bitmap) {
        logStream << "CreateCompatibleBitmap failed for BitmapDC" << endl;
        DeleteDC(memory);
        state->handle = target->getHandle();
        return;
    }
    if (!lent)
        buffer = createBitmap(bitmap);
    state->handle = memory;
    previousBitmap = SelectObject(memory, bitmap);
    // The caller draws in the target's coordinates.
    offsetWindowOrg(area.left, area.top);
    // The shared buffer may be larger than the area: drawing stays inside
    // the area, as in a bitmap of the area's own size.
    if (lent)
        IntersectClipRect(memory, area.left, area.top, area.right, area.bottom);
}

BitmapDC::~BitmapDC()
{
    // Unbuffered, the program's objects still leave the target's HDC.
    restoreObjects();
    if (!buffer && !lent)
        return;
    // Straight BitBlt: a counted reference on a context being destroyed would
    // destroy it a second time.
    BitBlt(target->getHandle(), area.left, area.top, area.width(), area.height(), state->handle, area.left, area.top,
           SRCCOPY);
    SelectObject(state->handle, previousBitmap);
    DeleteDC(state->handle);
    returnPaintBuffer(lent);
}

} // namespace

IDC* createScreenDC()
{
    HDC dc = GetDC(0);
    if (!dc) {
        logStream << "createScreenDC failed error=" << (uint32_t)GetLastError() << endl;
        return 0;
    }
    return new WindowDC(0, dc, false);
}

IDC* createWindowDC(IWindow* window)
{
    HWND hwnd = getWindowHandle(window);
    if (!hwnd)
        return createScreenDC();
    HDC dc = GetDC(hwnd);
    if (!dc) {
        logStream << "GetDC failed error=" << (uint32_t)GetLastError() << endl;
        return 0;
    }
    return new WindowDC(hwnd, dc, false);
}

IDC* createCompatibleDC(IDC* other)
{
    HDC dc = CreateCompatibleDC(other ? other->getHandle() : 0);
    if (!dc) {
        logStream << "createCompatibleDC failed error=" << (uint32_t)GetLastError() << endl;
        return 0;
    }
    return new WindowDC(other ? other->getWindow() : 0, dc, true);
}

IDC* createPaintDC(IWindow* window)
{
    PaintDC* dc = new PaintDC(getWindowHandle(window));
    if (!dc->getHandle()) {
        delete dc;
        return 0;
    }
    return dc;
}

IDC* createBitmapDC(IDC* target, const Rect& area)
{
    if (!target)
        return 0;
    return new BitmapDC(target, area);
}

IDC* wrapDC(IWindow* window, HDC__* handle) { return new PlainDC(getWindowHandle(window), handle); }
