#pragma once
// The main window's side of the window manager over a real MDI workspace,
// counting what the manager asks of it.
#include <windows.h>

#include "kwt/mdi/mdi_pane.h"
#include "kwt/mdi/mdi_workspace.h"
#include "kwt/winmgr/workspace.h"

class FakeWorkspace : public IWorkspace {
public:
    explicit FakeWorkspace(MDIWorkspace* space) : space(space) {}
    Rect getClientAreaBounds() override { return space->getClientAreaBounds(); }
    IWindow* getClientWindow() override { return space; }
    void activate(IWindow* w) override
    {
        ++activations;
        if (IMDIPane* frame = static_cast<IMDIPane*>(w->cast(IMDIPane::TYPE_ID)))
            space->activateFrame(frame);
        else
            SetWindowPos(w->getHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    void restoreStarting() override { ++starting; }
    void restoreFinished() override { ++finished; }

    MDIWorkspace* space;
    int activations = 0, starting = 0, finished = 0;
};
