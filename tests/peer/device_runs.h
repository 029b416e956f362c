#pragma once
// The device's commands that are not tables: actions (start, poll, cancel),
// queries (start, results by run id or one-shot), setup wizards (pages sent
// with CMD_SETFORM) and one-shot commands. A path of such a kind is a table
// of DeviceTables whose kind says how it answers; each logs what it
// received, one line per request: "<command hex> id=<STD_ID or -> <fields>".
#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/message.h"

namespace peer {

// Fields of the action's status and of query results.
enum : uint32_t {
    RUN_PROGRESS = 1, // u32: the action's progress, rising per poll
    RUN_TEXT = 2,     // string: the action's text; a result's name
    RUN_NUMBER = 3,   // u32: a result's number
};

struct RunKind {
    enum Kind { TABLE, ACTION, QUERY, SETUP, COMMAND };
    Kind kind = TABLE;
    uint32_t polls = 3;   // action: polls until finished; query: polls until all results are out
    uint32_t step = 25;   // action: progress added per poll
    uint32_t results = 5; // query: results in all
    // query: results are traffic flows (lantern_flows.h), only those that
    // the run's request lets through; `results` is then not read
    bool traffic = false;
    uint32_t perPoll = 2; // query: results added per poll
    uint32_t pages = 3;   // setup: pages of the wizard
    // setup: refuse that page; command: refuse the next requests
    uint32_t refusePage = 0, refuseTimes = 0, refuseCode = 0xfe0006;
    std::string refuseText;
    uint32_t strayPage = 0; // setup: this page is answered with a page number past the pages
    std::string finishText; // setup: the text of the end
    uint32_t nextRun = 1;
    std::map<uint32_t, uint32_t> runs;        // run id -> polls (action) or results served (query)
    std::map<uint32_t, nv::message> requests; // traffic query: run id -> its start request
    std::vector<std::string> log;
};

// Answers the request for a path of a run kind; the reply starts as the
// peer's plain answer.
void answerRun(RunKind& k, uint32_t command, const nv::message& request, nv::message& reply);
// "action", "query", "setup", "command"; false for another name.
bool runKindNamed(const std::string& name, RunKind::Kind& kind);
// The keys of "tableset" for these kinds (polls, step, results, perpoll,
// pages, refuse PAGE TIMES CODE TEXT, stray PAGE, finish TEXT); false for
// another key.
bool setRunKind(RunKind& k, const std::string& key, const std::string& value);

} // namespace peer
