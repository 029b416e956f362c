// Drawing contexts and the GDI wrappers, on memory contexts and DIB sections
// whose pixels the test reads back.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "kwt/gdi/cursor.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/font.h"
#include "kwt/gdi/icon.h"
#include "kwt/gdi/icon_from_bitmap.h"
#include "tests/support/dib_canvas.h"
#include "tests/support/log_capture.h"

namespace {

// A canvas that starts white.
class Canvas : public DibCanvas {
public:
    Canvas(int width, int height) : DibCanvas(width, height)
    {
        // FillRect leaves out the right and bottom edges, so this covers exactly the pixels 0 to
        // width - 1 and 0 to height - 1.
        RECT all = {0, 0, width, height};
        FillRect(dc(), &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    }
};

// Makes an icon of one colour, which the caller owns. CreateIconIndirect copies both bitmaps, so
// they are deleted here once the icon exists.
HICON makeIcon(int size, COLORREF colour)
{
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT r = {0, 0, size, size};
    FillRect(memory, &r, brush);
    DeleteObject(brush);
    // The bitmap has to leave the context before CreateIconIndirect uses it.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    ICONINFO info = {TRUE, 0, 0, mask, bitmap};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(bitmap);
    DeleteObject(mask);
    return icon;
}

// Returns lfHeight as stored; a negative value is a character height, a positive one a cell
// height.
int fontHeight(HFONT font)
{
    LOGFONTW lf = {};
    GetObjectW(font, sizeof lf, &lf);
    return lf.lfHeight;
}

TEST(DrawingContext, FillsAndLinesReachThePixels)
{
    Canvas canvas(40, 30);
    Reference<IDC> dc = wrapDC(nullptr, canvas.dc());
    Reference<IBrush> red = createSolidBrush(Color(255, 0, 0));
    Reference<IPen> blue = createPen(Color(0, 0, 255));
    ASSERT_TRUE(dc->fillRect(Rect(2, 2, 10, 10), red));
    ASSERT_TRUE(dc->selectPen(blue));
    ASSERT_TRUE(dc->drawRect(Rect(20, 5, 30, 15)));
    // pixel() answers as 0xRRGGBB, unlike a COLORREF, where red is the low byte.
    EXPECT_EQ(0xFF0000u, canvas.pixel(2, 2));
    // Right and bottom are exclusive: the rectangle from 2 to 10 fills pixels 2 to 9.
    EXPECT_EQ(0xFF0000u, canvas.pixel(9, 9));
    EXPECT_EQ(0xFFFFFFu, canvas.pixel(10, 10));
    // The outline runs along left/top and right-1/bottom-1.
    EXPECT_EQ(0x0000FFu, canvas.pixel(20, 5));
    EXPECT_EQ(0x0000FFu, canvas.pixel(29, 14));
    EXPECT_EQ(0x0000FFu, canvas.pixel(25, 14));
    EXPECT_EQ(0xFFFFFFu, canvas.pixel(30, 15));
    EXPECT_EQ(0xFFFFFFu, canvas.pixel(25, 10));
    // The half outlines; like every line, each leaves out its last point.
    Reference<IPen> green = createPen(Color(0, 255, 0));
    ASSERT_TRUE(dc->selectPen(green));
    ASSERT_TRUE(dc->drawTopLeft(Rect(0, 20, 10, 30)));
    ASSERT_TRUE(dc->drawBottomRight(Rect(10, 20, 20, 30)));
    // The first half runs along x = 0 and y = 20 and is checked up to x = 8, one short of the
    // corner at 9. The second runs along x = 19 and y = 29 and is checked up to x = 11, one short
    // of the corner at 10.
    EXPECT_EQ(0x00FF00u, canvas.pixel(0, 29));
    EXPECT_EQ(0x00FF00u, canvas.pixel(0, 20));
    EXPECT_EQ(0x00FF00u, canvas.pixel(8, 20));
    EXPECT_EQ(0xFFFFFFu, canvas.pixel(9, 29));
    EXPECT_EQ(0x00FF00u, canvas.pixel(19, 20));
    EXPECT_EQ(0x00FF00u, canvas.pixel(19, 29));
    EXPECT_EQ(0x00FF00u, canvas.pixel(11, 29));
    EXPECT_EQ(0xFFFFFFu, canvas.pixel(10, 20));
    dc->saveDC();
}

TEST(DrawingContext, SelectionsKeepTheFirstInitialObjectAndTheirWrappersAlive)
{
    Canvas canvas(8, 8);
    // Taken from the raw context before it is wrapped, to compare with what saveDC puts back
    // later.
    HGDIOBJ originalFont = GetCurrentObject(canvas.dc(), OBJ_FONT);
    HGDIOBJ originalBrush = GetCurrentObject(canvas.dc(), OBJ_BRUSH);
    Reference<IDC> dc = wrapDC(nullptr, canvas.dc());
    Reference<IFont> a = createFont(11, false, false, false, DEFAULT_CHARSET);
    Reference<IFont> b = createFont(14, true, false, false, DEFAULT_CHARSET);
    Reference<IBrush> brush = createSolidBrush(Color(1, 2, 3));
    ASSERT_TRUE(dc->selectFont(a));
    // The second font replaces the first. What has to come back later is the font found before
    // either of them, not font a.
    ASSERT_TRUE(dc->selectFont(b));
    ASSERT_TRUE(dc->selectBrush(brush));
    EXPECT_EQ((HGDIOBJ)b->getRawHandle(), GetCurrentObject(canvas.dc(), OBJ_FONT));
    // The context holds the selected font and brush, not the replaced font.
    EXPECT_EQ(1, a->getReferenceCount());
    // One reference is the local variable, the other is held by the context for as long as the
    // object is selected.
    EXPECT_EQ(2, b->getReferenceCount());
    EXPECT_EQ(2, brush->getReferenceCount());
    // Saving also selects the initial objects back in, so the context is clean of the wrapped font
    // and brush after this call. The returned level is what restoreDC needs.
    const int level = dc->saveDC();
    EXPECT_NE(0, level);
    EXPECT_EQ(originalFont, GetCurrentObject(canvas.dc(), OBJ_FONT));
    EXPECT_EQ(originalBrush, GetCurrentObject(canvas.dc(), OBJ_BRUSH));
    EXPECT_TRUE(dc->restoreDC(level));
    // After the restore the context has let go of both, and only the local references remain.
    EXPECT_EQ(1, b->getReferenceCount());
    EXPECT_EQ(1, brush->getReferenceCount());

    // A failed selection changes nothing and says so.
    LogCapture log;
    EXPECT_FALSE(dc->selectFont(nullptr));
    EXPECT_TRUE(log.contains("WARNING: DC::selectFont failed f=")) << log.text();
}

TEST(DrawingContext, BitmapContextCopiesOnlyItsAreaOnRelease)
{
    Canvas canvas(40, 30);
    Reference<IDC> target = wrapDC(nullptr, canvas.dc());
    Reference<IBrush> red = createSolidBrush(Color(255, 0, 0));
    {
        // The copy to the target happens when the last reference goes, so the inner scope decides
        // when the pixels appear.
        Reference<IDC> buffer = createBitmapDC(target, Rect(10, 10, 30, 20));
        ASSERT_NE(nullptr, buffer.get());
        // Drawn in the target's coordinates; nothing shows before release.
        buffer->fillRect(Rect(0, 0, 40, 30), red);
        EXPECT_EQ(0xFFFFFFu, canvas.pixel(15, 15));
    }
    // The first and the last pixel inside the area, then the neighbours just outside it on the
    // left, right and bottom: the fill covered the whole canvas, but only the area may be copied.
    EXPECT_EQ(0xFF0000u, canvas.pixel(10, 10));
    EXPECT_EQ(0xFF0000u, canvas.pixel(29, 19));
    EXPECT_EQ(0xFFFFFFu, canvas.pixel(9, 10));
    EXPECT_EQ(0xFFFFFFu, canvas.pixel(30, 19));
    EXPECT_EQ(0xFFFFFFu, canvas.pixel(15, 20));
    // An area outside the clip box draws nothing anywhere.
    {
        // The canvas is 40 by 30, so nothing of this area is visible. A usable context still comes
        // back, and callers can draw into it without a special case.
        Reference<IDC> empty = createBitmapDC(target, Rect(100, 100, 120, 120));
        ASSERT_NE(nullptr, empty.get());
        empty->fillRect(Rect(0, 0, 40, 30), red);
    }
    EXPECT_EQ(0xFFFFFFu, canvas.pixel(0, 0));
}

// Paints into a window's context share one off-screen bitmap: each use must
// look like a new bitmap of its area (black, clipped to the area), and a
// paint inside a paint must not draw into the bitmap its outer paint holds.
TEST(DrawingContext, WindowBuffersLookNewEachTimeAndAreNotLentTwice)
{
    // The window has to be visible, because GetPixel on its context reads only pixels inside the
    // visible region. It is 80 by 60, the size of the largest buffer below.
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 80, 60, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, window);
    HDC screen = GetDC(window);
    Reference<IDC> target = wrapDC(nullptr, screen);
    // Not a colour GDI draws: the step draws nothing.
    const Color none(0xFF000000u);
    // The steps run in order on one window and build on each other. The third probes (35, 25),
    // outside its own area, and must still find the red that the first step left there.
    struct Step {
        Rect area;
        Color fill; // over the whole window; none draws nothing
        Point probe;
        COLORREF expected;
    } steps[] = {
        {Rect(0, 0, 40, 30), Color(255, 0, 0), Point(20, 20), RGB(255, 0, 0)},
        // The same bitmap again, smaller and elsewhere: black, not red.
        {Rect(10, 10, 30, 20), none, Point(15, 15), RGB(0, 0, 0)},
        {Rect(10, 10, 30, 20), none, Point(35, 25), RGB(255, 0, 0)},
        // Grown past the first: all of it black.
        {Rect(0, 0, 80, 60), Color(0, 0, 255), Point(70, 50), RGB(0, 0, 255)},
        {Rect(0, 0, 80, 60), none, Point(70, 50), RGB(0, 0, 0)},
    };
    for (const Step& step : steps) {
        {
            // The buffer lives only in this inner block, so that it is copied to the window before
            // the pixel is read.
            Reference<IDC> buffer = createBitmapDC(target, step.area);
            ASSERT_NE(nullptr, buffer.get());
            // The clip box is in the window's coordinates, even when the area starts at (10, 10).
            EXPECT_EQ(step.area, buffer->getClipBox()) << step.area.left << "," << step.area.right;
            if (step.fill != none) {
                Reference<IBrush> brush = createSolidBrush(step.fill);
                buffer->fillRect(Rect(0, 0, 80, 60), brush);
            }
        }
        // The mask drops the top byte. A failed GetPixel would then read as white, which is not
        // among the expected colours, so it cannot pass unnoticed.
        EXPECT_EQ(step.expected, GetPixel(screen, step.probe.x, step.probe.y) & 0xFFFFFF)
            << step.area.left << "," << step.area.top << " " << step.area.right << "," << step.area.bottom;
    }

    // A buffer inside a buffer, both onto the window: the inner one's
    // drawing reaches the window only through its own copy.
    Reference<IBrush> green = createSolidBrush(Color(0, 200, 0));
    Reference<IBrush> blue = createSolidBrush(Color(0, 0, 255));
    {
        Reference<IDC> outer = createBitmapDC(target, Rect(0, 0, 80, 60));
        outer->fillRect(Rect(0, 0, 80, 60), green);
        {
            Reference<IDC> inner = createBitmapDC(target, Rect(0, 0, 20, 20));
            inner->fillRect(Rect(0, 0, 80, 60), blue);
        }
        // The outer green is not on the window yet; what shows is the copy made when the inner
        // buffer was released.
        EXPECT_EQ(RGB(0, 0, 255), GetPixel(screen, 5, 5) & 0xFFFFFF);
    }
    // Now the outer buffer is copied over it. Had both drawn into one bitmap, the inner blue would
    // turn up here.
    EXPECT_EQ(RGB(0, 200, 0), GetPixel(screen, 5, 5) & 0xFFFFFF);
    EXPECT_EQ(RGB(0, 200, 0), GetPixel(screen, 70, 50) & 0xFFFFFF);
    // The wrapper is dropped first, while the context handle it wraps is still valid.
    target = nullptr;
    ReleaseDC(window, screen);
    DestroyWindow(window);
}

TEST(DrawingContext, BitmapsCopyAndReadBack)
{
    Canvas source(16, 16);
    Reference<IBrush> green = createSolidBrush(Color(0, 200, 0));
    // Covers pixels 4 to 7 in both directions; the rest of the canvas stays white.
    RECT r = {4, 4, 8, 8};
    FillRect(source.dc(), &r, green->getHandle());
    // Take the picture out of the canvas into a wrapped bitmap.
    HBITMAP copy = (HBITMAP)CopyImage(source.bitmap(), IMAGE_BITMAP, 0, 0, 0);
    ASSERT_NE(nullptr, copy);
    Reference<IBitmap> bitmap = createBitmap(copy);
    Canvas target(16, 16);
    Reference<IDC> dc = wrapDC(nullptr, target.dc());
    EXPECT_EQ(16, dc->getBitmapWidth(bitmap));
    ASSERT_TRUE(dc->drawBitmap(Rect(8, 8, 16, 16), bitmap));
    // Drawn at (8, 8) without scaling, the green square lands at 12 to 15, so this is source pixel
    // (4, 4). Shrunk to the 8 by 8 rectangle it would cover only 10 and 11. 0xC8 is 200.
    EXPECT_EQ(0x00C800u, target.pixel(12, 12));
    EXPECT_EQ(0xFFFFFFu, target.pixel(8, 8));
    vector<Point> points;
    points.add(Point(5, 5));
    points.add(Point(0, 0));
    vector<Color> colors;
    ASSERT_TRUE(dc->getPixels(bitmap, points, colors));
    // One colour for each point, in the order of the points.
    ASSERT_EQ(2u, colors.size());
    EXPECT_EQ(Color(0, 200, 0), colors[0]);
    EXPECT_EQ(Color(255, 255, 255), colors[1]);
}

TEST(DrawingContext, TextMeasuresAndShortens)
{
    Reference<IDC> dc = createScreenDC();
    ASSERT_NE(nullptr, dc.get());
    EXPECT_EQ(nullptr, dc->getWindow());
    dc->selectFont(getDefaultGUIFont());
    const Point one = dc->getTextSize("W");
    const Point two = dc->getTextSize("WW");
    EXPECT_GT(one.x, 0);
    EXPECT_EQ(2 * one.x, two.x);
    EXPECT_EQ(one.y, two.y);
    vector<int> extents;
    // An entry left over from before: the result must have three entries, not four, so the vector
    // is emptied first.
    extents.add(99);
    const Point size = dc->getTextExtents("WiW", extents);
    ASSERT_EQ(3u, extents.size());
    // The extents add up: each entry is the width of the text up to and including that character,
    // so the last one equals the whole width.
    EXPECT_EQ(one.x, extents[0]);
    EXPECT_LT(extents[0], extents[1]);
    EXPECT_EQ(size.x, extents[2]);
    EXPECT_EQ(one.x, dc->getCharWidth('W'));

    // Starts at a value that cannot be right, to show that a column of width 0 still writes the
    // width.
    unsigned int width = 77;
    EXPECT_EQ(0u, dc->shortenText("anything", 0, &width).length());
    EXPECT_EQ(0u, width);
    const string text("Short");
    const int textWidth = dc->getTextSize(text).x;
    string same = dc->shortenText(text, textWidth + 10, &width);
    EXPECT_TRUE(same == text);
    // For a text that fits, the width is the text's own, not that of the column.
    EXPECT_EQ((unsigned int)textWidth, width);
    const string longText("A rather long text that cannot fit into a narrow column");
    string shortened = dc->shortenText(longText, 60, &width);
    EXPECT_LT(shortened.length(), longText.length());
    EXPECT_GT(shortened.length(), 0u);
    EXPECT_EQ(std::string("..."), std::string(shortened.c_str()).substr(shortened.length() - 3));
    // The check allows one pixel more than the column of 60.
    EXPECT_LE(width, 61u);
    // Drawn with an ellipsis, the measured width stays within the column.
    EXPECT_LE(dc->drawTextEllipsis(0, 0, longText, 60, true), 61);
    // With the last argument false, the width that comes back goes beyond the column.
    EXPECT_GT(dc->drawTextEllipsis(0, 0, longText, 60, false), 60);
}

TEST(DrawingContext, WindowContextOfNoWindowIsTheScreen)
{
    Reference<IDC> dc = createWindowDC(nullptr);
    ASSERT_NE(nullptr, dc.get());
    EXPECT_NE(nullptr, dc->getHandle());
    EXPECT_EQ(nullptr, dc->getWindow());
    // Painting needs a window, so here null gives no context instead of the screen.
    EXPECT_EQ(nullptr, createPaintDC(nullptr));
}

TEST(Icons, SizesFallBackInTheirOrder)
{
    // Each row names the slots that are filled and the slot expected for each size asked. With 16
    // and 24 filled, sizes 8 to 20 get the 16, 22 and 24 get the 24, and 40 goes back to the 16,
    // although 24 is nearer. With only 20 filled, 22 and above get nothing.
    struct Case {
        const char* name;
        bool present[4]; // 16, 20, 24, 32
        int expect[7];   // the slot answered for 8, 16, 18, 20, 22, 24, 40 (-1: none)
    } cases[] = {
        {"only 16", {true, false, false, false}, {0, 0, 0, 0, 0, 0, 0}},
        {"only 32", {false, false, false, true}, {3, 3, 3, 3, 3, 3, 3}},
        {"only 20", {false, true, false, false}, {1, 1, 1, 1, -1, -1, -1}},
        {"all", {true, true, true, true}, {0, 0, 1, 1, 2, 2, 3}},
        {"16 and 24", {true, false, true, false}, {0, 0, 0, 0, 2, 2, 0}},
    };
    const int sizes[7] = {8, 16, 18, 20, 22, 24, 40};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HICON h[4];
        // All the icons are really 16 pixels wide. Only the slot counts, and the test compares
        // handles, not pictures.
        for (int i = 0; i < 4; ++i)
            h[i] = c.present[i] ? makeIcon(16, RGB(i * 60, 0, 0)) : nullptr;
        Reference<IIcon> icon = new IIcon(h[0], h[1], h[2], h[3]);
        for (int s = 0; s < 7; ++s)
            EXPECT_EQ(c.expect[s] < 0 ? nullptr : h[c.expect[s]], icon->getHandle(sizes[s])) << sizes[s];
        // Without a size the first slot is returned, even if it is empty.
        EXPECT_EQ(h[0], icon->getHandle());
        // An icon made without a disabled companion serves as its own.
        EXPECT_EQ(icon.get(), icon->getDisabled());
    }
}

TEST(Icons, DrawIconPaintsTheIconAndItsDisabledCompanion)
{
    // The companion is blue and the icon red, so the pixels tell which of the two was drawn.
    Reference<IIcon> disabled = new IIcon(makeIcon(16, RGB(0, 0, 255)), nullptr, nullptr, nullptr);
    Reference<IIcon> icon = new IIcon(makeIcon(16, RGB(255, 0, 0)), nullptr, nullptr, nullptr, disabled);
    Canvas canvas(40, 20);
    Reference<IDC> dc = wrapDC(nullptr, canvas.dc());
    ASSERT_TRUE(dc->drawIcon(0, 0, icon, 16));
    ASSERT_TRUE(dc->drawDisabledIcon(20, 0, icon, 16));
    EXPECT_EQ(0xFF0000u, canvas.pixel(8, 8));
    EXPECT_EQ(0x0000FFu, canvas.pixel(28, 8));
    // Lies in the gap between the first icon, which ends at x = 15, and the second, which starts
    // at 20.
    EXPECT_EQ(0xFFFFFFu, canvas.pixel(17, 8));
    EXPECT_FALSE(dc->drawIcon(0, 0, nullptr, 16));
}

TEST(Icons, SystemCursorIsNeverDestroyed)
{
    HCURSOR arrow = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    {
        Reference<ICursor> cursor = loadCursor((const char*)IDC_ARROW);
        ASSERT_NE(nullptr, cursor.get());
        EXPECT_EQ(arrow, (HCURSOR)cursor->getHandle());
    }
    // The wrapper is gone by now; GetIconInfo succeeds only if the shared system cursor still
    // exists.
    ICONINFO info = {};
    EXPECT_TRUE(GetIconInfo(arrow, &info));
    // GetIconInfo hands out new bitmaps that belong to the caller, so they are deleted here, not
    // the cursor.
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    LogCapture log;
    // The test program has no resources with these ids. Each loader has to return null and name
    // the id or the instance in the log.
    EXPECT_EQ(nullptr, loadCursor(GetModuleHandleA(nullptr), 4321));
    EXPECT_TRUE(log.contains("Cursor not found instance=")) << log.text();
    EXPECT_EQ(nullptr, createPatternBrush(GetModuleHandleA(nullptr), 4322));
    EXPECT_TRUE(log.contains("Bitmap not found id=4322\n")) << log.text();
    EXPECT_EQ(nullptr, loadBitmap(GetModuleHandleA(nullptr), 4323));
    EXPECT_TRUE(log.contains("Bitmap not found id=4323\n")) << log.text();
    EXPECT_EQ(nullptr, loadIcon(GetModuleHandleA(nullptr), 4321));
    EXPECT_TRUE(log.contains("Icon not found instance=")) << log.text();
    EXPECT_TRUE(log.contains(", id=4321")) << log.text();
}

// Bitmap resource bytes: header, table, bottom-up rows padded to 4 bytes.
std::vector<unsigned char> bitmapResource(int bits, int width, int height, const std::vector<RGBQUAD>& table,
                                          const std::vector<int>& indices)
{
    BITMAPINFOHEADER h = {};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = (WORD)bits;
    h.biCompression = BI_RGB;
    // States the length of the table, so it may be shorter than the 16 or 256 entries that the bit
    // count allows.
    h.biClrUsed = (DWORD)table.size();
    std::vector<unsigned char> out((unsigned char*)&h, (unsigned char*)&h + sizeof h);
    for (RGBQUAD const& q : table)
        out.insert(out.end(), (const unsigned char*)&q, (const unsigned char*)&q + 4);
    // Two pixels share a byte at 4 bits, rounded up, and the row is then padded. A width of 5
    // gives 3 bytes, padded to 4; a width of 16 gives 8, which needs no padding.
    const int rowBytes = ((bits == 8 ? width : (width + 1) / 2) + 3) & ~3;
    // A positive biHeight means the bottom row is stored first, while indices lists the picture
    // from the top.
    for (int y = height - 1; y >= 0; --y) {
        std::vector<unsigned char> row(rowBytes, 0);
        for (int x = 0; x < width; ++x) {
            int v = indices[y * width + x];
            // At 4 bits the left pixel of a pair takes the high half of the byte: indices 2 and 1
            // become 0x21.
            if (bits == 8)
                row[x] = (unsigned char)v;
            else
                row[x / 2] |= (unsigned char)(x % 2 == 0 ? v << 4 : v);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Tells whether the icon is transparent at a point. A set bit in the mask reads as white through
// the context and a clear one as black, so anything but 0 means transparent.
bool maskBit(HICON icon, int x, int y)
{
    ICONINFO info = {};
    GetIconInfo(icon, &info);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, info.hbmMask);
    COLORREF c = GetPixel(memory, x, y);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmMask);
    // An icon in black and white has no colour bitmap; its mask holds both parts.
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    return c != 0;
}

TEST(IconsFromBitmaps, TransparentIndexBecomesTheMask)
{
    // RGBQUAD starts with blue, so {192, 192, 255} is red 255, green 192, blue 192.
    const RGBQUAD white = {255, 255, 255, 0}, pink = {192, 192, 255, 0}, grey = {128, 128, 128, 0};
    // 4-bit, 16 x 16: index 2 is (255, 192, 192) and transparent; the left
    // half uses it.
    std::vector<int> indices(256);
    // i % 16 is the column: columns 0 to 7 use entry 2 of the table, the pink, and columns 8 to 15
    // entry 1, the grey.
    for (int i = 0; i < 256; ++i)
        indices[i] = (i % 16) < 8 ? 2 : 1;
    std::vector<unsigned char> withPink = bitmapResource(4, 16, 16, {white, grey, pink}, indices);
    HICON icon = iconFromBitmapBytes(withPink.data(), (uint32_t)withPink.size(), 100);
    ASSERT_NE(nullptr, icon);
    EXPECT_TRUE(maskBit(icon, 0, 0));
    EXPECT_TRUE(maskBit(icon, 7, 15));
    EXPECT_FALSE(maskBit(icon, 8, 0));
    DestroyIcon(icon);

    // Without that colour, index 0 is transparent.
    for (int i = 0; i < 256; ++i)
        indices[i] = i < 16 ? 0 : 1;
    std::vector<unsigned char> noPink = bitmapResource(8, 16, 16, {white, grey}, indices);
    icon = iconFromBitmapBytes(noPink.data(), (uint32_t)noPink.size(), 101);
    ASSERT_NE(nullptr, icon);
    // Only the top row uses index 0. If the stored rows were read upside down, the transparent row
    // would be at y = 15.
    EXPECT_TRUE(maskBit(icon, 5, 0)); // first row of the picture
    EXPECT_FALSE(maskBit(icon, 5, 1));
    DestroyIcon(icon);
}

TEST(IconsFromBitmaps, OtherFormatsAndShortResourcesAreRefused)
{
    std::vector<int> indices(16 * 16, 0);
    struct Case {
        int bits;
        const char* detail;
    } cases[] = {{1, "biPlanes=1, biBitCount=1, biCompression=0"}, {24, "biPlanes=1, biBitCount=24, biCompression=0"}};
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = bitmapResource(8, 16, 16, {{0, 0, 0, 0}}, indices);
        // Only the bit count in the header changes; the bytes behind it remain a complete 8-bit
        // picture, so the refusal comes from the format and not from the length.
        reinterpret_cast<BITMAPINFOHEADER*>(bytes.data())->biBitCount = (WORD)c.bits;
        LogCapture log;
        EXPECT_EQ(nullptr, iconFromBitmapBytes(bytes.data(), (uint32_t)bytes.size(), 7));
        EXPECT_TRUE(log.contains("ERROR: bad bmp format id=7\n")) << log.text();
        EXPECT_TRUE(log.contains(c.detail)) << log.text();
    }
    std::vector<unsigned char> whole = bitmapResource(8, 16, 16, {{0, 0, 0, 0}}, indices);
    // The whole is 40 bytes of header, 4 of table and 256 of pixels, 300 in all. The cuts give no
    // bytes, half a header, and 299, one byte short of the last row.
    for (size_t cut : {size_t(0), size_t(20), whole.size() - 1}) {
        LogCapture log;
        EXPECT_EQ(nullptr, iconFromBitmapBytes(whole.data(), (uint32_t)cut, 8)) << cut;
    }
}

TEST(Fonts, HeightsFollowTheDpi)
{
    setDPI(120, 96);
    Reference<IFont> font = createFont(11, false, false, false, DEFAULT_CHARSET);
    ASSERT_NE(nullptr, font.get());
    EXPECT_EQ(-13, fontHeight(font->getRawHandle())); // 1320 / -96, truncated
    EXPECT_EQ(120u, font->getDPI());

    setDPI(96, 96);
    Reference<IFont> at96 = createFont(11, false, false, false, DEFAULT_CHARSET);
    HFONT before = at96->getRawHandle();
    EXPECT_EQ(-11, fontHeight(before));
    // The font keeps its old size for now; it is adapted when it is next selected.
    setDPI(144, 96);
    Reference<IDC> dc = createScreenDC();
    // Starts after setDPI, so the log holds the line about the font alone.
    LogCapture log;
    ASSERT_TRUE(dc->selectFont(at96));
    EXPECT_EQ("rescale font 96 to 144\n", log.text());
    // 11 * 144 / 96 is 16.5, truncated to 16.
    EXPECT_EQ(-16, fontHeight(at96->getRawHandle()));
    // The context must hold the rescaled handle, not the one the font had before.
    EXPECT_EQ((HGDIOBJ)at96->getRawHandle(), GetCurrentObject(dc->getHandle(), OBJ_FONT));
    log.clear();
    // Already at 144, so the same handle comes back and nothing is logged.
    EXPECT_EQ(at96->getRawHandle(), rescaleFont(at96));
    EXPECT_EQ("", log.text());
    // The DPI is shared by the whole program, so it is put back for the tests that follow.
    setDPI(96, 96);
}

TEST(Fonts, SharedFontsAndPitch)
{
    // Earlier tests change the DPI, and the height of -11 below holds only at 96.
    setDPI(96, 96);
    EXPECT_EQ(getDefaultGUIFont(), getDefaultGUIFont());
    EXPECT_EQ(11u, getDefaultGUIFont()->getSize());
    EXPECT_EQ(-11, fontHeight(rescaleFont(getDefaultGUIFont())));
    LOGFONTW bold = {}, italic = {};
    GetObjectW(rescaleFont(getDefaultBoldFont()), sizeof bold, &bold);
    GetObjectW(rescaleFont(getDefaultItalicFont()), sizeof italic, &italic);
    EXPECT_EQ(700, bold.lfWeight);
    EXPECT_NE(0, italic.lfItalic);
    Reference<IFont> fixed = createFont(12, false, false, true, ANSI_CHARSET);
    EXPECT_TRUE(isFixedPitch(getAnsiFixedFont()));
    EXPECT_FALSE(isFixedPitch(getDefaultGUIFont()));
}

TEST(Dpi, ScalingZoomAndEm)
{
    LogCapture log;
    setDPI(144, 96);
    // The line appears only if the DPI was not 144 before, which is why the tests above go back to
    // 96.
    EXPECT_EQ("DPI CHANGED to 144\n", log.text());
    EXPECT_EQ(144u, getDPI());
    // 144 is two steps of 24 above 96; 72, further down, is one step below.
    EXPECT_EQ(2, getZoomSteps());
    EXPECT_EQ(15, scaleToDPI(10));
    EXPECT_EQ(-15, scaleToDPI(-10));
    // Fractions are cut off: 1 * 1.5 is 1.5 and becomes 1. On the way back 1 becomes 0 and 2
    // becomes 1, so small values do not survive a round trip.
    EXPECT_EQ(Rect(1, 3, 15, -15), scaleToDPI(Rect(1, 2, 10, -10)));
    EXPECT_EQ(10, unscaleFromDPI(15));
    EXPECT_EQ(Rect(0, 1, 10, -10), unscaleFromDPI(Rect(1, 2, 15, -15)));
    // 16384 means no limit and must survive the round trip.
    EXPECT_EQ(16384, unscaleFromDPI(scaleToDPI(16384)));
    setDPI(72, 96);
    EXPECT_EQ(-1, getZoomSteps());

    setDPI(96, 96);
    // Removes the lines about the DPI changes, so that what follows is only the measuring.
    log.clear();
    const int em96 = getEMSize(1.0f);
    EXPECT_GT(em96, 0);
    EXPECT_NE(std::string::npos, log.text().find("EMS=" + std::to_string(em96) + "\n")) << log.text();
    log.clear();
    EXPECT_EQ(em96, getEMSize(1.0f)); // measured once per DPI
    EXPECT_EQ("", log.text());
    EXPECT_EQ((int)(em96 * 2.5f + 0.5f), getEMSize(2.5f));
    // The amount is rounded first and the sign put on afterwards. With an em of 11, half is 5.5,
    // which gives 6 and then -6; adding 0.5 to -5.5 directly would give -5.
    EXPECT_EQ(-(int)(em96 * 0.5f + 0.5f), getEMSize(-0.5f));
    setDPI(192, 96);
    EXPECT_GT(getEMSize(1.0f), em96);
    setDPI(96, 96);
}

} // namespace
