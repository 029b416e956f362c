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

} // namespace

bool tableCommand(DeviceTables& tables, const std::string& verb, std::istringstream& in,
                  std::vector<std::string>& answer, std::vector<nv::message>& out)
{
    static const char* verbs[] = {"table", "tableset", "policy",      "fill",      "object", "change",
                                  "drop",  "storm",    "notifyempty", "holderset", "dump"};
    bool known = false;
    for (const char* v : verbs)
        known = known || verb == v;
    if (!known)
        return false;
    Path path;
    if (!readPath(in, path)) {
        answer.push_back("error path");
        return true;
    }
    if (verb == "table") {
        std::string kind;
        in >> kind;
        Table& t = tables.make(path, kind == "holder");
        t.ordered = kind == "ordered";
        answer.push_back("ok");
        return true;
    }
    Table* t = tables.find(path);
    if (!t) {
        answer.push_back("error no table");
        return true;
    }
    if (verb == "tableset") {
        std::string key, value;
        in >> key;
        std::getline(in >> std::ws, value);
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
        else {
            answer.push_back("error tableset " + key);
            return true;
        }
        answer.push_back(t->pageSize ? "ok" : "error page");
        if (!t->pageSize)
            t->pageSize = 1;
    } else if (verb == "policy") {
        std::string command, allowed;
        in >> command >> allowed;
        t->policies[static_cast<uint32_t>(strtoul(command.c_str(), nullptr, 0))] = allowed == "1";
        answer.push_back("ok");
    } else if (verb == "fill") {
        uint32_t n = 0;
        in >> n;
        for (uint32_t i = 0; i < n; ++i) {
            nv::message m;
            uint32_t id = t->nextId++;
            m.setU32(nv::FIELD_U32 | STD_ID, id);
            m.setString(nv::FIELD_STRING | 0x10, string(("item" + std::to_string(id)).c_str()));
            m.setU32(nv::FIELD_U32 | 0x11, id);
            t->objects.push_back(m);
        }
        answer.push_back("ok " + std::to_string(t->objects.size()));
    } else if (verb == "object") {
        nv::message m;
        if (!readMessage(in, m)) {
            answer.push_back("error object");
            return true;
        }
        answer.push_back("ok " + std::to_string(tables.add(path, m, out)));
    } else if (verb == "change") {
        uint32_t id = 0;
        nv::message m;
        in >> id;
        answer.push_back(readMessage(in, m) && tables.change(path, id, m, out) ? "ok" : "error change");
    } else if (verb == "drop") {
        uint32_t id = 0;
        in >> id;
        answer.push_back(tables.remove(path, id, out) ? "ok" : "error drop");
    } else if (verb == "storm") {
        uint32_t n = 0;
        in >> n;
        tables.storm(path, n, out);
        answer.push_back("ok");
    } else if (verb == "notifyempty") {
        tables.notifyEmpty(path, out);
        answer.push_back("ok");
    } else if (verb == "holderset") {
        nv::message m;
        if (!readMessage(in, m)) {
            answer.push_back("error holderset");
            return true;
        }
        t->object.merge(m);
        tables.notifyHolder(path, out);
        answer.push_back("ok");
    } else if (verb == "dump") {
        std::string text = tables.dump(path);
        std::vector<std::string> lines;
        std::stringstream s(text);
        std::string line;
        while (std::getline(s, line))
            lines.push_back(line);
        answer.push_back("dump " + std::to_string(lines.size()));
        answer.insert(answer.end(), lines.begin(), lines.end());
    }
    return true;
}

} // namespace peer
