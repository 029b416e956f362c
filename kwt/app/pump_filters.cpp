#include "kwt/app/pump_filters.h"

#include "foundation/hook.h"
#include "kwt/widget/tooltip_tracker.h"

namespace {

MdiKeyFilter mdiKeyFilter = nullptr;
// The widgets' tracker is the tooltip step; tests may put another in its place.
TooltipRelay tooltipRelay = trackTooltipMessage;

} // namespace

MdiKeyFilter setMdiKeyFilter(MdiKeyFilter filter) { return exchangeHook(mdiKeyFilter, filter); }

TooltipRelay setTooltipRelay(TooltipRelay relay) { return exchangeHook(tooltipRelay, relay); }

bool handleMdiKeys(MSG* msg, bool leaveF4) { return mdiKeyFilter ? mdiKeyFilter(msg, leaveF4) : false; }
bool relayTooltipMessage(MSG* msg) { return tooltipRelay ? tooltipRelay(msg) : false; }
