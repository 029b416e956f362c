#pragma once
// How the older stand-in shows a window a producer made.
#include <string>

#include "plugins/host_older/older_panes.h"

WAVOR2_BEGIN

// Shows a table window (the host keeps a reference while it shows it; the
// window shown before is closed); false for any other window.
bool showTableWindow(IBase* window);

// A row's cells as the columns give them: " | text" each, a bar as
// " [n/1000]".
std::string rowCells(IColumn* const* columns, size_t count, IObject* row);

// An event from that window (on that row; null for a button), count 0.
IEvent* createHostEvent(IBase* window, IObject* row);

// A line of the host's recording.
void recordHostLine(const std::string& line);

// The serial number of a stand-in MDI pane's window (0 for any other), and
// whether the frame still shows the pane of that number.
unsigned int paneSerial(IPaneWindow* window);
bool paneShown(unsigned int serial);

// Closes every MDI pane the host shows, as the frame does when it closes.
void closeAllPanes();

WAVOR2_END
