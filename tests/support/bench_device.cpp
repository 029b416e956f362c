/*
 * Puts an in-process device behind the looper, feeds it services parsed from descriptor text, and
 * pumps its answers.
 */
#include "tests/support/bench_device.h"

#include "api/connection/ilooper.h"
#include "api/container/session_services.h"
#include "foundation/js_parser.h"
#include "gen/service/service.h"
#include "gen/service/service_builder.h"
#include "tests/support/top_window.h"

BenchDevice::BenchDevice() : parser(new JSParser())
{
    device = new InProcessDevice();
    getLooper()->setProxy(device);
    setLoginPolicy(0xFFFFFFFFu);
}

BenchDevice::~BenchDevice() { delete parser; }

void BenchDevice::makeServices(const std::string& text)
{
    parser->feed(text.c_str(), static_cast<int>(text.size()));
    ServiceBuilder builder;
    // Without a root no service is made, but the start is still broadcast.
    if (const JSNode* root = parser->finish())
        for (const JSNode* n = root->value.child; n; n = n->next)
            builder.makeService(*n);
    CService::broadcastStart();
}

void BenchDevice::settle(int messages)
{
    // The device is drained first, so that window messages its answers queue are dispatched below.
    while (device->pump() > 0) {
    }
    dispatchPending(messages);
}
