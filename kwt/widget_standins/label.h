#pragma once
// Stand-in for the widget layer's label, until the real widget replaces this
// file: shows its text line by line in COLOR_BTNTEXT, bold on request.
#include "foundation/string.h"
#include "kwt/window/iwindow.h"

IWindow* createLabel(string const& text, bool bold);
