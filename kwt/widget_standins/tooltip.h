#pragma once
// Stand-in for the widget layer's tooltip window, until the real widget
// replaces this file: a small popup that shows the whole text.
#include "foundation/string.h"
#include "kwt/window/iwindow.h"

IWindow* createTooltip(string const& text);
