#pragma once
// The desk of the benchmarks of windows under Wine: a shown top window that
// holds an MDI workspace and is the program's main window, so that what is
// measured is made, laid out and painted as the program's windows are.
#include "kwt/mdi/mdi_workspace.h"
#include "tests/support/top_window.h"

class BenchDesk {
public:
    explicit BenchDesk(const Rect& bounds);
    // Invalidates the whole desk and paints all of it now.
    void paintNow();
    // Paints what is invalid now, as the message loop would, and nothing
    // else.
    void paintPending();
    // No longer the main window, and destroyed (before the services and
    // the looper its windows use go).
    void close();

    Reference<TopWindow> main;
    MDIWorkspace* space = nullptr;
};
