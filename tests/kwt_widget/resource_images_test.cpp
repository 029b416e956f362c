// The widgets' images come from the program's own resources: every id the
// widgets name is linked into the executable, and each draws in the colours
// the loader maps its palette to, with a transparent surround.
#include <gtest/gtest.h>
#include <windows.h>

#include "kwt/gdi/icon.h"
#include "tests/support/dib_canvas.h"

namespace {

const COLORREF backdrop = RGB(10, 200, 30);

enum Expect { TRANSPARENT_PIXEL, TEXT, SHADOW, WINDOW_FILL };

struct PixelCase {
    int id;
    int x, y;
    Expect expect;
};

// One pixel per role of each image, plus a corner that must show through.
const PixelCase cases[] = {
    {306, 0, 0, TRANSPARENT_PIXEL}, {306, 1, 2, SHADOW}, {306, 7, 8, WINDOW_FILL},
    {307, 0, 15, TRANSPARENT_PIXEL}, {307, 3, 8, TEXT},
    {308, 15, 15, TRANSPARENT_PIXEL}, {308, 13, 14, SHADOW},
    {309, 0, 0, TRANSPARENT_PIXEL}, {309, 3, 8, SHADOW},
    {310, 0, 0, TRANSPARENT_PIXEL}, {310, 1, 7, SHADOW}, {310, 6, 7, WINDOW_FILL},
    {311, 15, 0, TRANSPARENT_PIXEL}, {311, 6, 7, TEXT},
    {312, 0, 15, TRANSPARENT_PIXEL}, {312, 12, 8, SHADOW},
    {313, 0, 0, TRANSPARENT_PIXEL}, {313, 6, 7, SHADOW},
    {324, 7, 8, TRANSPARENT_PIXEL}, {324, 1, 2, SHADOW},
    {334, 0, 0, TRANSPARENT_PIXEL}, {334, 7, 6, TEXT}, {334, 7, 5, TRANSPARENT_PIXEL},
    {335, 15, 15, TRANSPARENT_PIXEL}, {335, 7, 9, TEXT}, {335, 7, 10, TRANSPARENT_PIXEL},
    {336, 0, 0, TRANSPARENT_PIXEL}, {336, 6, 7, TEXT}, {336, 5, 7, TRANSPARENT_PIXEL},
    {337, 15, 15, TRANSPARENT_PIXEL}, {337, 9, 7, TEXT}, {337, 10, 7, TRANSPARENT_PIXEL},
};

uint32_t rgbOf(COLORREF c)
{
    return ((uint32_t)GetRValue(c) << 16) | ((uint32_t)GetGValue(c) << 8) | GetBValue(c);
}

uint32_t expected(Expect e)
{
    switch (e) {
    case TRANSPARENT_PIXEL:
        return rgbOf(backdrop);
    case TEXT:
        return rgbOf(GetSysColor(COLOR_WINDOWTEXT));
    case SHADOW:
        return rgbOf(GetSysColor(COLOR_BTNSHADOW));
    case WINDOW_FILL:
        return rgbOf(GetSysColor(COLOR_WINDOW));
    }
    return 0;
}

TEST(ResourceImages, EveryWidgetImageIsLinkedAndDrawsInTheSchemeColours)
{
    for (PixelCase const& c : cases) {
        SCOPED_TRACE(testing::Message() << "image " << c.id << " at " << c.x << "," << c.y);
        Reference<IIcon> icon(loadIconFromBitmap(GetModuleHandleA(nullptr), c.id, 0));
        ASSERT_TRUE(icon);
        DibCanvas canvas(16, 16);
        HBRUSH brush = CreateSolidBrush(backdrop);
        RECT all = {0, 0, 16, 16};
        FillRect(canvas.dc(), &all, brush);
        DeleteObject(brush);
        ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, icon->getHandle(16), 16, 16, 0, nullptr, DI_NORMAL));
        EXPECT_EQ(expected(c.expect), canvas.pixel(c.x, c.y));
    }
}

} // namespace
