#pragma once
// The control lines of the device's tables. Paths are ids joined by commas
// ("40,2"); objects are "M2" messages in hexadecimal.
//   table PATH list|ordered|holder   a new empty table (or holder)
//   table PATH action|query|setup|command
//                                    a path of runs (tests/peer/device_runs.h),
//                                    set up with the tableset keys there
//   tableset PATH page N | cookie 0|1 | addfirst 0|1 | text TEXT | parent FIELD
//                                    (a holder per value of the u32 FIELD)
//   policy PATH CMD 0|1              the device's policy of a command
//   fill PATH N                      N objects {name "itemK", number K}
//   object PATH HEX                  adds an object (notified) -> "ok ID"
//   change PATH ID HEX               merges fields into an object (notified)
//   drop PATH ID                     removes an object (notified as dead)
//   storm PATH N                     one notification of N objects
//   notifyempty PATH                 a notification without STD_OBJS
//   holderset PATH HEX               the holder's fields (notified)
//   dump PATH                        "dump N", then one line per object
//   runlog PATH                      "runlog N", then the requests a run path got
// Each answers one line ("ok ...", or "error ..."), dump more.
#include <sstream>
#include <string>
#include <vector>

#include "tests/peer/device_tables.h"

namespace peer {

// Answers false when the verb is none of the table verbs. Lines to answer
// go to answer; notifications to send to the client go to out.
bool tableCommand(DeviceTables& tables, const std::string& verb, std::istringstream& in,
                  std::vector<std::string>& answer, std::vector<nv::message>& out);

} // namespace peer
