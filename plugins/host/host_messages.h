#pragma once
// The message family: the host's global handler, which sends commands and
// requests to the device and delivers replies to listeners, and the error
// helpers. A device path is a list of handler numbers ended by
// HOST_PATH_END.
#include "plugins/common/counted_base.h"
#include "plugins/common/message.h"
#include "plugins/host/quenlib_api.h"

PLUGIN_BEGIN

// Receives the replies of requests sent with it; cookie is the request's.
// The table order (destructors, then onReply) is fixed here: the host's documentation names
// only the operation.
class IReplyListener : public virtual IBase {
public:
    ~IReplyListener() override {}
    virtual void onReply(const nv::message& reply, unsigned int cookie) = 0;
};

// The operations' order after the two destructors is fixed here: send,
// request, cancel, as the host's documentation lists them.
class IGlobalHandler : public virtual IBase {
public:
    ~IGlobalHandler() override {}
    // A command that expects no reply.
    virtual void send(unsigned int command, const unsigned int* path, const nv::message& body) = 0;
    // A request whose reply goes to the listener with the cookie.
    virtual void request(unsigned int command, const unsigned int* path, const nv::message& body,
                         IReplyListener* listener, unsigned int cookie) = 0;
    // Drops every pending request of the listener: no reply reaches it.
    virtual void cancel(IReplyListener* listener) = 0;
};

QUENLIB_API IGlobalHandler* getGlobalHandler();

// True for an error reply, with its error number and text.
QUENLIB_API bool isError(const nv::message& reply, unsigned int& errorNumber, string& errorText);
QUENLIB_API bool isError(const nv::message& reply);
// Shows the reply's error in a box with the title.
QUENLIB_API void showError(const char* title, const nv::message& reply);

PLUGIN_END
