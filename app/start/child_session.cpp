/*
 * Takes over a parent's connection and opens its session once the descriptor files are there.
 * startChildSession first resumes the link, then builds a descriptor list over a fetch that suits
 * the session, and leaves a ChildSession listening to it. Each event from the list leads to check,
 * which acts once, when the list is over. Problems found during the set-up return false to the
 * caller, while those found in check end the process.
 */
#include "app/start/child_session.h"

#include <winsock2.h>
#include <windows.h>

#include "api/connection/iconnection.h"
#include "api/connection/ilooper.h"
#include "api/connection/iproxy.h"
#include "app/download/descriptor_list.h"
#include "app/download/file_fetch.h"
#include "app/download/message_file_fetch.h"
#include "app/loader/loader_road.h"
#include "app/start/app_folder.h"
#include "app/start/launch_params.h"
#include "foundation/event.h"
#include "foundation/stream.h"
#include "net/legacy/create_legacy_crypto_filter.h"

namespace {

// Replies go to their requests' listeners; nothing else is the fetch's.
class QuietHooks : public IHandlerHooks {
public:
    void onMessage(const nv::message&) override {}
    void onUnmatchedReply(uint32_t, const nv::message&) override {}
};

// Waits for the list's missing files, then opens the session window; ends
// the process when the files cannot be had (a child has no window to
// report in).
class ChildSession : public EventListener {
public:
    ChildSession(const nv::message& p, DescriptorList* l) : params(p), list(l) {}
    void onEvent(IEvent*) override { check(); }
    void check()
    {
        if (done || !list->isOver())
            return;
        // Set before the calls below, so that an event raised inside one of them cannot start the
        // session a second time.
        done = true;
        // Keeps this object alive to the end of the method, even if the list lets go of its
        // listener in the next line.
        Reference<ChildSession> self(this);
        list->setListener(nullptr);
        if (!list->errorText().empty()) {
            logStream << "ERROR: handed-over session: " << list->errorText() << endl;
            ExitProcess(1);
        }
        if (!startHandedOverSession(params, list)) {
            logStream << "ERROR: handed-over session: the descriptors could not be loaded" << endl;
            ExitProcess(1);
        }
        // The session window holds what it needs from here.
        list = nullptr;
        handler = nullptr;
    }
    nv::message params;
    Reference<DescriptorList> list;
    Reference<IHandler> handler;
    bool done = false;
};

// Keeps the waiting object, and through it the list and the handler, alive after startChildSession
// has returned.
Reference<ChildSession> session;

bool refuse(const char* why)
{
    logStream << "ERROR: handed-over session: " << why << endl;
    return false;
}

} // namespace

bool resumeHandedOverLink(const nv::message& params)
{
    const nv::message state = params.getMessage(PARAM_CONNECTION, nv::message());
    // The connection comes first: the filter and the proxy state below belong to a session that
    // runs over it.
    IConnection* connection = createConnection(state);
    if (!connection || !connection->isOpen())
        return refuse("no usable link");
    const bool legacy = params.getBool(PARAM_LEGACY, false);
    // A legacy session gets a crypto filter here; any other takes its crypto state from the
    // parameters further down, loaded into the proxy.
    if (legacy && !createLegacyCryptoFilter())
        return refuse("no legacy session");
    IProxy* proxy = getLooper()->getProxy();
    if (!proxy)
        return refuse("no session proxy");
    if (!legacy)
        proxy->loadState(params.getMessage(PARAM_CRYPTO, nv::message()));
    return true;
}

bool startChildSession(const nv::message& params)
{
    // Has to come before getConnection, which gives the link that this call makes current.
    if (!resumeHandedOverLink(params))
        return false;
    IConnection* connection = getConnection();
    const bool legacy = params.getBool(PARAM_LEGACY, false);
    const nv::byte_vector text = params.getRaw(PARAM_LIST, nv::byte_vector());
    if (text.empty())
        return refuse("no descriptor list");

    Reference<IHandler> handler(createHandler(new QuietHooks(), IHandler::NO_HANDLER));
    // A legacy session fetches files straight over the connection, any other by messages through
    // the handler. The casts give both branches one type, which the conditional operator needs.
    Reference<IFileFetch> fetch(legacy ? static_cast<IFileFetch*>(new FileFetch(connection))
                                       : static_cast<IFileFetch*>(new MessageFileFetch(handler)));
    Reference<DescriptorList> list(new DescriptorList(fetch, appFolder()));
    session = new ChildSession(params, list);
    session->handler = handler;
    // Handler and listener are in place before needs is called, so an event raised during that
    // call finds the object complete.
    list->setListener(session);
    // 0xFFFFFFFF is the answer for a list that cannot be used, not a count. The waiting object is
    // dropped before the refusal.
    if (list->needs(reinterpret_cast<const char*>(text.data()), text.size()) == 0xFFFFFFFFu) {
        session = nullptr;
        return refuse("the descriptor list is not usable");
    }
    // Counted for the log line only; whether to wait is decided by isOver in check.
    uint32_t missing = 0;
    const vector<ListEntry>& entries = list->listEntries();
    for (uint32_t i = 0; i < entries.size(); ++i)
        if (!entries[i].present)
            ++missing;
    logStream << "needs to download " << missing << endl;
    // When the list is over already, the window opens from this call without waiting for an event.
    // Otherwise check returns at once and later events call it again.
    session->check();
    return true;
}
