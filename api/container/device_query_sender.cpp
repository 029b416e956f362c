// Sends the device queries of form-dependent lists through the global
// handler; error replies do not reach the list.
#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/message_event.h"
#include "api/container/device_table_enums.h"
#include "api/object/object.h"
#include "views/device_query.h"

namespace {

const uint32_t QUERY_TIMEOUT_MS = 10000;

class QueryReplyListener : public EventListener {
public:
    explicit QueryReplyListener(IDeviceQueryReply* sink) : sink(sink) {}
    void onEvent(IEvent* event) override
    {
        // The cast needs a message event, so this listener may only be handed to requests that are
        // answered with one.
        nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
        if (!isError(reply, nullptr, nullptr))
            sink->onReply(reply);
    }

private:
    // Counted, so the sink lives as long as the listener that a reply may still reach.
    Reference<IDeviceQueryReply> sink;
};

void sendQuery(const unsigned int* path, unsigned int cmd, nv::message& request, unsigned int objectField,
               IObject* object, IDeviceQueryReply* reply)
{
    // Without a global handler the query is dropped and the sink hears nothing.
    IHandler* handler = getGlobalHandler();
    if (!handler)
        return;
    // 0xFFFFFFFF as the field means that no object goes into the request; as an id it marks an
    // object that has none yet. Either way the request is sent without the field.
    if (objectField != 0xFFFFFFFFu && object && object->getID() != 0xFFFFFFFFu)
        request.setU32(objectField, object->getID());
    Reference<EventListener> listener(new QueryReplyListener(reply));
    handler->requestCommand(cmd, path, request, listener.get(), QUERY_TIMEOUT_MS);
}

} // namespace

void installDeviceQueries() { setDeviceQuerySender(sendQuery); }
