/*
 * Treats an object as hidden when bool field 9 is true; a missing field counts as visible.
 */
#include "tests/net_routing/test_service.h"

TestService::TestService(uint32_t id) : MessageHandlerBase(id) {}
TestService::~TestService() {}
bool TestService::isHidden(const nv::message& o) { return o.getBool(0x00000009, false); }
void TestService::onFirstSubscriber() { ++first; }
void TestService::onLastSubscriber() { ++last; }
