#pragma once
// A card's Scan, Alignment or Frequency Usage window: an MDI pane with the tool's
// toolbar and a table of the tool's rows (ToolRun drives the device). The
// window holds itself from its construction until its pane's window is
// destroyed; then it stops the tool, leaves the host's settings and lets
// itself go. Its layout (column widths and sort order) goes with the
// host's settings.
#include "plugins/wavor2/tool_run.h"

WAVOR2_BEGIN

// The window on the interface, started at once when `start` is set; none
// when the host makes no pane (the window is let go at once then, so that
// nothing is left holding itself). An alignment window never starts by
// itself; its "Settings..." opens the device's one alignment settings form.
IBase* createToolWindow(ToolWindowKind kind, IBase* parent, IObject* interface, bool start);

WAVOR2_END
