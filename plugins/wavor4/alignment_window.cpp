// The Alignment window: the frame, never started by itself, with
// "Settings..." which opens the form of the alignment settings the device
// keeps for the whole tool (their path names no interface).
#include "plugins/wavor4/tool_window.h"
#include "plugins/wavor4/wavor4.h"

PLUGIN_BEGIN

namespace {

const unsigned int ALIGNMENT_SETTINGS[] = {88, 5, HOST_PATH_END};

class AlignmentWindow : public ToolWindow {
public:
    explicit AlignmentWindow(IObject* iface) : ToolWindow(ALIGNMENT_TOOL, iface, alignmentResultMap()) {}

protected:
    void addToolButtons(IToolbar& toolbar) override
    {
        toolbar.addSeparator(3);
        addButton(toolbar, 4, "Settings...", &AlignmentWindow::openSettings);
        toolbar.arrange(0);
    }

private:
    void openSettings(IBase*)
    {
        IObjectHolder* holder = getObjectHolder(ALIGNMENT_SETTINGS);
        if (!holder)
            return;
        holder->refresh();
        openWindow(holder->producer(), nullptr);
    }
};

} // namespace

IBase* openAlignmentWindow(IObject* iface) { return ToolWindow::openMade(new AlignmentWindow(iface), false); }

PLUGIN_END
