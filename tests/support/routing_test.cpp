/*
 * Turns a message's route field into a plain list that a test can compare with one from ids().
 */
#include "tests/support/routing_test.h"

#include "api/connection/ilooper.h"
#include "api/connection/message_event.h"
#include "api/connection/route.h"

// The cast is unchecked, so this listener may hear only message events.
void MessageCollector::onEvent(IEvent* event) { got.push_back(static_cast<IMessageEvent*>(event)->getMessage()); }

void RoutingTest::TearDown() { destroyLooper(); }

std::vector<uint32_t> route(const nv::message& m, uint32_t field)
{
    vector<uint32_t> r = m.getU32Array(routeKey(field));
    return std::vector<uint32_t>(r.begin(), r.end());
}

std::vector<uint32_t> ids(std::initializer_list<uint32_t> l) { return std::vector<uint32_t>(l); }
