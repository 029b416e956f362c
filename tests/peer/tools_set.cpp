#include "tests/peer/tools_set.h"

namespace peer {

namespace {

// Handlers far above the generated set's, so the two never share a path.
const uint32_t TOOLS_HANDLER = 900;

} // namespace

const std::vector<ToolsPath>& toolsPaths()
{
    static const std::vector<ToolsPath> paths = {
        {{TOOLS_HANDLER, 1}, RunKind::ACTION},
        {{TOOLS_HANDLER, 2}, RunKind::QUERY},
        {{TOOLS_HANDLER, 3}, RunKind::SETUP},
        {{TOOLS_HANDLER, 4}, RunKind::COMMAND},
    };
    return paths;
}

std::string toolsDescriptorText()
{
    // Field numbers follow the peer's runs: 1 progress, 2 text, 3 number.
    return "[\n"
           "{name:'Tools', title:'Tools', prio:5, c:[\n"
           " {type:'action', title:'Ping', path:[900,1],\n"
           "  request:[{type:'number', name:'Count', id:'u5'}],\n"
           "  c:[{type:'number', name:'Progress', id:'u1'}, {type:'string', name:'Status', id:'s2'}]},\n"
           " {type:'query', title:'Find', path:[900,2],\n"
           "  request:[{type:'string', name:'Pattern', id:'s6'}],\n"
           "  c:[{type:'string', name:'Name', id:'s2'}, {type:'number', name:'Number', id:'u3'}]},\n"
           " {type:'setup', title:'Setup Wizard', path:[900,3],\n"
           "  c:[{type:'string', name:'Name', id:'s2'}]},\n"
           " {type:'doit', title:'Reboot', path:[900,4], cmd:16678913, confirm:'Reboot the device?'}\n"
           "]}\n"
           "]\n";
}

void makeToolsTables(DeviceTables& tables)
{
    for (const ToolsPath& p : toolsPaths()) {
        Table* t = tables.find(p.path);
        if (!t)
            t = &tables.make(p.path, false);
        t->run.kind = p.kind;
    }
}

} // namespace peer
