#pragma once
// The device side of a wireless tool's run: the start request, its
// withdrawal and the stop command through the host's global handler, the
// result containers, and the error box. It receives the start's reply as
// the run's reply listener. The tool window adds the title (retitle).
#include "plugins/common/vector.h"
#include "plugins/host/quenlib.h"
#include "plugins/wavor4/tool_run.h"

PLUGIN_BEGIN

// What differs between the tools.
struct ToolConstants {
    const char* titlePrefix;   // "Scan <", then the interface name and ">"
    const char* errorTitle;    // the error box's title
    unsigned int path[3];      // 88 and the tool's handler, ended
    unsigned int requestField; // the u32 field that names the interface
    ToolRun::Pattern pattern;
    bool startsAtOnce; // whether its window starts the tool when it opens
};

extern const ToolConstants SCAN_TOOL;
extern const ToolConstants ALIGNMENT_TOOL;
extern const ToolConstants FREQUENCY_USAGE_TOOL;
extern const ToolConstants SNOOPER_TOOL;

class ToolDevice : public IReplyListener, public ToolRunHost {
public:
    // The containers hold the rows (the snooper's three in their order);
    // the tool takes a reference on each and on the interface.
    ToolDevice(const ToolConstants& tool, IObject* iface, const vector<IObjectMap*>& containers);
    ~ToolDevice() override;

    ToolRun& run() { return toolRun; }
    const ToolConstants& constants() const { return tool; }
    const vector<IObjectMap*>& containerList() const { return containers; }

    void onReply(const nv::message& reply, unsigned int cookie) override;

    void requestStart() override;
    void cancelStart() override;
    void sendStop() override;
    void resetRows() override;
    void startRows(unsigned int period) override;
    void stopRows() override;
    void showError(const nv::message& reply) override;

private:
    nv::message naming() const;

    const ToolConstants& tool;
    IObject* iface;
    vector<IObjectMap*> containers;
    ToolRun toolRun;
};

PLUGIN_END
