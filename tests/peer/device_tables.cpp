/*
 * Answers requests from in-memory tables and collects what is to be sent, in sending order, in an
 * out list. handle finds the table by SYS_TO, has answer prepare the reply, then passes a run kind
 * to answerRun or carries out the command itself. Changes from requests and from control calls
 * such as add end in notify, which queues a message per subscriber, and release sends what the
 * credit allows. A table is changed before notify is called, since the object count and successor
 * ids are read from it then.
 */
#include "tests/peer/device_tables.h"

#include <algorithm>
#include <sstream>

#include "tests/peer/script.h"

namespace peer {

namespace {

uint32_t u32(uint32_t id) { return nv::FIELD_U32 | id; }
const uint32_t OBJS = nv::FIELD_MESSAGE_ARRAY | STD_OBJS;
const uint32_t UNSET = 0x88FF0014u;
const uint32_t CREDIT_FIELD = nv::FIELD_U32 | 0xff0012;
const uint32_t CMD_CREDIT = 0xfe0017;
const uint32_t DEFAULT_OBJECT = nv::FIELD_MESSAGE | 0xfe001d;
const uint32_t REPLY_TEXT = nv::FIELD_STRING | 0xfe0022;
const uint32_t COOKIE = nv::FIELD_MESSAGE | STD_GETALL_COOKIE;

Path pathOf(const nv::message& m, uint32_t field)
{
    vector<uint32_t> v = m.getU32Array(nv::FIELD_U32_ARRAY | field);
    return Path(v.begin(), v.end());
}

// The object's own fields: everything but routing and request fields.
nv::message objectFields(const nv::message& m)
{
    nv::message o(m);
    // Drops keys with 0xFF in bits 16 to 23. UNSET, 0x88FF0014, is among them, so callers read the
    // unset list from the request and not from this copy.
    o.removeMatching(0x00FF0000u, 0x00FF0000u);
    o.removeU32(u32(STD_FILTER));
    return o;
}

void setError(nv::message& reply, uint32_t code)
{
    reply.setU32(u32(SYS_STATUS), 2);
    reply.setU32(u32(SYS_ERRNO), code);
}

// A notification's head, to a subscription's route.
nv::message notificationTo(const Path& route)
{
    nv::message n;
    n.setU32Array(nv::FIELD_U32_ARRAY | SYS_TO, vector<uint32_t>(route.data(), route.data() + route.size()));
    n.setU32(u32(SYS_TYPE), 1);
    n.setU32(u32(SYS_CMD), CMD_NOTIFY);
    return n;
}

// An object without an id reads as 0xFFFFFFFF, which callers also pass when a request names no id.
// That value means end() only as long as the table's objects carry ids.
std::vector<nv::message>::iterator findId(Table& t, uint32_t id)
{
    return std::find_if(t.objects.begin(), t.objects.end(),
                        [id](const nv::message& o) { return o.getU32(u32(STD_ID), 0xFFFFFFFFu) == id; });
}

} // namespace

Table& DeviceTables::make(const Path& path, bool holder)
{
    Table& t = tables[path];
    // Making a path again empties its table, subscribers included. The map keeps its nodes in
    // place, so the returned reference stays valid while other paths are added.
    t = Table();
    t.holder = holder;
    return t;
}

Table* DeviceTables::find(const Path& path)
{
    auto i = tables.find(path);
    return i == tables.end() ? nullptr : &i->second;
}

// Credit counts notified objects: a notification leaves while any credit is
// left, the rest wait for the client's refill.
void DeviceTables::release(Subscriber& s, std::vector<nv::message>& out)
{
    // Credit may fall below zero, because a notification is not split: with credit 3, one of 5
    // objects leaves and the credit is -2. A refill of 2 then gives 0, which is not enough for the
    // next.
    while (s.credit > 0 && !s.held.empty()) {
        s.credit -= static_cast<int32_t>(s.held.front().messageArraySize(OBJS));
        out.push_back(s.held.front());
        s.held.pop_front();
    }
}

void DeviceTables::notify(Table& t, const std::vector<nv::message>& objects, std::vector<nv::message>& out)
{
    for (Subscriber& s : t.subscribers) {
        nv::message n = notificationTo(s.route);
        // Objects are flattened here, so a notification that waits for credit shows them as they
        // were at the change. It is queued behind the ones already held, which keeps their order.
        vector<nv::byte_vector>& objs = n.mutableMessageArray(OBJS);
        for (const nv::message& o : objects)
            objs.add(notified(t, o).flatten());
        n.setU32(u32(STD_OBJ_COUNT), static_cast<uint32_t>(t.objects.size()));
        s.held.push_back(n);
        release(s, out);
    }
}

nv::message DeviceTables::notified(Table& t, const nv::message& object)
{
    if (!t.ordered || object.getU32(u32(STD_DEAD), 0) != 0)
        return object;
    nv::message o(object);
    auto at = findId(t, object.getU32(u32(STD_ID), 0xFFFFFFFFu));
    // The last object gets 0xFFFFFFFF. In the order 4, 7, 9, object 7 is sent with next id 9 and
    // object 9 with 0xFFFFFFFF.
    uint32_t next = 0xFFFFFFFFu;
    if (at != t.objects.end() && at + 1 != t.objects.end())
        next = (at + 1)->getU32(u32(STD_ID), 0xFFFFFFFFu);
    o.setU32(u32(STD_NEXTID), next);
    return o;
}

bool DeviceTables::handle(const nv::message& request, const std::map<uint32_t, Rule>& rules,
                          std::vector<nv::message>& out)
{
    Table* t = find(pathOf(request, SYS_TO));
    if (!t)
        return false;
    uint32_t command = request.getU32(u32(SYS_CMD), 0);
    nv::message reply;
    bool replies = answer(request, rules, reply);
    auto rule = rules.find(command);
    // A muted command or one with a status other than 1 stops here: the table stays as it is and
    // no subscriber hears of it.
    bool ruled = rule != rules.end() && (rule->second.mute || rule->second.status != 1);
    if (ruled) {
        if (replies)
            out.push_back(reply);
        return true;
    }
    if (t->run.kind != RunKind::TABLE) {
        answerRun(t->run, command, request, reply);
        if (replies)
            out.push_back(reply);
        return true;
    }
    // Changed objects wait here until the reply is in the list. A command that fails adds none, so
    // nothing is notified.
    std::vector<nv::message> notes;
    switch (command) {
    case CMD_GETPOLICIES: {
        vector<nv::byte_vector>& objs = reply.mutableMessageArray(OBJS);
        for (const auto& p : t->policies) {
            nv::message e;
            e.setU32(u32(STD_ID), p.first);
            e.setBool(2, p.second);
            objs.add(e.flatten());
        }
        break;
    }
    case CMD_GETALL: {
        if (request.getU32(u32(STD_FILTER), 0) == 0x20000000u) {
            reply.setMessage(DEFAULT_OBJECT, t->defaultObject);
            break;
        }
        uint32_t max = request.getU32(u32(STD_MAXOBJS), 0);
        // The limit is held against the whole table, not the page: a limit of 100 refuses 101
        // objects. 0 means no limit.
        if (max && t->objects.size() > max) {
            setError(reply, ERROR_TOOMUCH);
            break;
        }
        size_t offset = 0;
        // A page id works once, since using it erases it. With a cookie the client carries the
        // offset itself and the table remembers nothing.
        if (request.hasU32(u32(STD_GETALLID))) {
            auto page = t->pages.find(request.getU32(u32(STD_GETALLID), 0));
            if (page == t->pages.end()) {
                setError(reply, ERROR_UNKNOWNID);
                break;
            }
            offset = page->second;
            t->pages.erase(page);
        } else if (request.hasField(COOKIE)) {
            offset = request.getMessage(COOKIE, nv::message()).getU32(u32(1), 0);
        }
        // Offsets are positions, so a change between two pages shifts what follows. With 250
        // objects and pages of 100, the third reply holds positions 200 to 249 and no page id or
        // cookie, which ends the listing.
        size_t end = std::min(t->objects.size(), offset + t->pageSize);
        vector<nv::byte_vector>& objs = reply.mutableMessageArray(OBJS);
        for (size_t i = offset; i < end; ++i)
            objs.add(t->objects[i].flatten());
        reply.setU32(u32(STD_OBJ_COUNT), static_cast<uint32_t>(t->objects.size()));
        if (!t->replyText.empty())
            reply.setString(REPLY_TEXT, string(t->replyText.c_str()));
        if (end < t->objects.size()) {
            if (t->cookiePaging) {
                nv::message cookie;
                cookie.setU32(u32(1), static_cast<uint32_t>(end));
                reply.setMessage(COOKIE, cookie);
            } else {
                uint32_t id = t->nextPage++;
                t->pages[id] = end;
                reply.setU32(u32(STD_GETALLID), id);
            }
        }
        break;
    }
    case CMD_SUBSCRIBE: {
        Subscriber s;
        s.route = pathOf(request, SYS_FROM);
        s.credit = static_cast<int32_t>(request.getU32(CREDIT_FIELD, 1000));
        // A second subscription from one route is a second entry with its own copy of
        // notifications; unsubscribing removes both, with whatever they still hold.
        t->subscribers.push_back(s);
        break;
    }
    case CMD_UNSUBSCRIBE: {
        Path from = pathOf(request, SYS_FROM);
        t->subscribers.erase(std::remove_if(t->subscribers.begin(), t->subscribers.end(),
                                            [&](const Subscriber& s) { return s.route == from; }),
                             t->subscribers.end());
        break;
    }
    case CMD_CREDIT: {
        Path from = pathOf(request, SYS_FROM);
        for (Subscriber& s : t->subscribers)
            if (s.route == from) {
                s.credit += static_cast<int32_t>(request.getU32(CREDIT_FIELD, 0));
                // Held notifications go out here, ahead of the reply to this request.
                release(s, out);
            }
        break;
    }
    case CMD_GETOBJ: {
        auto o = findId(*t, request.getU32(u32(STD_ID), 0xFFFFFFFFu));
        if (o == t->objects.end())
            setError(reply, ERROR_UNKNOWNID);
        else
            reply.merge(*o);
        break;
    }
    case CMD_SETOBJ: {
        auto o = findId(*t, request.getU32(u32(STD_ID), 0xFFFFFFFFu));
        if (o == t->objects.end()) {
            setError(reply, ERROR_UNKNOWNID);
            break;
        }
        // The callback replaces the merge below. An error code leaves the list alone; on success
        // the changed objects replace those with the same id, and unknown ids are skipped.
        if (t->onSet) {
            std::vector<nv::message> changed;
            uint32_t code = t->onSet(request, changed);
            if (code) {
                setError(reply, code);
                break;
            }
            for (const nv::message& c : changed) {
                auto at = findId(*t, c.getU32(u32(STD_ID), 0xFFFFFFFFu));
                if (at != t->objects.end()) {
                    *at = c;
                    notes.push_back(c);
                }
            }
            break;
        }
        o->merge(objectFields(request));
        // Unsetting follows the merge, so a key both sent and listed ends up removed. The id is
        // written back last, as the list may name it too.
        for (uint32_t key : stdUnset(request))
            o->removeMatching(key, 0xFFFFFFFFu);
        o->setU32(u32(STD_ID), request.getU32(u32(STD_ID), 0));
        notes.push_back(*o);
        break;
    }
    case CMD_ADDOBJ: {
        nv::message o = objectFields(request);
        for (uint32_t key : stdUnset(request))
            o.removeMatching(key, 0xFFFFFFFFu);
        uint32_t id = t->nextId++;
        o.setU32(u32(STD_ID), id);
        o.removeU32(u32(STD_NEXTID));
        // The position alone records the order, so STD_NEXTID is not stored. Adding 4 before 2 in
        // 1, 2, 3 gives 1, 4, 2, 3. A missing or unknown next id finds end() and appends.
        auto before = findId(*t, request.getU32(u32(STD_NEXTID), 0xFFFFFFFFu));
        t->objects.insert(before, o);
        reply.setU32(u32(STD_ID), id);
        // notify writes to the out list at once, while the reply is added only after the switch.
        if (t->notifyAddFirst) {
            notify(*t, {o}, out);
        } else {
            notes.push_back(o);
        }
        break;
    }
    case CMD_REMOVEOBJ: {
        uint32_t id = request.getU32(u32(STD_ID), 0xFFFFFFFFu);
        auto o = findId(*t, id);
        if (o == t->objects.end()) {
            setError(reply, ERROR_UNKNOWNID);
            break;
        }
        t->objects.erase(o);
        nv::message dead;
        dead.setU32(u32(STD_ID), id);
        dead.setU32(u32(STD_DEAD), 1);
        notes.push_back(dead);
        break;
    }
    case CMD_MOVEOBJ: {
        uint32_t id = request.getU32(u32(STD_ID), 0xFFFFFFFFu);
        auto o = findId(*t, id);
        if (o == t->objects.end()) {
            setError(reply, ERROR_UNKNOWNID);
            break;
        }
        // Copied first, because erase destroys the element. The target is looked up after the
        // erase, which shifts positions: moving 4 before 2 in 1, 2, 3, 4 gives 1, 4, 2, 3.
        nv::message moving = *o;
        t->objects.erase(o);
        uint32_t next = request.getU32(u32(STD_NEXTID), 0xFFFFFFFFu);
        auto before = findId(*t, next);
        if (next != 0xFFFFFFFFu && before == t->objects.end()) {
            t->objects.push_back(moving);
            setError(reply, ERROR_UNKNOWNNEXTID);
            break;
        }
        t->objects.insert(before, moving);
        notes.push_back(moving);
        break;
    }
    case CMD_GET:
    case CMD_POLL: // a status read, answered as a get
    case CMD_SET: {
        // A holder per parent: the request's parent field picks the object;
        // a set that names a row of a table sets that row.
        nv::message* held = &t->object;
        // Without a matching row the set goes to the holder object. With a parent field no row is
        // looked for.
        auto row = command == CMD_SET && !t->parentField ? findId(*t, request.getU32(u32(STD_ID), 0xFFFFFFFFu))
                                                         : t->objects.end();
        if (row != t->objects.end())
            held = &*row;
        uint32_t parentKey = nv::FIELD_U32 | (t->parentField & 0x07FFFFFFu);
        if (t->parentField) {
            if (!request.hasU32(parentKey)) {
                setError(reply, ERROR_UNKNOWNID);
                break;
            }
            held = &t->parentObjects[request.getU32(parentKey, 0)];
        }
        if (command != CMD_SET) {
            // The step comes before the read, so a field at 90 with step 20 and wrap 100 is
            // answered as 10. A missing field counts from 0, and without a wrap the unsigned type
            // rolls over.
            for (const Tick& tick : t->ticks) {
                if ((tick.key & nv::FIELD_TYPE_MASK) == nv::FIELD_U64) {
                    uint64_t next = held->getU64(tick.key, 0) + tick.step;
                    held->setU64(tick.key, tick.wrap ? next % tick.wrap : next);
                } else {
                    uint32_t next = held->getU32(tick.key, 0) + static_cast<uint32_t>(tick.step);
                    held->setU32(tick.key, tick.wrap ? static_cast<uint32_t>(next % tick.wrap) : next);
                }
            }
            reply.merge(*held);
            break;
        }
        held->merge(objectFields(request));
        for (uint32_t key : stdUnset(request))
            held->removeMatching(key, 0xFFFFFFFFu);
        notes.push_back(*held);
        break;
    }
    default: setError(reply, ERROR_NOTIMP); break;
    }
    if (replies)
        out.push_back(reply);
    if (!notes.empty())
        notify(*t, notes, out);
    return true;
}

std::vector<uint32_t> stdUnset(const nv::message& m)
{
    vector<uint32_t> keys = m.getU32Array(UNSET);
    return std::vector<uint32_t>(keys.begin(), keys.end());
}

uint32_t DeviceTables::add(const Path& path, nv::message object, std::vector<nv::message>& out)
{
    Table* t = find(path);
    if (!t)
        return 0xFFFFFFFFu;
    // A given id is kept and nextId moves past it: id 7 with nextId 3 makes nextId 8, so the next
    // add does not hand out 7 again.
    uint32_t id = object.hasU32(u32(STD_ID)) ? object.getU32(u32(STD_ID), 0) : t->nextId++;
    if (id >= t->nextId)
        t->nextId = id + 1;
    object.setU32(u32(STD_ID), id);
    t->objects.push_back(object);
    notify(*t, {object}, out);
    return id;
}

bool DeviceTables::change(const Path& path, uint32_t id, const nv::message& fields, std::vector<nv::message>& out)
{
    Table* t = find(path);
    if (!t)
        return false;
    auto o = findId(*t, id);
    if (o == t->objects.end())
        return false;
    o->merge(fields);
    o->setU32(u32(STD_ID), id);
    notify(*t, {*o}, out);
    return true;
}

bool DeviceTables::remove(const Path& path, uint32_t id, std::vector<nv::message>& out)
{
    Table* t = find(path);
    if (!t)
        return false;
    auto o = findId(*t, id);
    if (o == t->objects.end())
        return false;
    t->objects.erase(o);
    nv::message dead;
    dead.setU32(u32(STD_ID), id);
    dead.setU32(u32(STD_DEAD), 1);
    notify(*t, {dead}, out);
    return true;
}

void DeviceTables::storm(const Path& path, uint32_t n, std::vector<nv::message>& out)
{
    Table* t = find(path);
    if (!t)
        return;
    std::vector<nv::message> batch;
    // Runs round the list: 2 objects and n of 5 send positions 0, 1, 0, 1, 0. An empty table ends
    // the loop before the division, and the empty batch is still notified.
    for (uint32_t i = 0; i < n && !t->objects.empty(); ++i)
        batch.push_back(t->objects[i % t->objects.size()]);
    notify(*t, batch, out);
}

void DeviceTables::notifyEmpty(const Path& path, std::vector<nv::message>& out)
{
    Table* t = find(path);
    if (!t)
        return;
    for (Subscriber& s : t->subscribers) {
        // Sent past the queue: no credit is needed or used, and it may overtake notifications that
        // are held.
        out.push_back(notificationTo(s.route));
    }
}

void DeviceTables::notifyHolder(const Path& path, std::vector<nv::message>& out)
{
    Table* t = find(path);
    if (t)
        notify(*t, {t->object}, out);
}

std::string DeviceTables::dump(const Path& path)
{
    Table* t = find(path);
    if (!t)
        return std::string();
    std::ostringstream s;
    for (const nv::message& o : t->objects) {
        s << o.getU32(u32(STD_ID), 0);
        vector<uint32_t> keys = o.keys();
        for (uint32_t k : keys) {
            if (k == u32(STD_ID))
                continue;
            // hex stays set on the stream, so dec has to return before a number is written, or it
            // would come out in hex too.
            s << " " << std::hex << k << std::dec << "=";
            uint32_t type = k & nv::FIELD_TYPE_MASK;
            if (type == nv::FIELD_U32)
                s << o.getU32(k, 0);
            else if (type == nv::FIELD_STRING)
                s << o.getString(k, string()).c_str();
            else if (type == nv::FIELD_BOOL)
                s << (o.getBool(k, false) ? 1 : 0);
            else
                s << "?";
        }
        s << "\n";
    }
    return s.str();
}

} // namespace peer
