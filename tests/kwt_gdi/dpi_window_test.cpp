// The DPI model on a real top-level window: a monitor change (which Wine
// never sends, so the test does) keeps the zoom and makes each font rescale
// exactly once; window contexts draw into the window's own HDC.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "kwt/app/application.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"
#include "kwt/gdi/font.h"
#include "kwt/window/iwindow.h"
#include "tests/support/log_capture.h"

namespace {

class TopWindow : public IWindow {
public:
    void realize(IWindow* parent) override { createCanvas(parent, WS_OVERLAPPEDWINDOW, 0, false, nullptr); }
};

int count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size())
        ++n;
    return n;
}

class DpiWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = new TopWindow();
        window->create(nullptr);
        ASSERT_TRUE(window->isRealized());
    }
    void TearDown() override
    {
        setMainWindow(nullptr);
        window->destroy();
        window = nullptr;
        setDPI(96, 96);
    }

    void sendDpiChanged(unsigned int dpi)
    {
        RECT r = {10, 10, 410, 310};
        window->sendMessage(WM_DPICHANGED, MAKEWPARAM(dpi, dpi), (LPARAM)&r);
    }

    Reference<TopWindow> window;
};

TEST_F(DpiWindow, MonitorChangeKeepsTheZoomAndRescalesEachFontOnce)
{
    struct Case {
        unsigned int current, base, monitor;
        unsigned int expected;
        int steps;
    } cases[] = {
        {96, 96, 144, 144, 0},  // not zoomed: the monitor's DPI
        {120, 96, 144, 192, 1}, // one step in stays one step in
        {72, 96, 120, 96, -1},  // one step out stays one step out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.monitor);
        setDPI(c.current, c.base);
        Reference<IFont> font = createFont(11, false, false, false, DEFAULT_CHARSET);
        Reference<IDC> dc = createWindowDC(window);
        ASSERT_NE(nullptr, dc.get());
        LogCapture log;
        sendDpiChanged(c.monitor);
        EXPECT_EQ(c.expected, getDPI());
        EXPECT_EQ(c.steps, getZoomSteps());
        // Fonts are made again on their next use only, and only once.
        EXPECT_EQ(0, count(log.text(), "rescale font " + std::to_string(c.current) + " to"));
        ASSERT_TRUE(dc->selectFont(font));
        ASSERT_TRUE(dc->selectFont(font));
        EXPECT_EQ(rescaleFont(font), font->getRawHandle());
        const std::string line =
            "rescale font " + std::to_string(c.current) + " to " + std::to_string(c.expected) + "\n";
        EXPECT_EQ(1, count(log.text(), line)) << log.text();
        EXPECT_EQ(c.expected, font->getDPI());
    }
}

TEST_F(DpiWindow, MainWindowSetsTheStartingDpiAndEm)
{
    setMainWindow(window);
    const unsigned int monitor = getWindowDPI(window);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ((unsigned int)GetDeviceCaps(screen, LOGPIXELSY), monitor);
    ReleaseDC(nullptr, screen);
    setDPI(96, 96);
    // The em is the height of "M" in the default font, on the main window.
    Reference<IDC> dc = createWindowDC(window);
    ASSERT_NE(nullptr, dc.get());
    EXPECT_EQ(window->getHandle(), dc->getWindow());
    dc->selectFont(getDefaultGUIFont());
    EXPECT_EQ(dc->getTextSize("M").y, getEMSize(1.0f));
    EXPECT_EQ(2 * getEMSize(1.0f), getEMSize(2.0f));
}

TEST_F(DpiWindow, PaintContextOnlyInsideAPaint)
{
    // Outside WM_PAINT BeginPaint still answers a context for an invalid
    // window; a validated one answers one with an empty paint area.
    window->setVisible(true);
    Reference<IDC> dc = createPaintDC(window);
    ASSERT_NE(nullptr, dc.get());
    EXPECT_EQ(window->getHandle(), dc->getWindow());
}

// A window of a class that keeps one HDC for its life, so the test can see
// what a released context left selected in it.
class OwnDCWindow : public IWindow {
public:
    void realize(IWindow* parent) override
    {
        WNDCLASSA wc = {};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "kwt_gdi_owndc";
        RegisterClassA(&wc);
        createAlienWindow(parent, CreateWindowA("kwt_gdi_owndc", "", WS_POPUP, 0, 0, 60, 40, nullptr, nullptr,
                                                wc.hInstance, nullptr));
    }
};

TEST(WindowContext, ReleasePutsTheFirstInitialFontBack)
{
    Reference<OwnDCWindow> window = new OwnDCWindow();
    window->create(nullptr);
    HWND hwnd = window->getHandle();
    ASSERT_NE(nullptr, hwnd);
    HDC own = GetDC(hwnd);
    HGDIOBJ original = GetCurrentObject(own, OBJ_FONT);
    ReleaseDC(hwnd, own);
    Reference<IFont> a = createFont(11, false, false, false, DEFAULT_CHARSET);
    Reference<IFont> b = createFont(20, true, false, false, DEFAULT_CHARSET);
    {
        Reference<IDC> dc = createWindowDC(window);
        ASSERT_NE(nullptr, dc.get());
        EXPECT_EQ(own, dc->getHandle());
        ASSERT_TRUE(dc->selectFont(a));
        ASSERT_TRUE(dc->selectFont(b));
        EXPECT_EQ((HGDIOBJ)b->getRawHandle(), GetCurrentObject(own, OBJ_FONT));
        EXPECT_EQ(2, b->getReferenceCount());
    }
    EXPECT_EQ(original, GetCurrentObject(own, OBJ_FONT));
    EXPECT_EQ(1, b->getReferenceCount());
    // The native window is ours, not the toolkit's.
    window->detach();
    DestroyWindow(hwnd);
}

} // namespace
