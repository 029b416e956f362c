#pragma once
// Golden dumps of the routing and virtual-machine plug-ins, one per service
// plus their enumerations, cut from the stand-in's dump like wavor4's.
#include <string>
#include <vector>

#include "tests/plugin_host/newer/wavor4_goldens.h"

namespace plugin_test {

inline std::string pluginGolden(const std::string& plugin, const std::string& name)
{
    std::ifstream in(std::string(ZV_TEST_DATA_DIR "/plugins/") + plugin + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The goldens in the order of the dump's blocks.
inline std::vector<std::string> pathor2GoldenNames()
{
    return {"route_filters.dump", "rip.dump",   "ospf.dump",         "bgp.dump",
            "ztq.dump",           "ripng.dump", "prefix_lists.dump", "enumerations.dump"};
}

inline std::vector<std::string> hyvoGoldenNames() { return {"hyvo.dump", "enumerations.dump"}; }

} // namespace plugin_test
