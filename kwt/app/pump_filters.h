#pragma once
// Steps of the message pump that layers above the toolkit core provide: the
// MDI workspace's keys and the tooltip relay. Each answers true when it
// consumed the message; a step set to null passes everything on. The tooltip
// step starts as the widgets' tooltip tracker.
#include <windows.h>

typedef bool (*MdiKeyFilter)(MSG* msg, bool leaveF4);
typedef bool (*TooltipRelay)(MSG* msg);

MdiKeyFilter setMdiKeyFilter(MdiKeyFilter filter);
TooltipRelay setTooltipRelay(TooltipRelay relay);

bool handleMdiKeys(MSG* msg, bool leaveF4);
bool relayTooltipMessage(MSG* msg);
