#pragma once
// The keys a tabbed table window keeps in its settings message: "panes",
// the settings id of each pane's own message in pane order (4 bytes each,
// little-endian), and "active", the selected tab (4 bytes). Stored values
// come from a file: one of the wrong size, or beyond the panes or tabs the
// window has now, is ignored, never used as an index.
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/vector.h"

class IMessage;

static const uint32_t NO_PANE_SETTINGS = 0xFFFFFFFFu;

// The stored ids ("panes"), or none when the value is missing or not a
// whole number of ids.
void readPaneIds(IMessage* settings, vector<uint32_t>& ids);
// The ids to save for paneCount panes: the stored ones that still have a
// pane, then NO_PANE_SETTINGS for each pane without one.
void paneIdsForSave(const vector<uint32_t>& stored, uint32_t paneCount, vector<uint32_t>& ids);
void writePaneIds(IMessage* settings, const vector<uint32_t>& ids);
// The stored tab when "active" holds 4 bytes naming one of tabCount tabs.
bool readActiveTab(IMessage* settings, uint32_t tabCount, uint32_t& tab);
void writeActiveTab(IMessage* settings, uint32_t tab);
// A pane's "sel": the 4-byte key or value it stored.
bool readSelection(IMessage* settings, uint32_t& value);
