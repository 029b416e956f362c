#pragma once
// The process-wide tooltip tracker, the message pump's tooltip step: when the
// mouse rests for a second over a window, the first window up its parent
// chain that offers a tooltip has it shown near the mouse; a key, a button
// press or a real mouse move takes it down.
#include <windows.h>

class IWindow;
class Tooltip;

// Sees every message before dispatch; answers true when it consumed it (a
// move onto the tooltip itself).
bool trackTooltipMessage(MSG* msg);
// Shows a tooltip under the owner's bottom-left corner.
void showTooltipBelow(IWindow* owner, Tooltip* tooltip);
// The tooltip on display, or null.
Tooltip* getShownTooltip();
