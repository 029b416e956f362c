/*
 * Turns one control line into a change to the device's tables or a report on them. The entry point
 * looks up the verb, reads the path, and either makes a table or finds the existing one, then
 * passes the handler a bundle of references. Handlers take their own arguments from the rest of
 * the stream, so the order of extraction is the order on the line. Answers and client
 * notifications collect in two separate lists that the caller owns.
 */
#include "tests/peer/table_control.h"

#include <stdlib.h>

#include "tests/peer/hex.h"

namespace peer {

namespace {

bool readPath(std::istringstream& in, Path& path)
{
    std::string text;
    in >> text;
    path.clear();
    std::stringstream parts(text);
    std::string part;
    // Base 0 takes decimal and 0x parts alike: "40,0x2" gives {40, 2}. A part without a number
    // reads as 0; a path with no parts is refused.
    while (std::getline(parts, part, ','))
        path.push_back(static_cast<uint32_t>(strtoul(part.c_str(), nullptr, 0)));
    return !path.empty();
}

bool readMessage(std::istringstream& in, nv::message& m)
{
    std::string hex;
    in >> hex;
    std::vector<uint8_t> bytes;
    return peerParseHex(hex, bytes) && m.unflatten(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// One table control line after its path: the tables, the table the path
// names, the rest of the line, the lines to answer and the notifications.
struct TableLine {
    DeviceTables& tables;
    const Path& path;
    Table& table;
    std::istringstream& in;
    std::vector<std::string>& answer;
    std::vector<nv::message>& out;
};

void onTableSet(TableLine& l)
{
    std::string key, value;
    l.in >> key;
    // The value is the rest of the line after leading blanks, so a text may contain spaces.
    std::getline(l.in >> std::ws, value);
    Table* t = &l.table;
    if (key == "page")
        t->pageSize = static_cast<uint32_t>(strtoul(value.c_str(), nullptr, 10));
    else if (key == "cookie")
        t->cookiePaging = value == "1";
    else if (key == "addfirst")
        t->notifyAddFirst = value == "1";
    else if (key == "text")
        t->replyText = value;
    else if (key == "parent")
        t->parentField = static_cast<uint32_t>(strtoul(value.c_str(), nullptr, 0));
    else if (!setRunKind(t->run, key, value)) {
        l.answer.push_back("error tableset " + key);
        return;
    }
    // A page size of 0 is answered as an error and then replaced by 1, so that no zero is left in
    // the table.
    l.answer.push_back(t->pageSize ? "ok" : "error page");
    if (!t->pageSize)
        t->pageSize = 1;
}

void onPolicy(TableLine& l)
{
    std::string command, allowed;
    l.in >> command >> allowed;
    l.table.policies[static_cast<uint32_t>(strtoul(command.c_str(), nullptr, 0))] = allowed == "1";
    l.answer.push_back("ok");
}

void onFill(TableLine& l)
{
    uint32_t n = 0;
    l.in >> n;
    for (uint32_t i = 0; i < n; ++i) {
        nv::message m;
        // Ids come from the table's running counter, so a second fill goes on after the first:
        // with the counter at 1, "fill 2" makes item1 and item2, and the next fill starts at
        // item3.
        uint32_t id = l.table.nextId++;
        m.setU32(nv::FIELD_U32 | STD_ID, id);
        m.setString(nv::FIELD_STRING | 0x10, string(("item" + std::to_string(id)).c_str()));
        m.setU32(nv::FIELD_U32 | 0x11, id);
        // The rows go straight into the list and add nothing to the notifications, unlike those of
        // the object verb.
        l.table.objects.push_back(m);
    }
    l.answer.push_back("ok " + std::to_string(l.table.objects.size()));
}

void onObject(TableLine& l)
{
    nv::message m;
    if (!readMessage(l.in, m))
        l.answer.push_back("error object");
    else
        l.answer.push_back("ok " + std::to_string(l.tables.add(l.path, m, l.out)));
}

void onChange(TableLine& l)
{
    uint32_t id = 0;
    nv::message m;
    l.in >> id;
    // The short circuit keeps an unreadable message from reaching the tables; both failures give
    // the same answer.
    l.answer.push_back(readMessage(l.in, m) && l.tables.change(l.path, id, m, l.out) ? "ok" : "error change");
}

void onDrop(TableLine& l)
{
    uint32_t id = 0;
    l.in >> id;
    l.answer.push_back(l.tables.remove(l.path, id, l.out) ? "ok" : "error drop");
}

void onStorm(TableLine& l)
{
    uint32_t n = 0;
    l.in >> n;
    l.tables.storm(l.path, n, l.out);
    l.answer.push_back("ok");
}

void onNotifyEmpty(TableLine& l)
{
    l.tables.notifyEmpty(l.path, l.out);
    l.answer.push_back("ok");
}

void onHolderSet(TableLine& l)
{
    nv::message m;
    if (!readMessage(l.in, m)) {
        l.answer.push_back("error holderset");
        return;
    }
    // The merge comes before the notification, so the holder already has its new fields when that
    // is made.
    l.table.object.merge(m);
    l.tables.notifyHolder(l.path, l.out);
    l.answer.push_back("ok");
}

// "tick PATH u32|u64 FIELDHEX STEP [WRAP]": the holder's field advances by
// the step before each get or poll, so each poll brings a new value; with
// WRAP it starts again below it.
void onTick(TableLine& l)
{
    std::string kind, field;
    uint64_t step = 0;
    uint64_t wrap = 0;
    l.in >> kind >> field >> step;
    if (!(l.in >> wrap))
        wrap = 0;
    // The mask keeps the low 27 bits, dropping type bits given with the field; the kind word
    // chooses the type put back.
    uint32_t id = static_cast<uint32_t>(strtoul(field.c_str(), nullptr, 16)) & 0x07FFFFFFu;
    if ((kind != "u32" && kind != "u64") || field.empty() || step == 0) {
        l.answer.push_back("error tick");
        return;
    }
    l.table.ticks.push_back(Tick{(kind == "u64" ? nv::FIELD_U64 : nv::FIELD_U32) | id, step, wrap});
    l.answer.push_back("ok");
}

// "notices PATH [TEXT|TEXT...]": the holder's notice list (the standard
// range's string array 0x1C), empty texts kept as the device sends them;
// without texts the list is empty.
void onNotices(TableLine& l)
{
    std::string rest;
    std::getline(l.in >> std::ws, rest);
    vector<string> texts;
    size_t from = 0;
    // The bound is inclusive so that a trailing bar yields a last empty text: for "a|" the size is
    // 2, from reaches 2 and adds an empty text, then 3 ends the loop.
    while (!rest.empty() && from <= rest.size()) {
        size_t bar = rest.find('|', from);
        if (bar == std::string::npos)
            bar = rest.size();
        texts.add(string(rest.substr(from, bar - from).c_str()));
        from = bar + 1;
    }
    l.table.object.setStringArray(nv::FIELD_STRING_ARRAY | 0x00FE001Cu, texts);
    l.tables.notifyHolder(l.path, l.out);
    l.answer.push_back("notices " + std::to_string(texts.size()));
}

void onRunLog(TableLine& l)
{
    l.answer.push_back("runlog " + std::to_string(l.table.run.log.size()));
    l.answer.insert(l.answer.end(), l.table.run.log.begin(), l.table.run.log.end());
}

void onDump(TableLine& l)
{
    std::string text = l.tables.dump(l.path);
    std::vector<std::string> lines;
    std::stringstream s(text);
    std::string line;
    while (std::getline(s, line))
        lines.push_back(line);
    // The lines are gathered first because their count is answered ahead of them.
    l.answer.push_back("dump " + std::to_string(lines.size()));
    l.answer.insert(l.answer.end(), lines.begin(), lines.end());
}

// The verbs on a table that exists ("table" makes one); their lines are in
// table_control.h.
const struct {
    const char* verb;
    void (*handler)(TableLine& line);
} TABLE_VERBS[] = {
    {"tableset", onTableSet},   {"policy", onPolicy}, {"fill", onFill},     {"object", onObject},
    {"change", onChange},       {"drop", onDrop},     {"storm", onStorm},   {"notifyempty", onNotifyEmpty},
    {"holderset", onHolderSet}, {"dump", onDump},     {"runlog", onRunLog}, {"tick", onTick},
    {"notices", onNotices},
};

} // namespace

bool tableCommand(DeviceTables& tables, const std::string& verb, std::istringstream& in,
                  std::vector<std::string>& answer, std::vector<nv::message>& out)
{
    void (*handler)(TableLine&) = nullptr;
    for (const auto& v : TABLE_VERBS)
        if (verb == v.verb)
            handler = v.handler;
    // An unknown verb returns before anything is read, so the stream is left as it was for the
    // caller.
    if (!handler && verb != "table")
        return false;
    Path path;
    if (!readPath(in, path)) {
        answer.push_back("error path");
        return true;
    }
    if (!handler) {
        // Only "table" gets here: it has no entry in the verb list because its path need not exist
        // yet.
        std::string kind;
        in >> kind;
        Table& t = tables.make(path, kind == "holder");
        t.ordered = kind == "ordered";
        runKindNamed(kind, t.run.kind);
        answer.push_back("ok");
        return true;
    }
    Table* t = tables.find(path);
    if (!t) {
        answer.push_back("error no table");
        return true;
    }
    // The bundle refers to locals and to the found table, so a handler must not keep it beyond the
    // call.
    TableLine line{tables, path, *t, in, answer, out};
    handler(line);
    return true;
}

} // namespace peer
