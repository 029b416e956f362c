#pragma once
// The toolkit DPI: lengths are written for 96 DPI and scaled to one DPI that
// starts at the main window's monitor and moves in zoom steps.
#include "foundation/geometry.h"
#include "kwt/gdi/dpi_step.h"

class IWindow;

unsigned int getWindowDPI(IWindow* window);
unsigned int getDPI();
void setDPI(unsigned int current, unsigned int base);
// The signed number of zoom steps from the base DPI to the current DPI.
int getZoomSteps();
int scaleToDPI(int x);
Rect scaleToDPI(const Rect& rect);
int unscaleFromDPI(int x);
Rect unscaleFromDPI(const Rect& rect);
// The height of "M" in the default GUI font times the factor, rounded.
int getEMSize(float factor);

// The current DPI as it stands, 0 before initialisation (fonts compare with
// it without initialising it).
unsigned int currentDPIValue();

// The main window the DPI starts from; the application shell installs it.
typedef IWindow* (*MainWindowSource)();
MainWindowSource setDPIMainWindowSource(MainWindowSource source);
