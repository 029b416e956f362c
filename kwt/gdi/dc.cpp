/*
 * Wraps the GDI calls on one HDC and keeps track of what is selected into it. The four select
 * methods go through selectInto, which remembers the object first found in the HDC and holds a
 * reference to the program's one; restoreObjects puts the found ones back. The base destructor
 * frees only the state, so a derived class that gives its HDC back must restore the objects and do
 * so in its own destructor.
 */
#include "kwt/gdi/dc.h"

#include <stdlib.h>
#include <string.h>

#include "foundation/stream.h"
#include "kwt/gdi/font.h"
#include "kwt/gdi/system_rect.h"

namespace {

// The height of the box single-line texts are drawn and measured in: taller
// than any line, so the box never cuts one.
const int TEXT_BOX_HEIGHT = 16384;

// Records the object found in the HDC before the first select of its kind,
// however many selects follow.
template <class T> bool selectInto(HDC dc, HGDIOBJ handle, Reference<T>& slot, HGDIOBJ& initial, T* wrapper)
{
    HGDIOBJ previous = SelectObject(dc, handle);
    // SelectObject answers null on failure; slot and initial then stay as they were.
    if (!previous)
        return false;
    // An empty slot means nothing of this kind was selected yet. With pen P found in the HDC,
    // selecting A stores P; selecting B afterwards sees the slot filled and leaves P in place.
    if (!slot)
        initial = previous;
    // Assigned after the select, because this may drop the last reference to the old wrapper, and
    // GDI does not delete a pen or brush that is still selected.
    slot = wrapper;
    return true;
}

} // namespace

// The handle may be null here and filled in by a derived constructor, as the paint and bitmap
// contexts do.
IDC::IDC(HWND window, HDC handle) : state(new DCState())
{
    state->window = window;
    state->handle = handle;
}

IDC::~IDC() { delete state; }

// Must run while the HDC is still valid. The slots stay filled, so a caller that goes on using the
// context has to empty them, as saveDC does.
void IDC::restoreObjects()
{
    HDC dc = state->handle;
    if (state->brush)
        SelectObject(dc, state->initialBrush);
    if (state->pen)
        SelectObject(dc, state->initialPen);
    if (state->font)
        SelectObject(dc, state->initialFont);
    if (state->bitmap)
        SelectObject(dc, state->initialBitmap);
}

bool IDC::moveTo(int x, int y) { return MoveToEx(state->handle, x, y, 0) != 0; }

bool IDC::lineTo(int x, int y) { return LineTo(state->handle, x, y) != 0; }

bool IDC::drawLine(int x1, int y1, int x2, int y2) { return moveTo(x1, y1) && lineTo(x2, y2); }

bool IDC::drawLine(const Point& from, const Point& to) { return drawLine(from.x, from.y, to.x, to.y); }

// LineTo leaves out its end point, but each side starts on the corner the previous one left out,
// and the last ends on the pixel where the first began. Rect(0, 0, 10, 5) has its corners at
// (0,0), (9,0), (9,4) and (0,4).
bool IDC::drawRect(const Rect& r)
{
    return moveTo(r.left, r.top) && lineTo(r.right - 1, r.top) && lineTo(r.right - 1, r.bottom - 1) &&
           lineTo(r.left, r.bottom - 1) && lineTo(r.left, r.top);
}

// Includes the bottom left pixel and leaves out the top right one, where drawBottomRight starts;
// that one in turn stops short of the bottom left. Together they close the frame, and two pens can
// draw a raised or sunken look.
bool IDC::drawTopLeft(const Rect& r)
{
    return moveTo(r.left, r.bottom - 1) && lineTo(r.left, r.top) && lineTo(r.right - 1, r.top);
}

bool IDC::drawBottomRight(const Rect& r)
{
    return moveTo(r.right - 1, r.top) && lineTo(r.right - 1, r.bottom - 1) && lineTo(r.left, r.bottom - 1);
}

bool IDC::drawEdge(Rect& rect, unsigned int edge, unsigned int flags)
{
    RECT r = toRECT(rect);
    const bool ok = DrawEdge(state->handle, &r, edge, flags) != 0;
    // With BF_ADJUST in the flags DrawEdge shrinks r to the area inside the edge, and the caller
    // gets that back.
    rect = fromRECT(r);
    return ok;
}

// GDI draws this by XOR, so a second call with the same rectangle removes it.
bool IDC::drawFocusRect(const Rect& rect)
{
    RECT r = toRECT(rect);
    return DrawFocusRect(state->handle, &r) != 0;
}

bool IDC::fillRect(const Rect& rect, IBrush* brush)
{
    if (!brush)
        return false;
    // Keeps the brush alive until the fill is done.
    Reference<IBrush> hold(brush);
    RECT r = toRECT(rect);
    return FillRect(state->handle, &r, brush->getHandle()) != 0;
}

bool IDC::frameRect(const Rect& rect, IBrush* brush)
{
    if (!brush)
        return false;
    Reference<IBrush> hold(brush);
    RECT r = toRECT(rect);
    return FrameRect(state->handle, &r, brush->getHandle()) != 0;
}

bool IDC::getTextMetrics(TEXTMETRICA* metrics) { return GetTextMetricsA(state->handle, metrics) != 0; }

Point IDC::getTextSize(const string& text)
{
    SIZE size = {0, 0};
    // With no fit count asked for, the maximum width of 0 is ignored and the whole text is
    // measured. A failed call leaves the size at (0, 0).
    GetTextExtentExPointA(state->handle, text.c_str(), (int)text.length(), 0, 0, 0, &size);
    return Point(size.cx, size.cy);
}

// extents[i] is the distance from the start of the text to the end of character i: widths 7, 5 and
// 6 give 7, 12 and 18.
Point IDC::getTextExtents(const string& text, vector<int>& extents)
{
    extents.resize(text.length(), 0);
    SIZE size = {0, 0};
    // An empty text leaves extents without an element 0 to point at, so null is passed.
    GetTextExtentExPointA(state->handle, text.c_str(), (int)text.length(), 0, 0, text.length() ? &extents[0] : 0,
                          &size);
    return Point(size.cx, size.cy);
}

int IDC::getCharWidth(char c)
{
    // Without the cast a signed char above 127 would be sign-extended: byte 0xE9 must be 233, not
    // 0xFFFFFFE9.
    const UINT ch = (unsigned char)c;
    INT width = 0;
    if (!GetCharWidth32A(state->handle, ch, ch, &width))
        GetCharWidthA(state->handle, ch, ch, &width);
    return width;
}

bool IDC::textOut(int x, int y, const string& text)
{
    return TextOutA(state->handle, x, y, text.c_str(), (int)text.length()) != 0;
}

bool IDC::textOut(const Point& at, const string& text) { return textOut(at.x, at.y, text); }

int IDC::drawText(int x, int y, const char* text, unsigned int length, unsigned int width, bool ellipsis,
                  bool leftAligned)
{
    RECT r = {x, y, x + (int)width, y + TEXT_BOX_HEIGHT};
    // DT_NOPREFIX draws '&' as itself instead of underlining the next character.
    UINT flags = DT_SINGLELINE | DT_NOPREFIX;
    if (ellipsis)
        flags |= DT_END_ELLIPSIS;
    // Right-aligned text ends at x + width; x is the left edge of the box either way.
    if (!leftAligned)
        flags |= DT_RIGHT;
    // Without DT_MODIFYSTRING the text is only read.
    return DrawTextExA(state->handle, const_cast<char*>(text), (int)length, &r, flags, 0);
}

int IDC::drawText(int x, int y, const string& text, unsigned int width, bool ellipsis, bool leftAligned)
{
    return drawText(x, y, text.c_str(), text.length(), width, ellipsis, leftAligned);
}

// Draws the text, then measures it with DT_CALCRECT, which draws nothing and sets r to the text's
// extent. The answer is that width, not the text's height as in drawText.
int IDC::drawTextEllipsis(int x, int y, const string& text, unsigned int width, bool ellipsis)
{
    drawText(x, y, text, width, ellipsis, true);
    RECT r = {x, y, x + (int)width, y + TEXT_BOX_HEIGHT};
    UINT flags = DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT;
    if (ellipsis)
        flags |= DT_END_ELLIPSIS;
    DrawTextExA(state->handle, const_cast<char*>(text.c_str()), (int)text.length(), &r, flags, 0);
    return r.right - r.left;
}

// Returns the text with its end replaced by an ellipsis where it does not fit. A width of zero or
// less, a failed allocation or a failed call gives an empty string and a result width of 0.
string IDC::shortenText(const string& text, int width, unsigned int* resultWidth)
{
    if (resultWidth)
        *resultWidth = 0;
    if (width <= 0)
        return string();
    // DT_MODIFYSTRING may write the ellipsis past the text: 4 spare bytes,
    // zeroed so the answer is terminated whatever it wrote.
    const uint32_t room = text.length() + 5;
    char* copy = (char*)calloc(room, 1);
    if (!copy)
        return string();
    memcpy(copy, text.c_str(), text.length());
    RECT r = {0, 0, width + 1, TEXT_BOX_HEIGHT};
    const UINT flags = DT_MODIFYSTRING | DT_END_ELLIPSIS | DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE;
    if (!DrawTextExA(state->handle, copy, (int)text.length(), &r, flags, 0)) {
        free(copy);
        return string();
    }
    copy[room - 1] = 0;
    string result(copy);
    free(copy);
    if (resultWidth)
        *resultWidth = (unsigned int)(r.right - r.left);
    return result;
}

bool IDC::drawIcon(int x, int y, IIcon* icon, int size)
{
    if (!icon)
        return false;
    HICON h = icon->getHandle(size);
    return h && DrawIconEx(state->handle, x, y, h, size, size, 0, 0, DI_NORMAL) != 0;
}

bool IDC::drawIcon(const Point& at, IIcon* icon, int size) { return drawIcon(at.x, at.y, icon, size); }

// A null from getDisabled is turned down by drawIcon.
bool IDC::drawDisabledIcon(int x, int y, IIcon* icon, int size)
{
    return icon && drawIcon(x, y, icon->getDisabled(), size);
}

int IDC::getBitmapWidth(IBitmap* bitmap)
{
    if (!bitmap)
        return 0;
    // Room for the masks or table GetDIBits may write after the header.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info;
    memset(&info, 0, sizeof info);
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    // With no bit buffer and a zero biBitCount, GetDIBits copies no pixels and only fills in the
    // header.
    if (!GetDIBits(state->handle, bitmap->getHandle(), 0, 0, 0, (BITMAPINFO*)&info, DIB_RGB_COLORS))
        return 0;
    return info.header.biWidth;
}

// Copies without scaling from the bitmap's top left corner: a 20 by 10 rect takes its first 20
// columns and 10 rows.
bool IDC::drawBitmap(const Rect& rect, IBitmap* bitmap)
{
    if (!bitmap)
        return false;
    HDC memory = CreateCompatibleDC(state->handle);
    if (!memory)
        return false;
    HGDIOBJ previous = SelectObject(memory, bitmap->getHandle());
    const bool ok = BitBlt(state->handle, rect.left, rect.top, rect.width(), rect.height(), memory, 0, 0, SRCCOPY) != 0;
    // The bitmap has to leave the memory DC before others can select or delete it.
    SelectObject(memory, previous);
    DeleteDC(memory);
    return ok;
}

bool IDC::getPixels(IBitmap* bitmap, const vector<Point>& points, vector<Color>& colors)
{
    if (!bitmap)
        return false;
    HDC memory = CreateCompatibleDC(state->handle);
    if (!memory)
        return false;
    HGDIOBJ previous = SelectObject(memory, bitmap->getHandle());
    colors.resize(points.size(), Color());
    // Outside the bitmap GetPixel answers CLR_INVALID, which is passed on like a colour.
    for (uint32_t i = 0; i < points.size(); ++i)
        colors[i] = Color((uint32_t)GetPixel(memory, points[i].x, points[i].y));
    SelectObject(memory, previous);
    DeleteDC(memory);
    return true;
}

bool IDC::bitBlt(const Rect& dest, IDC* source, unsigned int rop, const Point& sourceOrigin)
{
    if (!source)
        return false;
    Reference<IDC> hold(source);
    return BitBlt(state->handle, dest.left, dest.top, dest.width(), dest.height(), source->getHandle(), sourceOrigin.x,
                  sourceOrigin.y, rop) != 0;
}

bool IDC::selectPen(IPen* pen)
{
    return pen && selectInto(state->handle, (HGDIOBJ)pen->getHandle(), state->pen, state->initialPen, pen);
}

bool IDC::selectBrush(IBrush* brush)
{
    return brush && selectInto(state->handle, (HGDIOBJ)brush->getHandle(), state->brush, state->initialBrush, brush);
}

bool IDC::selectFont(IFont* font)
{
    // A null font gives a null handle, which SelectObject refuses, so it ends in the warning and
    // false.
    HFONT handle = font ? rescaleFont(font) : 0;
    if (!selectInto(state->handle, (HGDIOBJ)handle, state->font, state->initialFont, font)) {
        logStream << "WARNING: DC::selectFont failed f=" << (void*)handle << endl;
        return false;
    }
    return true;
}

// GDI selects bitmaps into memory DCs only; on a window's HDC this fails.
bool IDC::selectBitmap(IBitmap* bitmap)
{
    HBITMAP handle = bitmap ? bitmap->getHandle() : 0;
    if (!selectInto(state->handle, (HGDIOBJ)handle, state->bitmap, state->initialBitmap, bitmap)) {
        logStream << "WARNING: DC::selectBitmap failed f=" << (void*)handle << endl;
        return false;
    }
    return true;
}

// Puts the found objects back first, so the saved state refers to none of the program's. Callers
// must select their pen, brush, font and bitmap again afterwards, and the next select records the
// initial object anew.
int IDC::saveDC()
{
    restoreObjects();
    state->brush = 0;
    state->pen = 0;
    state->font = 0;
    state->bitmap = 0;
    return SaveDC(state->handle);
}

// Takes the level saveDC returned, or -1 for the latest save.
bool IDC::restoreDC(int level) { return RestoreDC(state->handle, level) != 0; }

int IDC::setROP2(int mode) { return SetROP2(state->handle, mode); }

int IDC::setBkMode(int mode) { return SetBkMode(state->handle, mode); }

bool IDC::setBkColor(const Color& color) { return SetBkColor(state->handle, color.value) != CLR_INVALID; }

bool IDC::setTextColor(const Color& color) { return SetTextColor(state->handle, color.value) != CLR_INVALID; }

Color IDC::getTextColor() { return Color((uint32_t)GetTextColor(state->handle)); }

bool IDC::isRectVisible(const Rect& rect)
{
    RECT r = toRECT(rect);
    return RectVisible(state->handle, &r) != 0;
}

Rect IDC::getClipBox()
{
    RECT r = {0, 0, 0, 0};
    if (GetClipBox(state->handle, &r) == ERROR)
        return Rect();
    return fromRECT(r);
}

// A null region removes the program's clipping; the system's own limit to the visible area stays.
bool IDC::resetClip() { return SelectClipRgn(state->handle, 0) != ERROR; }

// Answers the kind of region left: NULLREGION means nothing can be drawn, ERROR that the call
// failed.
int IDC::intersectClipRect(const Rect& r) { return IntersectClipRect(state->handle, r.left, r.top, r.right, r.bottom); }

int IDC::excludeClipRect(const Rect& r) { return ExcludeClipRect(state->handle, r.left, r.top, r.right, r.bottom); }

// Moving the window origin by (30, 20) makes the logical point (30, 20) land where (0, 0) did, so
// drawing shifts left and up; offsetViewportOrg shifts it right and down.
bool IDC::offsetWindowOrg(int dx, int dy) { return OffsetWindowOrgEx(state->handle, dx, dy, 0) != 0; }

bool IDC::offsetWindowOrg(const Point& delta) { return offsetWindowOrg(delta.x, delta.y); }

bool IDC::offsetViewportOrg(int dx, int dy) { return OffsetViewportOrgEx(state->handle, dx, dy, 0) != 0; }
