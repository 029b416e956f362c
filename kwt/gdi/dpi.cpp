/*
 * Keeps the DPI the program draws at and converts lengths between 96 DPI and that value. The DPI
 * is found on first use from the main window, or taken as 96 without one, and setDPI replaces it.
 * Zoom steps are counted from baseDpi, and emHeight caches the default font's height until setDPI
 * clears it.
 */
#include "kwt/gdi/dpi.h"

#include "foundation/hook.h"

#include <math.h>
#include <stdint.h>
#include <windows.h>

#include "foundation/stream.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"

namespace {

unsigned int currentDpi = 0;
unsigned int baseDpi = 0;
unsigned int emHeight = 0;
MainWindowSource mainWindowSource = 0;

IWindow* mainWindow() { return mainWindowSource ? mainWindowSource() : 0; }

void initialise()
{
    if (currentDpi != 0)
        return;
    IWindow* main = mainWindow();
    currentDpi = main ? (unsigned int)dpiStep((int)getWindowDPI(main)) : 96;
    logStream << "DPI=" << currentDpi << endl;
    if (baseDpi == 0)
        baseDpi = currentDpi;
}

unsigned int screenDPI()
{
    HDC screen = GetDC(0);
    if (!screen)
        return 96;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(0, screen);
    return dpi > 0 ? (unsigned int)dpi : 96;
}

// Rounds toward zero, so a round trip can lose a unit: 5 from 96 to 120 DPI is 600 / 96 = 6, and 6
// back is 576 / 120 = 4.
int scale(int x, unsigned int to, unsigned int from)
{
    // 64-bit product: the 32-bit one overflows for large lengths.
    if (from == 0)
        return x;
    return (int)((int64_t)x * (int64_t)to / (int64_t)from);
}

} // namespace

MainWindowSource setDPIMainWindowSource(MainWindowSource source) { return exchangeHook(mainWindowSource, source); }

unsigned int getWindowDPI(IWindow* window)
{
    typedef UINT(WINAPI * DpiForWindow)(HWND);
    unsigned int dpi = 0;
    HMODULE user32 = LoadLibraryExA("user32.dll", 0, 0);
    if (user32) {
        // Looked up at run time because older Windows lacks it; dpi then stays 0 and the screen's
        // value is used.
        DpiForWindow dpiForWindow = (DpiForWindow)(void*)GetProcAddress(user32, "GetDpiForWindow");
        if (dpiForWindow)
            dpi = dpiForWindow(getWindowHandle(window));
        FreeLibrary(user32);
    }
    // A window that is not realized has no DPI of its own.
    return dpi ? dpi : screenDPI();
}

unsigned int getDPI()
{
    initialise();
    return currentDpi;
}

// Unlike getDPI this does not initialise, so 0 means the DPI is not known yet.
unsigned int currentDPIValue() { return currentDpi; }

void setDPI(unsigned int current, unsigned int base)
{
    currentDpi = current;
    baseDpi = base;
    logStream << "DPI CHANGED to " << current << endl;
    emHeight = 0;
}

int getZoomSteps()
{
    initialise();
    return zoomStepsBetween(baseDpi, currentDpi);
}

int scaleToDPI(int x)
{
    initialise();
    return scale(x, currentDpi, 96);
}

Rect scaleToDPI(const Rect& r)
{
    // Edges are scaled one by one, so rectangles that touch still touch afterwards.
    return Rect(scaleToDPI(r.left), scaleToDPI(r.top), scaleToDPI(r.right), scaleToDPI(r.bottom));
}

int unscaleFromDPI(int x)
{
    initialise();
    return scale(x, 96, currentDpi);
}

Rect unscaleFromDPI(const Rect& r)
{
    return Rect(unscaleFromDPI(r.left), unscaleFromDPI(r.top), unscaleFromDPI(r.right), unscaleFromDPI(r.bottom));
}

int getEMSize(float factor)
{
    // Zero means not measured; without a DC it stays zero and the next call tries again.
    if (emHeight == 0) {
        Reference<IDC> dc = createWindowDC(mainWindow());
        if (dc) {
            dc->selectFont(getDefaultGUIFont());
            const Point size = dc->getTextSize("M");
            emHeight = size.y > 0 ? (unsigned int)size.y : 0;
        }
        logStream << "EMS=" << emHeight << endl;
    }
    return (int)lroundf((float)emHeight * factor);
}
