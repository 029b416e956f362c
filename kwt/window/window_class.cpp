#include "kwt/window/window_class.h"

#include "foundation/stream.h"
#include "kwt/app/program_instance.h"
#include "kwt/gdi/icon.h"
#include "kwt/window/iwindow.h"

namespace {

ATOM propertyAtom = 0;
DWORD propertyProcess = 0;
bool canvasRegistered = false;
bool doubleClickCanvasRegistered = false;
bool paneRegistered = false;
bool nullRegistered = false;

void takePropertyAtom()
{
    if (!propertyAtom) {
        propertyAtom = GlobalAddAtomA("halvaris_zorvel");
        propertyProcess = GetCurrentProcessId();
    }
}

} // namespace

// A system-class window may be attached before any class of ours exists, so
// the atom is also taken on first use here.
const char* windowPropertyName()
{
    takePropertyAtom();
    return propertyAtom ? MAKEINTATOM(propertyAtom) : nullptr;
}

DWORD windowPropertyProcess() { return propertyProcess; }

bool createWindowClass(const string& name, unsigned int style, HBRUSH brush, IIcon* icon, int windowExtra,
                       int classExtra)
{
    logStream << "creating Window Class " << name << endl;
    takePropertyAtom();
    // The class keeps its icon for the life of the process.
    if (icon)
        icon->addRef();
    WNDCLASSEXA wc;
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = IWindow::windowProc;
    wc.cbClsExtra = classExtra;
    wc.cbWndExtra = windowExtra;
    wc.hInstance = programInstance;
    wc.hIcon = icon ? icon->getHandle() : nullptr;
    // Given no small icon, the system makes one by reading the icon's
    // resource again, which costs milliseconds a class under the emulator;
    // the icon's own handle nearest the small size shows the same.
    wc.hIconSm = icon ? icon->getHandle(GetSystemMetrics(SM_CXSMICON)) : nullptr;
    wc.hCursor = nullptr;
    wc.hbrBackground = brush;
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = name.c_str();
    return RegisterClassExA(&wc) != 0;
}

const char* registerCanvasClass(bool doubleClicks)
{
    const char* name = doubleClicks ? "quendrix_dbl_canvas" : "quendrix_canvas";
    bool& done = doubleClicks ? doubleClickCanvasRegistered : canvasRegistered;
    if (!done)
        done = createWindowClass(string(name), CS_HREDRAW | CS_VREDRAW | (doubleClicks ? CS_DBLCLKS : 0), nullptr,
                                 nullptr, 0, 0);
    return name;
}

const char* registerPaneClass()
{
    if (!paneRegistered)
        paneRegistered = createWindowClass(string("quendrix_pane"), CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr, 0, 0);
    return "quendrix_pane";
}

const char* registerNullClass()
{
    if (!nullRegistered)
        nullRegistered = createWindowClass(string("quendrix_null"), 0, nullptr, nullptr, 0, 0);
    return "quendrix_null";
}
