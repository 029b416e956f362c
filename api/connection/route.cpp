#include "api/connection/route.h"

// Copies out and sets back rather than taking a writable reference, so that
// the message body stays shareable by later copies.

void pushRoute(nv::message& msg, uint32_t field, uint32_t id) { pushRoute(msg, field, &id, 1); }

void pushRoute(nv::message& msg, uint32_t field, const uint32_t* ids, uint32_t count)
{
    vector<uint32_t> route = msg.getU32Array(routeKey(field));
    route.insert(route.begin(), ids, ids + count);
    msg.setU32Array(routeKey(field), route);
}

void popRoute(nv::message& msg, uint32_t field, uint32_t n)
{
    vector<uint32_t> route = msg.getU32Array(routeKey(field));
    if (n > route.size())
        n = route.size();
    route.erase(route.begin(), route.begin() + n);
    msg.setU32Array(routeKey(field), route);
}
