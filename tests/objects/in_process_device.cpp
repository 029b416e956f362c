/*
 * Queues each request sent and, when pumped, answers it from the device tables or else from the
 * rules, handing the replies to the looper.
 */
#include "tests/objects/in_process_device.h"

#include "api/connection/ilooper.h"
#include "tests/peer/script.h"

void InProcessDevice::send(nv::message& msg)
{
    sent.push_back(msg);
    waiting.push_back(msg);
}

int InProcessDevice::pump()
{
    int n = 0;
    while (!waiting.empty()) {
        // Copied and popped before delivery, because a receiver may call send, which appends to
        // this queue; the loop then answers that request too.
        nv::message request = waiting.front();
        waiting.pop_front();
        std::vector<nv::message> out;
        if (!tables.handle(request, rules, out)) {
            nv::message reply;
            if (peer::answer(request, rules, reply))
                out.push_back(reply);
        }
        deliver(out);
        ++n;
    }
    return n;
}

void InProcessDevice::deliver(const std::vector<nv::message>& out)
{
    for (nv::message m : out)
        getLooper()->receive(m);
}

std::vector<nv::message> InProcessDevice::sentOf(uint32_t command) const
{
    std::vector<nv::message> found;
    for (const nv::message& m : sent)
        if (m.getU32(nv::FIELD_U32 | SYS_CMD, 0) == command)
            found.push_back(m);
    return found;
}
