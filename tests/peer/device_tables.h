#pragma once
// The device's tables: per path (the request's SYS_TO), an ordered list of
// objects ("M2" messages with STD_ID) or one holder object, served to the
// client's object maps and holders. Free of sockets: the peer feeds it the
// requests of its links, and the native tests' in-process device the
// requests of the client's looper; both send what comes out.
#include <stdint.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "foundation/message.h"
#include "tests/peer/behaviour.h"

namespace peer {

typedef std::vector<uint32_t> Path;

struct Subscriber {
    Path route;      // the subscription's SYS_FROM
    int32_t credit;  // notifications it may still receive
    std::deque<nv::message> held; // waiting for credit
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
    std::map<uint32_t, size_t> pages;  // page id -> offset
    uint32_t nextPage = 1;
    std::map<uint32_t, bool> policies; // command -> allowed
    nv::message defaultObject;
    std::string replyText;
    bool notifyAddFirst = false;      // an add is notified before its reply
    std::vector<Subscriber> subscribers;
};

// The keys that a request lists in SYS_UNSET.
std::vector<uint32_t> stdUnset(nv::message const& m);

class DeviceTables {
public:
    Table& make(Path const& path, bool holder);
    Table* find(Path const& path);

    // Answers a request that a table serves; false when no table has its
    // path (the caller answers it as before). Out gets the reply (when one
    // is due) and any notifications, in sending order.
    bool handle(nv::message const& request, std::map<uint32_t, Rule> const& rules, std::vector<nv::message>& out);

    // Changes made by the control link, notified to the subscribers.
    uint32_t add(Path const& path, nv::message object, std::vector<nv::message>& out);
    bool change(Path const& path, uint32_t id, nv::message const& fields, std::vector<nv::message>& out);
    bool remove(Path const& path, uint32_t id, std::vector<nv::message>& out);
    // One notification of n changed objects (an empty STD_OBJS when n is 0).
    void storm(Path const& path, uint32_t n, std::vector<nv::message>& out);
    void notifyEmpty(Path const& path, std::vector<nv::message>& out);
    // A holder's object, notified as it is now (without an id).
    void notifyHolder(Path const& path, std::vector<nv::message>& out);
    // One line per object: its STD_ID and its fields in dump form.
    std::string dump(Path const& path);

private:
    void notify(Table& t, std::vector<nv::message> const& objects, std::vector<nv::message>& out);
    // The object as notified: with its successor's id in an ordered table.
    nv::message notified(Table& t, nv::message const& object);
    void release(Subscriber& s, std::vector<nv::message>& out);
    std::map<Path, Table> tables;
};

} // namespace peer
