#pragma once
// The older host's global handler as a window uses it for a request whose
// reply it waits for: the listener is held until its reply comes or its
// requests are cancelled; a listener's window cancels them before it goes.
#include "plugins/host_older/older_base.h"
#include "plugins/wavor2/support/message.h"

WAVOR2_BEGIN

class IReplyListener : public IBase {
public:
    virtual void onReply(const nv::message& reply) = 0;
};

QUENLIB_OLDER_API void sendRequest(unsigned int command, const unsigned int* path, const nv::message& record,
                                   IReplyListener* listener);
// Drops the listener's pending requests: no reply reaches it any more.
QUENLIB_OLDER_API void cancelRequests(IReplyListener* listener);
// A reply that carries an error number.
QUENLIB_OLDER_API bool isErrorReply(const nv::message& reply);
// The host's box with the reply's error under the title.
QUENLIB_OLDER_API void showErrorBox(const char* title, const nv::message& reply);

WAVOR2_END
