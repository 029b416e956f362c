// The widgets' images come from the program's own resources: every id the
// widgets name is linked into the executable, and each draws in the colours
// the loader maps its palette to, with a transparent surround.
#include <gtest/gtest.h>
#include <windows.h>

#include "kwt/gdi/cursor.h"
#include "kwt/gdi/icon.h"
#include "tests/support/dib_canvas.h"

namespace {

// Whatever an image leaves transparent shows this colour. Its red and blue differ, so mixing up
// the two channels would not go unnoticed.
const COLORREF backdrop = RGB(10, 200, 30);

// The table names roles instead of colours, because the real values depend on the system's colour
// scheme and are looked up when the test runs.
enum Expect { TRANSPARENT_PIXEL, TEXT, SHADOW, WINDOW_FILL };

struct PixelCase {
    int id;
    // Both the form requested from the icon and the side of the canvas, so x and y must lie
    // between 0 and size - 1.
    int size;
    int x, y;
    Expect expect;
};

// One pixel per role of each image, plus a corner that must show through,
// at 16 pixels and in the 20- and 24-pixel forms that 120 and 144 DPI draw.
const PixelCase cases[] = {
    {306, 16, 0, 0, TRANSPARENT_PIXEL},
    {306, 16, 1, 2, SHADOW},
    {306, 16, 7, 8, WINDOW_FILL},
    {307, 16, 0, 15, TRANSPARENT_PIXEL},
    {307, 16, 3, 8, TEXT},
    {308, 16, 15, 15, TRANSPARENT_PIXEL},
    {308, 16, 13, 14, SHADOW},
    {309, 16, 0, 0, TRANSPARENT_PIXEL},
    {309, 16, 3, 8, SHADOW},
    {310, 16, 0, 0, TRANSPARENT_PIXEL},
    {310, 16, 1, 7, SHADOW},
    {310, 16, 6, 7, WINDOW_FILL},
    {311, 16, 15, 0, TRANSPARENT_PIXEL},
    {311, 16, 6, 7, TEXT},
    {312, 16, 0, 15, TRANSPARENT_PIXEL},
    {312, 16, 12, 8, SHADOW},
    {313, 16, 0, 0, TRANSPARENT_PIXEL},
    {313, 16, 6, 7, SHADOW},
    {324, 16, 7, 8, TRANSPARENT_PIXEL},
    {324, 16, 1, 2, SHADOW},
    {334, 16, 0, 0, TRANSPARENT_PIXEL},
    {334, 16, 7, 6, TEXT},
    {334, 16, 7, 5, TRANSPARENT_PIXEL},
    {335, 16, 15, 15, TRANSPARENT_PIXEL},
    {335, 16, 7, 9, TEXT},
    {335, 16, 7, 10, TRANSPARENT_PIXEL},
    {336, 16, 0, 0, TRANSPARENT_PIXEL},
    {336, 16, 6, 7, TEXT},
    {336, 16, 5, 7, TRANSPARENT_PIXEL},
    {337, 16, 15, 15, TRANSPARENT_PIXEL},
    {337, 16, 9, 7, TEXT},
    {337, 16, 10, 7, TRANSPARENT_PIXEL},
    {329, 16, 3, 3, TRANSPARENT_PIXEL},
    {329, 16, 7, 3, TEXT},
    {329, 16, 3, 7, TEXT},
    {330, 16, 7, 3, TRANSPARENT_PIXEL},
    {330, 16, 3, 7, TEXT},
    {306, 20, 0, 0, TRANSPARENT_PIXEL},
    {306, 20, 2, 9, SHADOW},
    {306, 20, 9, 9, WINDOW_FILL},
    {307, 20, 5, 10, TEXT},
    {308, 20, 17, 17, SHADOW},
    {309, 20, 5, 10, SHADOW},
    {310, 20, 2, 9, SHADOW},
    {310, 20, 10, 10, WINDOW_FILL},
    {311, 20, 10, 10, TEXT},
    {312, 20, 17, 9, SHADOW},
    {313, 20, 10, 10, SHADOW},
    {324, 20, 9, 9, TRANSPARENT_PIXEL},
    {324, 20, 2, 9, SHADOW},
    {334, 20, 9, 8, TEXT},
    {334, 20, 9, 7, TRANSPARENT_PIXEL},
    {335, 20, 9, 11, TEXT},
    {335, 20, 9, 12, TRANSPARENT_PIXEL},
    {336, 20, 8, 9, TEXT},
    {336, 20, 7, 9, TRANSPARENT_PIXEL},
    {337, 20, 11, 9, TEXT},
    {337, 20, 12, 9, TRANSPARENT_PIXEL},
    {329, 20, 4, 4, TRANSPARENT_PIXEL},
    {329, 20, 9, 4, TEXT},
    {329, 20, 4, 9, TEXT},
    {330, 20, 9, 4, TRANSPARENT_PIXEL},
    {330, 20, 4, 9, TEXT},
    {306, 24, 0, 0, TRANSPARENT_PIXEL},
    {306, 24, 2, 11, SHADOW},
    {306, 24, 11, 11, WINDOW_FILL},
    {307, 24, 10, 14, TEXT},
    {307, 24, 0, 23, TRANSPARENT_PIXEL},
    {308, 24, 21, 21, SHADOW},
    {308, 24, 23, 23, TRANSPARENT_PIXEL},
    {309, 24, 10, 14, SHADOW},
    {310, 24, 2, 11, SHADOW},
    {310, 24, 12, 12, WINDOW_FILL},
    {310, 24, 0, 0, TRANSPARENT_PIXEL},
    {311, 24, 12, 12, TEXT},
    {312, 24, 21, 11, SHADOW},
    {313, 24, 11, 11, SHADOW},
    {324, 24, 11, 11, TRANSPARENT_PIXEL},
    {324, 24, 2, 11, SHADOW},
    {334, 24, 11, 9, TEXT},
    {334, 24, 11, 8, TRANSPARENT_PIXEL},
    {335, 24, 11, 14, TEXT},
    {335, 24, 11, 15, TRANSPARENT_PIXEL},
    {336, 24, 9, 11, TEXT},
    {336, 24, 8, 11, TRANSPARENT_PIXEL},
    {337, 24, 14, 11, TEXT},
    {337, 24, 15, 11, TRANSPARENT_PIXEL},
    {329, 24, 4, 4, TRANSPARENT_PIXEL},
    {329, 24, 11, 4, TEXT},
    {329, 24, 4, 11, TEXT},
    {330, 24, 11, 4, TRANSPARENT_PIXEL},
    {330, 24, 4, 11, TEXT},
};

// A COLORREF keeps red in its lowest byte, while the canvas pixels compared here have it in the
// highest of three. The backdrop RGB(10, 200, 30) is 0x1EC80A as a COLORREF and becomes 0x0AC81E.
uint32_t rgbOf(COLORREF c) { return ((uint32_t)GetRValue(c) << 16) | ((uint32_t)GetGValue(c) << 8) | GetBValue(c); }

// Turns a role into the pixel value to compare with. A transparent pixel is expected to equal the
// backdrop, since nothing was drawn over it.
uint32_t expected(Expect e)
{
    switch (e) {
    case TRANSPARENT_PIXEL: return rgbOf(backdrop);
    case TEXT: return rgbOf(GetSysColor(COLOR_WINDOWTEXT));
    case SHADOW: return rgbOf(GetSysColor(COLOR_BTNSHADOW));
    case WINDOW_FILL: return rgbOf(GetSysColor(COLOR_WINDOW));
    }
    // Reached only by a value outside the four roles.
    return 0;
}

TEST(ResourceImages, EveryWidgetImageIsLinkedAndDrawsInTheSchemeColours)
{
    for (const PixelCase& c : cases) {
        // Names the table row in a failure message, as all rows share the same checks.
        SCOPED_TRACE(testing::Message() << "image " << c.id << " of " << c.size << " at " << c.x << "," << c.y);
        // A null name gives the module of the running executable, so the image has to be linked
        // into the test program itself.
        Reference<IIcon> icon(loadIconFromBitmap(GetModuleHandleA(nullptr), c.id, 0));
        // Ends the test when the image is missing, since the next lines call through the icon.
        ASSERT_TRUE(icon);
        // A larger form is an image of its own, not the small one stretched.
        ASSERT_TRUE(c.size == 16 || icon->getHandle(c.size) != icon->getHandle(16));
        // The canvas is exactly as large as the form drawn, so a table coordinate is a pixel of
        // the image with no scaling between.
        DibCanvas canvas(c.size, c.size);
        HBRUSH brush = CreateSolidBrush(backdrop);
        RECT all = {0, 0, c.size, c.size};
        // Filling comes before drawing: the transparent pixels are recognised by the backdrop they
        // leave untouched. The rectangle's right and bottom are exclusive, so this covers the
        // whole canvas.
        FillRect(canvas.dc(), &all, brush);
        // FillRect does not take the brush over. Without this, every row of the table would leave
        // one GDI object behind.
        DeleteObject(brush);
        // DI_NORMAL applies the mask together with the image, which is what lets the backdrop
        // through.
        ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, icon->getHandle(c.size), c.size, c.size, 0, nullptr, DI_NORMAL));
        EXPECT_EQ(expected(c.expect), canvas.pixel(c.x, c.y));
    }
}

// The move cursor (101): its hotspot at the arrow's tip, black outline,
// white inside, and a transparent surround.
TEST(ResourceImages, TheMoveCursorIsLinkedWithItsHotspotAndMasks)
{
    Reference<ICursor> cursor(loadCursor(GetModuleHandleA(nullptr), 101));
    ASSERT_TRUE(cursor);
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(cursor->getHandle(), &info));
    // False marks a cursor and not an icon. Only then does the hotspot come from the resource, as
    // an icon's is always its center.
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 0u);
    EXPECT_EQ(info.yHotspot, 0u);
    // GetIconInfo creates new bitmaps that the caller must delete. The colour one is null for a
    // black and white cursor, hence the checks.
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    DibCanvas canvas(32, 32);
    HBRUSH brush = CreateSolidBrush(backdrop);
    RECT all = {0, 0, 32, 32};
    // The backdrop is neither black nor white, so the outline, the inside and the surround can be
    // told apart.
    FillRect(canvas.dc(), &all, brush);
    DeleteObject(brush);
    ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, cursor->getHandle(), 32, 32, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.pixel(0, 0), 0u);        // the tip, black
    EXPECT_EQ(canvas.pixel(1, 5), 0xFFFFFFu); // inside the arrow, white
    // This pixel and the next are neighbours, so an image shifted by one column would fail here.
    EXPECT_EQ(canvas.pixel(11, 20), 0u);      // the moved outline's corner
    EXPECT_EQ(canvas.pixel(12, 20), 0xFFFFFFu);
    EXPECT_EQ(canvas.pixel(20, 5), rgbOf(backdrop));
    // The far corner of the 32-pixel canvas, where counting from 0 ends at 31.
    EXPECT_EQ(canvas.pixel(31, 31), rgbOf(backdrop));
}

} // namespace
