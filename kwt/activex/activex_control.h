#pragma once
// Hosting an ActiveX control in place inside a toolkit window.
#include <windows.h>
#include <unknwn.h>

class IStatusText;
class IWindow;

// Creates, activates and places the control in the host; answers the
// control's native window, with its IUnknown stored through control, or 0
// when it cannot be hosted.
HWND createActiveXControl(IWindow* host, GUID const& clsid, IUnknown** control, IStatusText* status);
