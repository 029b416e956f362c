// The Frequency Usage window: the frame with its three buttons only.
#include "plugins/wavor4/tool_window.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

namespace {

class FrequencyUsageWindow : public ToolWindow {
public:
    explicit FrequencyUsageWindow(IObject* iface) : ToolWindow(FREQUENCY_USAGE_TOOL, iface, frequencyUsageMap()) {}
};

} // namespace

IBase* openFrequencyUsageWindow(IObject* iface, bool start)
{
    return ToolWindow::openMade(new FrequencyUsageWindow(iface), start);
}

PLUGIN_END
