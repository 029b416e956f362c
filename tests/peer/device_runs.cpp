/*
 * Answers requests to a scripted run object and keeps a log of them. answerRun() logs the request,
 * then hands it to the handler for the object's kind: actions are started and polled, queries hand
 * out results in growing portions, setups walk through pages, and commands simply succeed or are
 * refused. All state sits in the RunKind passed in, where runs maps a run number to its progress.
 * Handlers only add fields to the reply, so a success keeps the status the caller put there.
 */
#include "tests/peer/device_runs.h"

#include <stdlib.h>

#include <sstream>

#include "tests/peer/lantern_flows.h"

namespace peer {

namespace {

uint32_t u32(uint32_t id) { return nv::FIELD_U32 | id; }
const uint32_t ID = nv::FIELD_U32 | STD_ID;
const uint32_t FINISHED = nv::FIELD_BOOL | STD_FINISHED;
const uint32_t PAGE = nv::FIELD_MESSAGE | STD_PAGE;
const uint32_t PAGENO = nv::FIELD_U32 | STD_PAGENO;
const uint32_t DESCR = nv::FIELD_STRING | STD_DESCR;
const uint32_t OBJS = nv::FIELD_MESSAGE_ARRAY | STD_OBJS;

// Overwrites the status and adds the code; fields already in the reply stay.
void setError(nv::message& reply, uint32_t code, const std::string& text = std::string())
{
    reply.setU32(u32(SYS_STATUS), 2);
    reply.setU32(u32(SYS_ERRNO), code);
    if (!text.empty())
        reply.setString(nv::FIELD_STRING | SYS_ERRSTR, string(text.c_str()));
}

// The request's own fields as "key=value", routing fields left out.
std::string fieldsOf(const nv::message& m)
{
    std::ostringstream s;
    vector<uint32_t> keys = m.keys();
    for (uint32_t k : keys) {
        // Ids from 0xFF0000 up are routing fields; 0xFE001C, say, is kept. The id is skipped
        // because logRequest() prints it in front.
        if ((k & 0x00FF0000u) == 0x00FF0000u || k == ID)
            continue;
        // std::hex sticks to the stream, so it is switched back before the value is written.
        s << " " << std::hex << k << std::dec << "=";
        uint32_t type = k & nv::FIELD_TYPE_MASK;
        if (type == nv::FIELD_U32)
            s << m.getU32(k, 0);
        else if (type == nv::FIELD_STRING)
            s << m.getString(k, string()).c_str();
        else if (type == nv::FIELD_BOOL)
            s << (m.getBool(k, false) ? 1 : 0);
        else if (type == nv::FIELD_MESSAGE)
            s << "{" << fieldsOf(m.getMessage(k, nv::message())) << " }";
        else
            s << "?";
    }
    return s.str();
}

// A line reads like "fe0006 id=3 8000001=5": command and keys in hexadecimal without leading
// zeros, values in decimal. A missing id shows as "-", which sets it apart from id 0.
void logRequest(RunKind& k, uint32_t command, const nv::message& request)
{
    std::ostringstream s;
    s << std::hex << command << std::dec << " id=";
    if (request.hasU32(ID))
        s << request.getU32(ID, 0);
    else
        s << "-";
    s << fieldsOf(request);
    k.log.push_back(s.str());
}

nv::message result(uint32_t n)
{
    nv::message r;
    r.setU32(ID, n);
    r.setU32(u32(RUN_NUMBER), n);
    r.setString(nv::FIELD_STRING | RUN_TEXT, string(("result" + std::to_string(n)).c_str()));
    return r;
}

void answerAction(RunKind& k, uint32_t command, const nv::message& request, nv::message& reply)
{
    uint32_t id = request.getU32(ID, 0xFFFFFFFFu);
    if (command == CMD_START) {
        uint32_t run = k.nextRun++;
        k.runs[run] = 0;
        reply.setU32(ID, run);
        return;
    }
    auto at = k.runs.find(id);
    // An unknown run is reported only for poll and cancel. Any other command is not implemented,
    // even when its id names a live run.
    if ((command != CMD_POLL && command != CMD_CANCEL) || at == k.runs.end()) {
        setError(reply, command == CMD_POLL || command == CMD_CANCEL ? ERROR_UNKNOWNID : ERROR_NOTIMP);
        return;
    }
    if (command == CMD_CANCEL) {
        k.runs.erase(at);
        return;
    }
    // The count goes up before it is used, so with polls 4 and step 25 the replies show 25, 50, 75
    // and 100, and the fourth is finished. A fifth poll would show 125.
    uint32_t polls = ++at->second;
    reply.setU32(u32(RUN_PROGRESS), polls * k.step);
    reply.setString(nv::FIELD_STRING | RUN_TEXT, string(("poll " + std::to_string(polls)).c_str()));
    // A finished run is kept until it is cancelled, as a device keeps its
    // last status.
    if (polls >= k.polls)
        reply.setBool(FINISHED, true);
}

// Here the number kept for a run is how many results it has served so far, not how often it was
// polled.
void answerQuery(RunKind& k, uint32_t command, const nv::message& request, nv::message& reply)
{
    if (command == CMD_START) {
        uint32_t run = k.nextRun++;
        k.runs[run] = 0;
        // The starting request is kept because lanternResults() works out the flows from it again
        // at each poll.
        if (k.traffic)
            k.requests[run] = request;
        reply.setU32(ID, run);
        return;
    }
    if (command == CMD_CANCEL) {
        const uint32_t run = request.getU32(ID, 0xFFFFFFFFu);
        k.requests.erase(run);
        if (k.runs.erase(run) == 0)
            setError(reply, ERROR_UNKNOWNID);
        return;
    }
    if (command != CMD_GETALL) {
        setError(reply, ERROR_NOTIMP);
        return;
    }
    // Without a run: every result, as often as asked (a polled list ends
    // only when the client stops it).
    bool run = request.hasU32(ID);
    const uint32_t id = request.getU32(ID, 0);
    std::vector<nv::message> flows;
    // The count test keeps operator[] from adding an empty entry for a run that is not known.
    if (k.traffic)
        flows = lanternResults(run && k.requests.count(id) ? k.requests[id] : nv::message());
    const uint32_t all = k.traffic ? static_cast<uint32_t>(flows.size()) : k.results;
    uint32_t served = all;
    if (run) {
        auto at = k.runs.find(id);
        if (at == k.runs.end()) {
            setError(reply, ERROR_UNKNOWNID);
            return;
        }
        // With 5 results and 2 per poll the replies hold 2, 4 and then 5, each list starting again
        // from the first result. The limit also keeps the index into flows within its size.
        at->second = std::min(all, at->second + k.perPoll);
        served = at->second;
    }
    vector<nv::byte_vector>& objs = reply.mutableMessageArray(OBJS);
    for (uint32_t i = 1; i <= served; ++i)
        objs.add(k.traffic ? flows[i - 1].flatten() : result(i).flatten());
    // Traffic is watched until the client stops: such a run never finishes.
    if (run && served >= all && !k.traffic)
        reply.setBool(FINISHED, true);
}

void answerSetup(RunKind& k, uint32_t command, const nv::message& request, nv::message& reply)
{
    if (command != CMD_SETFORM) {
        setError(reply, ERROR_NOTIMP);
        return;
    }
    // Pages count from 1, so a missing page number reads as 0 and is refused like one past the
    // end.
    uint32_t page = request.getU32(PAGENO, 0);
    if (page == 0 || page > k.pages) {
        setError(reply, ERROR_UNKNOWNID);
        return;
    }
    // This comes before the last page check, so the last page can be refused too. Each refusal
    // uses up one, after which the same page is accepted.
    if (page == k.refusePage && k.refuseTimes > 0) {
        --k.refuseTimes;
        setError(reply, k.refuseCode, k.refuseText);
        return;
    }
    if (page == k.pages) {
        reply.setBool(FINISHED, true);
        if (!k.finishText.empty())
            reply.setString(DESCR, string(k.finishText.c_str()));
        return;
    }
    // A stray page sends the client outside the range: with 3 pages and stray 2, page 2 leads to
    // 8, and submitting 8 gives an unknown id error.
    uint32_t next = page == k.strayPage ? k.pages + 5 : page + 1;
    // The client's own page goes back with only the number changed, so what it filled in carries
    // over to the next page.
    nv::message state = request.getMessage(PAGE, nv::message());
    state.setU32(u32(RUN_NUMBER), next);
    reply.setMessage(PAGE, state);
    reply.setU32(PAGENO, next);
    reply.setString(DESCR, string(("Page " + std::to_string(next)).c_str()));
}

// Unlike a checked parse, text that is no number gives 0.
uint32_t number(const std::string& text) { return static_cast<uint32_t>(strtoul(text.c_str(), nullptr, 0)); }

} // namespace

// Logging comes first, so refused requests are in the log as well.
void answerRun(RunKind& k, uint32_t command, const nv::message& request, nv::message& reply)
{
    logRequest(k, command, request);
    switch (k.kind) {
    case RunKind::ACTION: answerAction(k, command, request, reply); break;
    case RunKind::QUERY: answerQuery(k, command, request, reply); break;
    case RunKind::SETUP: answerSetup(k, command, request, reply); break;
    default:
        // A command: answered ok, or refused while refusals are left.
        if (k.refuseTimes > 0) {
            --k.refuseTimes;
            setError(reply, k.refuseCode, k.refuseText);
        }
        break;
    }
}

// An unknown name leaves kind untouched.
bool runKindNamed(const std::string& name, RunKind::Kind& kind)
{
    static const struct {
        const char* name;
        RunKind::Kind kind;
    } KINDS[] = {
        {"action", RunKind::ACTION},
        {"query", RunKind::QUERY},
        {"setup", RunKind::SETUP},
        {"command", RunKind::COMMAND},
    };
    for (const auto& k : KINDS)
        if (name == k.name) {
            kind = k.kind;
            return true;
        }
    return false;
}

// False means an unknown key only; a bad number is taken as 0.
bool setRunKind(RunKind& k, const std::string& key, const std::string& value)
{
    std::istringstream in(value);
    if (key == "polls")
        k.polls = number(value);
    else if (key == "step")
        k.step = number(value);
    else if (key == "results")
        k.results = number(value);
    else if (key == "perpoll")
        k.perPoll = number(value);
    else if (key == "pages")
        k.pages = number(value);
    else if (key == "stray")
        k.strayPage = number(value);
    else if (key == "finish")
        k.finishText = value;
    else if (key == "refuse") {
        // "2 3 7 busy now" refuses page 2 three times with code 7 and the text "busy now".
        // Commands ignore the page, but it must still be given to keep the order.
        std::string page, times, code;
        in >> page >> times >> code;
        std::getline(in >> std::ws, k.refuseText);
        k.refusePage = number(page);
        k.refuseTimes = number(times);
        k.refuseCode = number(code);
    } else
        return false;
    return true;
}

} // namespace peer
