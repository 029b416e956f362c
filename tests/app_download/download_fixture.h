#pragma once
// What the download tests share: a scratch folder of their own, gzip bytes
// with any header fields, a request desk and an event counter.
#include <string>
#include <vector>

#include "api/connection/ihandler.h"
#include "api/connection/message_event.h"
#include "foundation/event.h"
#include "foundation/string.h"

typedef std::vector<unsigned char> Bytes;

// A fresh folder under the system's temporary folder, removed with its
// contents by the destructor.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::string& path() const { return root; }
    string at(const std::string& name) const { return string((root + "/" + name).c_str()); }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::string root;
};

// RFC 1952 bytes of the content: the flags pick the optional header fields.
enum GzipField { GZ_HCRC = 2, GZ_EXTRA = 4, GZ_NAME = 8, GZ_COMMENT = 16 };
Bytes gzipOf(const std::string& content, unsigned flags = 0, const Bytes& tail = Bytes());

// Counts the events it hears.
class Counter : public EventListener {
public:
    void onEvent(IEvent*) override { ++count; }
    int count = 0;
};

// Keeps the requests it is given; the test answers them.
class RequestDesk : public IHandler {
public:
    struct Request {
        uint32_t command;
        nv::message msg;
        Reference<EventListener> listener;
        bool cancelled;
    };
    void close() override {}
    uint32_t getID() override { return 9; }
    void setID(uint32_t) override {}
    void attach() override {}
    void detach() override {}
    bool subscribe(EventListener*, const uint32_t*, nv::message&) override { return false; }
    bool unsubscribe(EventListener*, const uint32_t*, nv::message&) override { return false; }
    bool isSubscribed() override { return false; }
    void send(uint32_t, nv::message&) override {}
    void send(const uint32_t*, nv::message&) override {}
    void sendCommand(uint32_t command, uint32_t, nv::message& m) override
    {
        sent.push_back({command, m, nullptr, false});
    }
    void sendCommand(uint32_t command, const uint32_t* path, nv::message& m) override
    {
        paths.push_back(pathOf(path));
        sent.push_back({command, m, nullptr, false});
    }
    uint32_t request(uint32_t, nv::message&) override { return 0; }
    uint32_t request(const uint32_t*, nv::message&) override { return 0; }
    uint32_t requestCommand(uint32_t, uint32_t, nv::message&) override { return 0; }
    uint32_t requestCommand(uint32_t, const uint32_t*, nv::message&) override { return 0; }
    void reply(const nv::message&, nv::message&) override {}
    void replyError(const nv::message&, uint32_t, const string&) override {}
    void request(uint32_t, nv::message&, EventListener*, uint32_t) override {}
    void request(const uint32_t*, nv::message&, EventListener*, uint32_t) override {}
    void requestCommand(uint32_t, uint32_t, nv::message&, EventListener*, uint32_t) override {}
    void requestCommand(uint32_t command, const uint32_t* path, nv::message& m, EventListener* l, uint32_t) override
    {
        paths.push_back(pathOf(path));
        requests.push_back({command, m, l, false});
    }
    void cancel(EventListener* l) override
    {
        for (auto& r : requests)
            if (r.listener.get() == l && !r.cancelled) {
                r.cancelled = true;
                return;
            }
    }
    void receive(nv::message&) override {}
    // The ids up to and with the end mark (at most four ids are read).
    static std::vector<uint32_t> pathOf(const uint32_t* path)
    {
        std::vector<uint32_t> ids;
        for (uint32_t i = 0; i < 5; ++i) {
            ids.push_back(path[i]);
            if (path[i] == IHandler::NO_HANDLER)
                break;
        }
        return ids;
    }

    void answer(const nv::message& reply)
    {
        Request& r = requests.back();
        Reference<EventListener> l = r.listener;
        deliverMessage(l, reply);
    }
    std::vector<Request> requests;
    std::vector<Request> sent;
    std::vector<std::vector<uint32_t>> paths;
};
