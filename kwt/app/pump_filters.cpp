#include "kwt/app/pump_filters.h"

namespace {

MdiKeyFilter mdiKeyFilter = nullptr;
TooltipRelay tooltipRelay = nullptr;

} // namespace

void setMdiKeyFilter(MdiKeyFilter filter) { mdiKeyFilter = filter; }
void setTooltipRelay(TooltipRelay relay) { tooltipRelay = relay; }

bool handleMdiKeys(MSG* msg, bool leaveF4) { return mdiKeyFilter ? mdiKeyFilter(msg, leaveF4) : false; }
bool relayTooltipMessage(MSG* msg) { return tooltipRelay ? tooltipRelay(msg) : false; }
