#pragma once
// The "Tools" service that the served set can hold beside its generated
// files: an action, a query, a three-page setup wizard and a command that
// asks first, each on a path whose table answers as that kind, so that a
// running program opens every run window against the peer. The same file
// holds the "Lantern" service of the "Tools" group: its query watches the
// peer's traffic flows (lantern_flows.h).
#include <string>
#include <vector>

#include "tests/peer/device_tables.h"

namespace peer {

static const char* const TOOLS_FILE = "tools.jg";

struct ToolsPath {
    Path path;
    RunKind::Kind kind;
};

// The file's descriptor text: one service node.
std::string toolsDescriptorText();
// The paths the "Tools" service's types address, with their kinds.
const std::vector<ToolsPath>& toolsPaths();
// The Lantern query's path.
const Path& lanternPath();
// A table of its kind for each path, the Lantern query's included (kept
// when it exists).
void makeToolsTables(DeviceTables& tables);

} // namespace peer
