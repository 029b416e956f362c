// Icons cut from the sheets written by tests/data/png/make_png_fixtures.py:
// icon i has red = i, green = 8 x, blue = 8 y and alpha 0 on its diagonal.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <string>
#include <vector>

#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"
#include "kwt/gdi/icon_sheet.h"
#include "tests/support/dib_canvas.h"
#include "tests/support/log_capture.h"
#include "tests/support/process_folder.h"

namespace {

struct Rgba {
    int r, g, b, a;
};

// The colour image of an icon, read back as 32-bit top-down pixels.
std::vector<Rgba> iconPixels(HICON icon, int size, bool mask = false)
{
    std::vector<Rgba> out;
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info))
        return out;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = size;
    bmi.bmiHeader.biHeight = -size;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    std::vector<unsigned char> bits((size_t)size * size * 4);
    HDC screen = GetDC(nullptr);
    if (GetDIBits(screen, mask ? info.hbmMask : info.hbmColor, 0, size, bits.data(), &bmi, DIB_RGB_COLORS) == size) {
        for (size_t i = 0; i < bits.size(); i += 4)
            out.push_back({bits[i + 2], bits[i + 1], bits[i], bits[i + 3]});
    }
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    return out;
}

std::string fixture(const char* name) { return std::string(ZV_TEST_DATA_DIR) + "/png/" + name; }

// A scratch working directory holding the given sheets under the local names.
class SheetDirectory {
public:
    typedef std::vector<std::pair<const char*, const char*>> Files;

    explicit SheetDirectory(const Files& files)
    {
        GetCurrentDirectoryA(MAX_PATH, previous);
        SetCurrentDirectoryA(own.path().c_str());
        for (const auto& f : files)
            CopyFileA(fixture(f.first).c_str(), f.second, FALSE);
        releaseIconSheets();
    }
    ~SheetDirectory()
    {
        for (const char* name : {"icons16.png", "icons24.png", "icons32.png"})
            DeleteFileA(name);
        SetCurrentDirectoryA(previous);
        releaseIconSheets();
        for (string& path : iconSheetPaths)
            path = string();
    }

private:
    char previous[MAX_PATH];
    // Of this process's own: test programs share the working folder.
    ProcessFolder own{"kwt-gdi-sheets"};
};

TEST(IconSheets, IconsAreCutInRowsOfThirtyTwoFromEachSize)
{
    SheetDirectory dir(SheetDirectory::Files{
        {"sheet16.png", "icons16.png"}, {"sheet24.png", "icons24.png"}, {"sheet32.png", "icons32.png"}});
    LogCapture log;
    struct Case {
        unsigned int index;
        bool has16, has24, has32;
    } cases[] = {
        {0, true, true, true},    {31, true, true, true},    {32, true, false, false},
        {95, true, false, false}, {96, false, false, false}, {5000, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Reference<IIcon> icon = getIcon(c.index);
        ASSERT_NE(nullptr, icon.get());
        EXPECT_EQ(c.has16, icon->getHandle(16) != nullptr && icon->getHandle() != nullptr);
        IIcon* disabled = icon->getDisabled();
        EXPECT_EQ(c.has16, disabled != icon.get());
        // Slots are only filled from their own sheet.
        HICON h24 = icon->getHandle(24), h32 = icon->getHandle(32);
        EXPECT_EQ(c.has24, h24 != nullptr && h24 != icon->getHandle());
        EXPECT_EQ(c.has32, h32 != nullptr && h32 != icon->getHandle());
    }
    EXPECT_EQ("", log.text());
}

TEST(IconSheets, AnIndexGivesOneSharedIconUntilTheSheetsAreReleased)
{
    SheetDirectory dir(SheetDirectory::Files{{"sheet16.png", "icons16.png"}});
    Reference<IIcon> first = getIcon(4);
    Reference<IIcon> again = getIcon(4);
    EXPECT_EQ(first.get(), again.get());
    EXPECT_NE(first.get(), getIcon(5));
    // Beyond the sheet: still an icon, without images, and still one per index.
    Reference<IIcon> outside = getIcon(5000);
    EXPECT_EQ(nullptr, outside->getHandle());
    releaseIconSheets();
    Reference<IIcon> fresh = getIcon(4);
    EXPECT_NE(first.get(), fresh.get());
    // The released sheet's icon stays whole for whoever still holds it.
    EXPECT_NE(nullptr, first->getHandle(16));
    EXPECT_EQ(iconPixels(first->getHandle(16), 16).size(), iconPixels(fresh->getHandle(16), 16).size());
}

TEST(IconSheets, PixelsMaskAndDisabledLook)
{
    SheetDirectory dir(SheetDirectory::Files{{"sheet16.png", "icons16.png"}, {"sheet32.png", "icons32.png"}});
    for (unsigned int index : {0u, 33u, 70u}) {
        SCOPED_TRACE(index);
        Reference<IIcon> icon = getIcon(index);
        const int size = 16;
        std::vector<Rgba> colour = iconPixels(icon->getHandle(16), size);
        std::vector<Rgba> mask = iconPixels(icon->getHandle(16), size, true);
        std::vector<Rgba> grey = iconPixels(icon->getDisabled()->getHandle(16), size);
        ASSERT_EQ((size_t)size * size, colour.size());
        ASSERT_EQ(colour.size(), mask.size());
        ASSERT_EQ(colour.size(), grey.size());
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const Rgba& c = colour[y * size + x];
                const Rgba& m = mask[y * size + x];
                const Rgba& d = grey[y * size + x];
                const int r = (int)index, g = x * 8, b = y * 8;
                if (x == y) {
                    // Alpha 0: transparent in both images.
                    EXPECT_EQ(255, m.r) << x;
                } else {
                    EXPECT_EQ(0, m.r) << x << "," << y;
                    EXPECT_EQ(r, c.r);
                    EXPECT_EQ(g, c.g);
                    EXPECT_EQ(b, c.b);
                    EXPECT_EQ(255, c.a);
                    EXPECT_EQ(127, d.a);
                    const int v = (r + g + b) / 3;
                    EXPECT_EQ(v, d.r);
                    EXPECT_EQ(v, d.g);
                    EXPECT_EQ(v, d.b);
                }
            }
        }
        // The 32-pixel image comes from its own sheet, one row of icons.
        if (index < 32) {
            std::vector<Rgba> big = iconPixels(icon->getHandle(32), 32);
            ASSERT_EQ(32u * 32u, big.size());
            EXPECT_EQ((int)index, big[1].r);
            EXPECT_EQ(8, big[1].g);
        } else {
            EXPECT_EQ(icon->getHandle(16), icon->getHandle(32));
        }
    }
}

TEST(IconSheets, LocalSheetsComeFirstThenTheDownloadedOnes)
{
    // Local 16-pixel sheet; the downloaded path names the refused narrow
    // sheet, which must not be read.
    {
        SheetDirectory dir(SheetDirectory::Files{{"sheet16.png", "icons16.png"}});
        iconSheetPaths[0] = fixture("sheet16_narrow.png").c_str();
        LogCapture log;
        Reference<IIcon> icon = getIcon(3);
        EXPECT_NE(nullptr, icon->getHandle(16));
        EXPECT_EQ("", log.text());
    }
    // No local sheet: the downloaded one serves.
    {
        SheetDirectory dir(SheetDirectory::Files{});
        iconSheetPaths[1] = fixture("sheet24.png").c_str();
        LogCapture log;
        Reference<IIcon> icon = getIcon(3);
        EXPECT_EQ(nullptr, icon->getHandle());
        EXPECT_NE(nullptr, icon->getHandle(24));
        EXPECT_EQ("", log.text());
    }
    // A downloaded path that does not open is reported; nothing named at
    // all is silent.
    {
        SheetDirectory dir(SheetDirectory::Files{});
        iconSheetPaths[2] = "no-such-dir\\icons32.png";
        LogCapture log;
        Reference<IIcon> icon = getIcon(0);
        EXPECT_EQ(nullptr, icon->getHandle(32));
        EXPECT_EQ("ERROR: could not open icons file\n", log.text());
    }
}

TEST(IconSheets, BadSheetsAreRefusedAndNeverReadPast)
{
    {
        // 500 pixels wide: icons of 15 pixels.
        SheetDirectory dir(SheetDirectory::Files{{"sheet16_narrow.png", "icons16.png"}});
        LogCapture log;
        Reference<IIcon> icon = getIcon(0);
        EXPECT_EQ(nullptr, icon->getHandle());
        EXPECT_EQ("ERROR: sprite png should have 32 icons in a row\nERROR: loadPNG failed\n", log.text());
    }
    {
        // 40 pixels high: the third row is cut off and gives nothing.
        SheetDirectory dir(SheetDirectory::Files{{"sheet16_short.png", "icons16.png"}});
        LogCapture log;
        Reference<IIcon> last = getIcon(63);
        Reference<IIcon> partial = getIcon(64);
        EXPECT_NE(nullptr, last->getHandle());
        EXPECT_EQ(nullptr, partial->getHandle());
        EXPECT_EQ("", log.text());
    }
}

// A sheet is read and its header checked on load, and decoded when its
// first icon is cut: sheets of sizes never drawn cost no decode. Image data
// that fails only then leaves the sheet empty, reported once.
TEST(IconSheets, ASheetIsDecodedWhenItsFirstIconIsCut)
{
    // sheet16.png with its image data cut short, the header intact.
    const ProcessFolder scratch("kwt-gdi-broken");
    const std::string broken = scratch.at("broken16.png");
    std::vector<unsigned char> bytes;
    {
        FILE* f = fopen(fixture("sheet16.png").c_str(), "rb");
        ASSERT_NE(nullptr, f);
        int c;
        while ((c = fgetc(f)) != EOF)
            bytes.push_back((unsigned char)c);
        fclose(f);
    }
    ASSERT_GT(bytes.size(), 33u + 8u + 200u);
    ASSERT_EQ(0, memcmp(&bytes[37], "IDAT", 4));
    std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + 33);
    const unsigned char idat[] = {0, 0, 0, 200, 'I', 'D', 'A', 'T'};
    cut.insert(cut.end(), idat, idat + 8);
    cut.insert(cut.end(), bytes.begin() + 41, bytes.begin() + 41 + 200);
    const unsigned char end[] = {0, 0, 0, 0, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0, 0, 0, 0};
    cut.insert(cut.end(), end, end + sizeof end);
    {
        FILE* f = fopen(broken.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        fwrite(cut.data(), 1, cut.size(), f);
        fclose(f);
    }
    const string good = fixture("sheet16.png").c_str();
    {
        LogCapture log;
        IconSheet sheet;
        sheet.load(16, "no-such-icons16.png", good);
        EXPECT_FALSE(sheet.hasPixels());
        EXPECT_TRUE(sheet.holds(95));
        EXPECT_FALSE(sheet.holds(96));
        HICON icon = sheet.cut(40, false);
        EXPECT_NE(nullptr, icon);
        EXPECT_TRUE(sheet.hasPixels());
        std::vector<Rgba> colour = iconPixels(icon, 16);
        ASSERT_EQ(256u, colour.size());
        EXPECT_EQ(40, colour[1].r);
        DestroyIcon(icon);
        EXPECT_EQ("", log.text());
    }
    {
        LogCapture log;
        IconSheet sheet;
        sheet.load(16, "no-such-icons16.png", string(broken.c_str()));
        EXPECT_EQ("", log.text());
        EXPECT_TRUE(sheet.holds(3));
        EXPECT_EQ(nullptr, sheet.cut(3, false));
        EXPECT_EQ("ERROR: png image data incomplete\nERROR: loadPNG failed\n", log.text());
        EXPECT_FALSE(sheet.holds(3));
        EXPECT_EQ(nullptr, sheet.cut(4, true));
        EXPECT_EQ("ERROR: png image data incomplete\nERROR: loadPNG failed\n", log.text()) << "decoded once";
    }
    // Through getIcon: the broken sheet gives no 16-pixel image, the good
    // 24-pixel sheet still serves.
    {
        SheetDirectory dir(SheetDirectory::Files{});
        iconSheetPaths[0] = broken.c_str();
        iconSheetPaths[1] = fixture("sheet24.png").c_str();
        LogCapture log;
        Reference<IIcon> icon = getIcon(3);
        EXPECT_EQ("", log.text());
        EXPECT_EQ(nullptr, icon->getHandle());
        EXPECT_NE(nullptr, icon->getHandle(24));
        EXPECT_EQ("ERROR: png image data incomplete\nERROR: loadPNG failed\n", log.text());
    }
}

TEST(IconSheets, IconsOutliveTheSheets)
{
    SheetDirectory dir(SheetDirectory::Files{{"sheet16.png", "icons16.png"}});
    Reference<IIcon> icon = getIcon(40);
    releaseIconSheets();
    std::vector<Rgba> colour = iconPixels(icon->getHandle(16), 16);
    ASSERT_EQ(256u, colour.size());
    EXPECT_EQ(40, colour[1].r);
    // Loaded again on the next use.
    Reference<IIcon> again = getIcon(40);
    EXPECT_NE(nullptr, again->getHandle());
}

// Each size of an icon, and each size of its disabled look, is cut when it
// is first drawn and only then; an icon handed out before a new login keeps
// cutting from the sheets it came from.
TEST(IconSheets, EachSizeIsCutWhenFirstDrawnFromTheIconsOwnSheets)
{
    SheetDirectory dir(SheetDirectory::Files{
        {"sheet16.png", "icons16.png"}, {"sheet24.png", "icons24.png"}, {"sheet32.png", "icons32.png"}});
    typedef std::vector<IIcon::Slot> Slots;
    auto made = [](IIcon* icon) {
        Slots out;
        for (IIcon::Slot slot : {IIcon::SLOT16, IIcon::SLOT20, IIcon::SLOT24, IIcon::SLOT32})
            if (icon->madeHandle(slot))
                out.push_back(slot);
        return out;
    };
    DibCanvas canvas(64, 64);
    Reference<IDC> dc = wrapDC(nullptr, canvas.dc());

    Reference<IIcon> icon = getIcon(5);
    IIcon* disabled = icon->getDisabled();
    ASSERT_NE(icon.get(), disabled);
    EXPECT_EQ(Slots(), made(icon));
    EXPECT_EQ(Slots(), made(disabled));
    // Drawn at one size, drawn disabled at another, then the first again.
    const struct {
        int size;
        bool disabled;
        Slots icon, companion;
    } steps[] = {
        {24, false, {IIcon::SLOT24}, {}},
        {16, true, {IIcon::SLOT24}, {IIcon::SLOT16}},
        {24, false, {IIcon::SLOT24}, {IIcon::SLOT16}},
        // 20 pixels falls back to the 16-pixel image and cuts nothing else.
        {20, false, {IIcon::SLOT16, IIcon::SLOT24}, {IIcon::SLOT16}},
    };
    HICON first24 = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.size);
        EXPECT_TRUE(step.disabled ? dc->drawDisabledIcon(0, 0, icon, step.size) : dc->drawIcon(0, 0, icon, step.size));
        EXPECT_EQ(step.icon, made(icon));
        EXPECT_EQ(step.companion, made(disabled));
        if (!first24)
            first24 = icon->madeHandle(IIcon::SLOT24);
        EXPECT_EQ(first24, icon->madeHandle(IIcon::SLOT24)) << "cut once";
    }
    // An icon of the 16-pixel sheet only: asking for 32 pixels tries the
    // 32-pixel sheet, finds nothing there and answers the 16-pixel image.
    Reference<IIcon> second = getIcon(40);
    const HICON asked32 = second->getHandle(32);
    EXPECT_NE(nullptr, asked32);
    EXPECT_EQ(asked32, second->madeHandle(IIcon::SLOT16));
    EXPECT_EQ(Slots{IIcon::SLOT16}, made(second));

    // A second login finds other sheets: a 16-pixel sheet of two and a half
    // rows, no 24- or 32-pixel sheet. Icons already handed out, drawn or not,
    // keep the pixels of their own load.
    Reference<IIcon> undrawn = getIcon(70);
    releaseIconSheets();
    DeleteFileA("icons24.png");
    DeleteFileA("icons32.png");
    ASSERT_TRUE(CopyFileA(fixture("sheet16_short.png").c_str(), "icons16.png", FALSE));
    Reference<IIcon> fresh70 = getIcon(70);
    Reference<IIcon> fresh5 = getIcon(5);
    EXPECT_NE(undrawn.get(), fresh70.get());
    EXPECT_EQ(nullptr, fresh70->getHandle(16));
    EXPECT_EQ(fresh5->getHandle(16), fresh5->getHandle(32));
    EXPECT_EQ(nullptr, fresh5->madeHandle(IIcon::SLOT32));
    std::vector<Rgba> old70 = iconPixels(undrawn->getHandle(16), 16);
    ASSERT_EQ(256u, old70.size());
    EXPECT_EQ(70, old70[1].r);
    std::vector<Rgba> old5 = iconPixels(icon->getHandle(32), 32);
    ASSERT_EQ(32u * 32u, old5.size());
    EXPECT_EQ(5, old5[1].r);
    EXPECT_EQ(8, old5[1].g);
    std::vector<Rgba> grey = iconPixels(undrawn->getDisabled()->getHandle(16), 16);
    ASSERT_EQ(256u, grey.size());
    EXPECT_EQ((70 + 8 + 0) / 3, grey[1].r);
}

} // namespace

namespace {

// Writes the DIB's pixels as a BMP file for people to look at.
void saveBitmap(const char* name, HBITMAP bitmap, int width, int height)
{
    const char* dir = getenv("ZV_ARTIFACTS");
    if (!dir || !*dir)
        return;
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = -height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    std::vector<unsigned char> bits((size_t)width * height * 4);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, height, bits.data(), (BITMAPINFO*)&info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // GDI leaves alpha 0 behind; viewers would take it as transparent.
    for (size_t i = 3; i < bits.size(); i += 4)
        bits[i] = 255;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + (DWORD)bits.size();
    std::string path = std::string(dir) + "/" + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return;
    fwrite(&file, sizeof file, 1, f);
    fwrite(&info, sizeof info, 1, f);
    fwrite(bits.data(), 1, bits.size(), f);
    fclose(f);
}

TEST(IconSheets, DrawnIconsBlendOverTheBackground)
{
    SheetDirectory dir(SheetDirectory::Files{{"sheet16.png", "icons16.png"}});
    const int width = 32 * 20, height = 60;
    DibCanvas canvas(width, height);
    {
        Reference<IDC> dc = wrapDC(nullptr, canvas.dc());
        Reference<IBrush> white = createSolidBrush(Color(255, 255, 255));
        dc->fillRect(Rect(0, 0, width, height), white);
        for (unsigned int i = 0; i < 32; ++i) {
            Reference<IIcon> icon = getIcon(i);
            ASSERT_TRUE(dc->drawIcon(i * 20, 2, icon, 16));
            ASSERT_TRUE(dc->drawDisabledIcon(i * 20, 22, icon, 16));
        }
        dc->setBkMode(TRANSPARENT);
        dc->selectFont(getDefaultGUIFont());
        EXPECT_TRUE(dc->textOut(2, 42, "Icons 0-31, enabled and disabled"));
        dc->saveDC();
    }
    auto at = [&](int x, int y) { return canvas.pixel(x, y); };
    // Icon 5, pixel (3, 4): opaque, exactly its colour; the diagonal shows
    // the white background.
    EXPECT_EQ((5u << 16) | (24u << 8) | 32u, at(5 * 20 + 3, 2 + 4));
    EXPECT_EQ(0xFFFFFFu, at(5 * 20 + 6, 2 + 6));
    // Its disabled look is grey, half transparent over white: lighter than
    // the grey itself, and the same in all three channels.
    const uint32_t d = at(5 * 20 + 3, 22 + 4);
    const uint32_t grey = (5 + 24 + 32) / 3;
    EXPECT_EQ(d & 0xFF, (d >> 8) & 0xFF);
    EXPECT_EQ(d & 0xFF, (d >> 16) & 0xFF);
    EXPECT_GT(d & 0xFF, grey);
    EXPECT_LT(d & 0xFF, 255u);
    int inked = 0;
    for (int y = 42; y < height; ++y)
        for (int x = 0; x < 200; ++x)
            inked += at(x, y) != 0xFFFFFFu;
    EXPECT_GT(inked, 20); // the caption was drawn
    saveBitmap("kwt_gdi_icons.bmp", canvas.bitmap(), width, height);
}

} // namespace
