#pragma once
// The drawing context every window paints through: a counted layer over an
// HDC that puts back the objects it found selected before the HDC is given
// back, and keeps the program's selected objects alive while selected.
#include "foundation/base.h"
#include "foundation/color.h"
#include "foundation/geometry.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "kwt/gdi/bitmap.h"
#include "kwt/gdi/brush.h"
#include "kwt/gdi/icon.h"
#include "kwt/gdi/pen.h"

#include <windows.h>

class IFont;
class IWindow;

struct DCState {
    HWND window = 0;
    HDC handle = 0;
    HGDIOBJ initialBrush = 0;
    HGDIOBJ initialPen = 0;
    HGDIOBJ initialFont = 0;
    HGDIOBJ initialBitmap = 0;
    Reference<IBrush> brush;
    Reference<IPen> pen;
    Reference<IFont> font;
    Reference<IBitmap> bitmap;
};

class IDC : public virtual IBase {
public:
    IDC(HWND window, HDC handle);
    ~IDC() override;

    HDC getHandle() const { return state->handle; }
    HWND getWindow() const { return state->window; }

    bool moveTo(int x, int y);
    bool lineTo(int x, int y);
    bool drawLine(int x1, int y1, int x2, int y2);
    bool drawLine(const Point& from, const Point& to);
    bool drawRect(const Rect& rect);
    bool drawTopLeft(const Rect& rect);
    bool drawBottomRight(const Rect& rect);
    bool drawEdge(Rect& rect, unsigned int edge, unsigned int flags);
    bool drawFocusRect(const Rect& rect);
    bool fillRect(const Rect& rect, IBrush* brush);
    bool frameRect(const Rect& rect, IBrush* brush);

    bool getTextMetrics(TEXTMETRICA* metrics);
    Point getTextSize(const string& text);
    Point getTextExtents(const string& text, vector<int>& extents);
    int getCharWidth(char c);
    bool textOut(int x, int y, const string& text);
    bool textOut(const Point& at, const string& text);
    int drawText(int x, int y, const char* text, unsigned int length, unsigned int width, bool ellipsis,
                 bool leftAligned);
    int drawText(int x, int y, const string& text, unsigned int width, bool ellipsis, bool leftAligned);
    int drawTextEllipsis(int x, int y, const string& text, unsigned int width, bool ellipsis);
    string shortenText(const string& text, int width, unsigned int* resultWidth);

    bool drawIcon(int x, int y, IIcon* icon, int size);
    bool drawIcon(const Point& at, IIcon* icon, int size);
    bool drawDisabledIcon(int x, int y, IIcon* icon, int size);
    int getBitmapWidth(IBitmap* bitmap);
    bool drawBitmap(const Rect& rect, IBitmap* bitmap);
    bool getPixels(IBitmap* bitmap, const vector<Point>& points, vector<Color>& colors);
    bool bitBlt(const Rect& dest, IDC* source, unsigned int rop, const Point& sourceOrigin);

    bool selectPen(IPen* pen);
    bool selectBrush(IBrush* brush);
    bool selectFont(IFont* font);
    bool selectBitmap(IBitmap* bitmap);

    int saveDC();
    bool restoreDC(int level);
    int setROP2(int mode);
    int setBkMode(int mode);
    bool setBkColor(const Color& color);
    bool setTextColor(const Color& color);
    Color getTextColor();
    bool isRectVisible(const Rect& rect);
    Rect getClipBox();
    bool resetClip();
    int intersectClipRect(const Rect& rect);
    int excludeClipRect(const Rect& rect);
    bool offsetWindowOrg(int dx, int dy);
    bool offsetWindowOrg(const Point& delta);
    bool offsetViewportOrg(int dx, int dy);

protected:
    // Selects the initial objects back for every kind the program selected.
    void restoreObjects();

    DCState* state;
};

IDC* createScreenDC();
IDC* createWindowDC(IWindow* window);
IDC* createCompatibleDC(IDC* dc);
IDC* createPaintDC(IWindow* window);
// Off-screen painting: drawing goes to a bitmap of the area (clipped to the
// target's clip box), copied onto the target when the context is released.
IDC* createBitmapDC(IDC* target, const Rect& area);
// A context over an HDC that a message handed over; nothing is given back.
IDC* wrapDC(IWindow* window, HDC__* handle);

// The native window a toolkit window draws into; null for a null window or
// one that is not realized (the window layer answers it).
HWND getWindowHandle(IWindow* window);
