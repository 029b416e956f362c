#pragma once
// The device's tables for the map types of a generated descriptor set: each
// table at its type's path, ordered when the type is, with the policies its
// keys give (add unless not addable, remove, set, move when movable) and
// rows whose fields follow the type's slots, some disabled, the first one
// dynamic, some commented, all fixed by the table's place. The interfaces
// table holds ether1-ether8 and two vlans. A ticker advances the 64-bit
// counters of every row of a table and notifies, so rates move.
#include <stdint.h>

#include <string>
#include <vector>

#include "tests/peer/device_tables.h"
#include "tests/peer/table_spec.h"

namespace peer {

// Makes (or makes again, emptied) the table of every spec.
void makeGeneratedTables(DeviceTables& tables, const std::vector<TableSpec>& specs);

// One line per table: "PATH ordered|list ROWS".
std::vector<std::string> listGeneratedTables(DeviceTables& tables, const std::vector<TableSpec>& specs);

// Adds to every 64-bit counter of the table that spec describes (tick: the how-manieth
// tick, for rates that differ per row); the changes go to out.
void advanceCounters(DeviceTables& tables, const TableSpec& spec, uint32_t tick, std::vector<nv::message>& out);

} // namespace peer
