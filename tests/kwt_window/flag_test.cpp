// Letter and icon flags beside table objects.
#include <gtest/gtest.h>

#include "kwt/gdi/dc.h"
#include "kwt/gdi/icon.h"
#include "kwt/model/flag.h"
#include "tests/kwt_window/window_fixtures.h"

namespace {

// Paints into a 40 x 20 bitmap in memory, so the widths can be checked without a window.
TEST(Flags, LetterFlagTextAndPainting)
{
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(GetDC(nullptr), 40, 20);
    HGDIOBJ old = SelectObject(memory, bitmap);
    {
        // The inner scope drops the flags and the wrapped DC before the bitmap is selected out and
        // the native DC deleted.
        Reference<IDC> dc(wrapDC(nullptr, memory));
        // Letter 0 makes a flag that shows nothing: width 0 and empty text, though value and
        // colour are kept.
        Reference<IFlag> none(createFlag(0, string("none"), Color(1, 2, 3), 7));
        EXPECT_EQ(none->paint(dc, Point(0, 0)), 0);
        EXPECT_EQ(none->getText(), string());
        EXPECT_EQ(none->getValue(), 7);
        EXPECT_EQ(none->getColor(), Color(1, 2, 3));

        Reference<IFlag> x(createFlag('X', string("disabled"), Color(255, 0, 0), 1));
        EXPECT_EQ(x->getText(), string("X - disabled"));
        EXPECT_EQ(x->getLetter(), 'X');
        EXPECT_EQ(x->getName(), string("disabled"));
        EXPECT_EQ(x->paint(dc, Point(2, 2)), dc->getCharWidth('X'));
        EXPECT_GT(dc->getCharWidth('X'), 0);
        // With an empty name the " - " separator is left out as well.
        Reference<IFlag> bare(createFlag('D', string(), Color(0, 0, 0), 0));
        EXPECT_EQ(bare->getText(), string("D"));
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

TEST(Flags, IconFlagAnswersItsNameAndWidth)
{
    HICON handle = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    // LoadIconA answers a shared system icon that must not be destroyed, so the wrapper gets a
    // copy.
    Reference<IIcon> icon(new IIcon(CopyIcon(handle), nullptr, nullptr, nullptr));
    Reference<IFlag> flag(createFlag(icon, 18, string("dynamic")));
    EXPECT_EQ(icon->getReferenceCount(), 2);
    EXPECT_EQ(flag->getText(), string("dynamic"));
    EXPECT_EQ(flag->getLetter(), ' ');
    EXPECT_EQ(flag->getColor(), Color(0u));
    EXPECT_EQ(flag->getValue(), 0);
    Reference<IDC> screen(createScreenDC());
    // The painted width is the 18 passed to createFlag.
    EXPECT_EQ(flag->paint(screen, Point(0, 0)), 18);
}

} // namespace
