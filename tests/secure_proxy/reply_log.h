#pragma once
// Replies to a test's requests, in the order they arrived, each with the tag
// of the request it answers (the device echoes no field of the request).
#include <stdint.h>

#include <vector>

#include "api/connection/message_event.h"
#include "foundation/event.h"

class ReplyLog {
public:
    // A listener for one request's reply.
    EventListener* forRequest(uint32_t tag)
    {
        listeners.push_back(new One(this, tag));
        return listeners.back();
    }

    std::vector<uint32_t> tags;
    std::vector<nv::message> got;

private:
    class One : public EventListener {
    public:
        One(ReplyLog* l, uint32_t t) : log(l), tag(t) {}
        void onEvent(IEvent* event) override
        {
            log->tags.push_back(tag);
            log->got.push_back(static_cast<IMessageEvent*>(event)->getMessage());
        }
        ReplyLog* log;
        uint32_t tag;
    };
    std::vector<Reference<EventListener>> listeners;
};
