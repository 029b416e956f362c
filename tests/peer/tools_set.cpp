/*
 * Lays a hand-written service descriptor next to the device tables that answer for it. The path
 * list pairs each Tools path with the run kind its table must take, and makeToolsTables applies
 * that list, then sets up the Lantern path separately because that table also needs its traffic
 * flag. The descriptor text writes the same paths as plain numbers, so a path changed in the code
 * must be changed in the text as well.
 */
#include "tests/peer/tools_set.h"

namespace peer {

namespace {

// Handlers far above the generated set's, so the two never share a path.
const uint32_t TOOLS_HANDLER = 900;

} // namespace

const std::vector<ToolsPath>& toolsPaths()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const std::vector<ToolsPath> paths = {
        {{TOOLS_HANDLER, 1}, RunKind::ACTION},
        {{TOOLS_HANDLER, 2}, RunKind::QUERY},
        {{TOOLS_HANDLER, 3}, RunKind::SETUP},
        {{TOOLS_HANDLER, 4}, RunKind::COMMAND},
    };
    return paths;
}

const Path& lanternPath()
{
    static const Path path = {TOOLS_HANDLER, 5};
    return path;
}

// The paths must agree with TOOLS_HANDLER and the kinds above: 'Find' names [900,2], which
// toolsPaths lists as QUERY.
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
           "]},\n"
           // Field numbers: tests/peer/lantern_flows.h.
           "{name:'Lantern', title:'Lantern', group:'Tools', prio:6, c:[\n"
           " {type:'query', title:'Lantern', path:[900,5],\n"
           "  request:[{type:'bool', name:'Src. Address ', id:'b1'}, {type:'bool', name:'Dst. Address ', id:'b2'},\n"
           "   {type:'bool', name:'Port ', id:'b3'}, {type:'bool', name:'VLAN Id ', id:'b4'},\n"
           "   {type:'network', name:'Src. Address', id:'u5', maskid:'u6'},\n"
           "   {type:'network', name:'Dst. Address', id:'u7', maskid:'u8'},\n"
           "   {type:'number', name:'Protocol', id:'u9'}, {type:'number', name:'Port', id:'u10'},\n"
           "   {type:'number', name:'VLAN Id', id:'u11'}],\n"
           "  c:[{type:'number', name:'Packets', id:'u24', width:70}, {type:'number', name:'Protocol', id:'u20', "
           "width:70}, "
           "{type:'string', name:'Src. Address', id:'s21', width:110},\n"
           "   {type:'string', name:'Dst. Address', id:'s22', width:110}, {type:'number', name:'VLAN Id', id:'u23', "
           "width:60}]}\n"
           "]}\n"
           "]\n";
}

void makeToolsTables(DeviceTables& tables)
{
    for (const ToolsPath& p : toolsPaths()) {
        // A table already at the path is kept and just has its kind overwritten.
        Table* t = tables.find(p.path);
        if (!t)
            t = &tables.make(p.path, false);
        t->run.kind = p.kind;
    }
    Table* lantern = tables.find(lanternPath());
    if (!lantern)
        lantern = &tables.make(lanternPath(), false);
    lantern->run.kind = RunKind::QUERY;
    // Set in addition to the kind, since {900, 2} is a QUERY too but does not carry traffic.
    lantern->run.traffic = true;
}

} // namespace peer
