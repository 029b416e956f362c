#pragma once
// Measuring text in the default GUI font on a window's drawing context, or
// on the screen's while the window has no native window to draw into yet.
#include "foundation/geometry.h"
#include "foundation/string.h"
#include "foundation/vector.h"

class IDC;
class IWindow;

// A drawing context with the default GUI font selected; null only when the
// system gives none.
IDC* createMeasuringDC(IWindow* window);
Point measureText(IWindow* window, const string& text);
// The font's tmHeight.
int fontHeight(IWindow* window);
