#pragma once
// The text of a message box: every line of the message in COLOR_BTNTEXT,
// sized to the longest line, so that a box shows its whole text.
#include "foundation/string.h"
#include "kwt/window/iwindow.h"

IWindow* createBoxText(const string& text);
