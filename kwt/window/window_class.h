#pragma once
// Window classes: the toolkit's own, registered on first use, and the
// application's, all served by IWindow::windowProc.
#include <windows.h>

#include "foundation/string.h"

class IIcon;

bool createWindowClass(const string& name, unsigned int style, HBRUSH brush, IIcon* icon, int windowExtra,
                       int classExtra);

// The name of the window property that links a native window to its IWindow
// (the global atom as an integer resource, null only when no atom could be
// had), and the process that took it.
const char* windowPropertyName();
DWORD windowPropertyProcess();

// The toolkit classes; each answers the class name.
const char* registerCanvasClass(bool doubleClicks);
const char* registerPaneClass();
const char* registerNullClass();
