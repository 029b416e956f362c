#include "kwt/app/pump_filters.h"

#include "kwt/widget/tooltip_tracker.h"

namespace {

MdiKeyFilter mdiKeyFilter = nullptr;
// The widgets' tracker is the tooltip step; tests may put another in its place.
TooltipRelay tooltipRelay = trackTooltipMessage;

} // namespace

void setMdiKeyFilter(MdiKeyFilter filter) { mdiKeyFilter = filter; }
void setTooltipRelay(TooltipRelay relay) { tooltipRelay = relay; }

bool handleMdiKeys(MSG* msg, bool leaveF4) { return mdiKeyFilter ? mdiKeyFilter(msg, leaveF4) : false; }
bool relayTooltipMessage(MSG* msg) { return tooltipRelay ? tooltipRelay(msg) : false; }
