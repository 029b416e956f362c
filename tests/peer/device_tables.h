#pragma once
// The device's tables: per path (the request's SYS_TO), an ordered list of
// objects ("M2" messages with STD_ID) or one holder object, served to the
// client's object maps and holders. Free of sockets: the peer feeds it the
// requests of its links, and the native tests' in-process device the
// requests of the client's looper; both send what comes out.
#include <stdint.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/message.h"
#include "tests/peer/behaviour.h"
#include "tests/peer/device_runs.h"

namespace peer {

typedef std::vector<uint32_t> Path;

struct Subscriber {
    Path route;                   // the subscription's SYS_FROM
    int32_t credit;               // notifications it may still receive
    std::deque<nv::message> held; // waiting for credit
};

// A field of a holder that advances before each read (a counter, or a time
// that a graph takes its samples at): a u32 or u64 key, the step, and the
// value it wraps at (0: the field's own width), so that a load in percent
// climbs and starts again.
struct Tick {
    uint32_t key;
    uint64_t step;
    uint64_t wrap = 0;
};

struct Table {
    bool holder = false;
    bool ordered = false;             // notifications carry STD_NEXTID
    std::vector<nv::message> objects; // device order
    nv::message object;               // the holder's
    uint32_t parentField = 0;         // holders per value of this u32 field (0: one)
    std::map<uint32_t, nv::message> parentObjects;
    uint32_t nextId = 1;
    uint32_t pageSize = 100;
    bool cookiePaging = false;
    std::map<uint32_t, size_t> pages; // page id -> offset
    uint32_t nextPage = 1;
    std::map<uint32_t, bool> policies; // command -> allowed
    nv::message defaultObject;
    std::string replyText;
    bool notifyAddFirst = false; // an add is notified before its reply
    std::vector<Subscriber> subscribers;
    std::vector<Tick> ticks; // advanced before each get or poll of a holder
    RunKind run;             // a path of actions, queries, a wizard or a command
    // A change the table's keeper carries out itself (the file store moves
    // a file with its folder's contents): it answers the error code, 0 for
    // success, and the changed objects whole in `changed`.
    std::function<uint32_t(const nv::message& request, std::vector<nv::message>& changed)> onSet;
};

// The keys that a request lists in SYS_UNSET.
std::vector<uint32_t> stdUnset(const nv::message& m);

class DeviceTables {
public:
    Table& make(const Path& path, bool holder);
    Table* find(const Path& path);

    // Answers a request that a table serves; false when no table has its
    // path (the caller answers it as before). Out gets the reply (when one
    // is due) and any notifications, in sending order.
    bool handle(const nv::message& request, const std::map<uint32_t, Rule>& rules, std::vector<nv::message>& out);

    // Changes made by the control link, notified to the subscribers.
    uint32_t add(const Path& path, nv::message object, std::vector<nv::message>& out);
    bool change(const Path& path, uint32_t id, const nv::message& fields, std::vector<nv::message>& out);
    bool remove(const Path& path, uint32_t id, std::vector<nv::message>& out);
    // One notification of n changed objects (an empty STD_OBJS when n is 0).
    void storm(const Path& path, uint32_t n, std::vector<nv::message>& out);
    void notifyEmpty(const Path& path, std::vector<nv::message>& out);
    // A holder's object, notified as it is now (without an id).
    void notifyHolder(const Path& path, std::vector<nv::message>& out);
    // One line per object: its STD_ID and its fields in dump form.
    std::string dump(const Path& path);

private:
    void notify(Table& t, const std::vector<nv::message>& objects, std::vector<nv::message>& out);
    // The object as notified: with its successor's id in an ordered table.
    nv::message notified(Table& t, const nv::message& object);
    void release(Subscriber& s, std::vector<nv::message>& out);
    std::map<Path, Table> tables;
};

} // namespace peer
