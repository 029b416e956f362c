/*
 * Drives one form object through a device wizard. next sends the form packed over the last known
 * state, SetupReply carries the answer to onReply, and onReply ends the wizard, stays on the page
 * or steps forward. pageNumbers is the trail of visited pages and pageIndex the place in it, so
 * back and a known next only move the index. The state listener hears of the outcome through
 * notify.
 */
#include "api/container/setup_manager.h"

#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/message_event.h"
#include "api/container/container_registry.h"
#include "api/container/provider_name.h"
#include "api/packer/ipacker.h"
#include "foundation/stream.h"
#include "kwt/model/object_provider.h"

namespace {

const uint32_t PAGE_KEY = nv::FIELD_MESSAGE | STD_PAGE;
const uint32_t PAGENO_KEY = nv::FIELD_U32 | STD_PAGENO;
const uint32_t DESCR_KEY = nv::FIELD_STRING | STD_DESCR;
const uint32_t FINISHED_KEY = nv::FIELD_BOOL | STD_FINISHED;
const uint32_t ERRSTR_KEY = nv::FIELD_STRING | SYS_ERRSTR;
// The error code of a page the device refuses: the wizard stays on it.
const uint32_t PAGE_REFUSED = 0xfe0008;

class SetupManager;

// Shared by the manager and its replies still under way. It is counted and so can outlive the
// manager, whose destructor sets the pointer to null; a late reply then does nothing.
class SetupLink : public IBase {
public:
    explicit SetupLink(SetupManager* m) : manager(m) {}
    SetupManager* manager;
};

class SetupManager : public ISetupManager, public IObjectProvider {
public:
    SetupManager(IObject* o, const uint32_t* p);
    ~SetupManager() override;

    void addListener(IObject* o, EventListener* listener) override
    {
        if (o == object.get())
            addListener(listener);
    }
    void removeListener(IObject* o, EventListener* listener) override
    {
        if (o == object.get())
            removeListener(listener);
    }
    // Committing the form sends the current page to the device, even when a later page was visited
    // before.
    void commitChanges(IObject*, EventListener*) override { next(false); }
    void refreshObject(IObject*, uint32_t) override {}
    bool isReady() override { return true; }
    bool canChange() override { return true; }
    string getProviderName() override { return providerName; }
    void notifyChanged(IObject*) override {}
    void addListener(EventListener* listener) override { listeners.add(listener); }
    void removeListener(EventListener* listener) override;
    IObject* getObject() override { return object; }
    // The index is in range because reset leaves one entry and each step forward in onReply leaves
    // exactly pageIndex + 1 of them.
    uint32_t getPageNumber() override { return pageNumbers[pageIndex]; }
    string getPageText() override { return pageIndex < pageTexts.size() ? pageTexts[pageIndex] : string(); }
    bool isFirstPage() override { return pageIndex == 0; }
    void reset() override;
    void next(bool knownPage) override;
    void back() override;
    void setStateListener(EventListener* listener) override { stateListener = listener; }
    void clearStateListener(EventListener* listener) override
    {
        // Only the listener now set can clear itself, so a former one leaves its successor in
        // place.
        if (stateListener.get() == listener)
            stateListener = nullptr;
    }
    void setPageCount(uint32_t pages) override { pageCount = pages; }
    void* cast(unsigned int id) override { return id == TYPE_ID ? static_cast<ISetupManager*>(this) : nullptr; }
    void lookup(const string&, unsigned int, IObjectConsumer* consumer) override
    {
        if (consumer)
            consumer->objectFound(object);
    }

    void onReply(const nv::message& reply);

private:
    void notify(bool done, const string& text);

    Reference<IObject> object;
    uint32_t path[MAX_PATH_IDS + 1];
    vector<Reference<EventListener>> listeners;
    Reference<EventListener> stateListener;
    vector<uint32_t> pageNumbers;
    vector<string> pageTexts;
    uint32_t pageIndex;
    uint32_t pageCount;
    nv::message state;
    Reference<SetupLink> link;
    string providerName;
};

class SetupReply : public EventListener {
public:
    explicit SetupReply(SetupLink* l) : link(l) {}
    void onEvent(IEvent* event) override
    {
        // Without an event the manager gets an empty message, which names no page, so the wizard
        // does not move on.
        if (SetupManager* m = link->manager)
            m->onReply(event ? static_cast<IMessageEvent*>(event)->getMessage() : nv::message());
    }
    Reference<SetupLink> link;
};

SetupManager::SetupManager(IObject* o, const uint32_t* p) : object(o), pageIndex(0), pageCount(0)
{
    copyPath(path, p);
    link = new SetupLink(this);
    if (object)
        object->setOwner(this);
    // No state listener is set yet, so this only starts the trail at page 1 and tells nobody.
    reset();
    // The marker keeps this name apart from that of a map with the same path. The path must be
    // copied before this.
    providerName = containerProviderName(path, PROVIDER_SETUP);
    registerProvider(providerName, this);
}

SetupManager::~SetupManager()
{
    unregisterProvider(providerName, this);
    link->manager = nullptr;
    // The object may have another owner by now, and that one must stay.
    if (object && object->getOwner() == this)
        object->setOwner(nullptr);
}

void SetupManager::removeListener(EventListener* listener)
{
    for (uint32_t i = 0; i < listeners.size(); ++i)
        if (listeners[i].get() == listener) {
            listeners.erase(listeners.begin() + i);
            return;
        }
}

void SetupManager::notify(bool done, const string& text)
{
    if (!stateListener)
        return;
    // The listener may clear or replace itself while it hears the event; this reference keeps it
    // alive until onEvent returns.
    Reference<EventListener> hold(stateListener);
    Reference<IEvent> event(new SetupStateEvent(done, text));
    hold->onEvent(event);
}

void SetupManager::reset()
{
    state = nv::message();
    pageNumbers.clear();
    pageNumbers.add(1);
    pageIndex = 0;
    notify(false, string());
}

void SetupManager::back()
{
    if (pageIndex == 0)
        return;
    --pageIndex;
    notify(false, string());
}

void SetupManager::next(bool knownPage)
{
    // With the trail 1, 3, 4 and the index at 1, a known page moves to 4 without a request. At
    // index 2 nothing follows, so the form is sent.
    if (knownPage && pageIndex + 1 < pageNumbers.size()) {
        ++pageIndex;
        notify(false, string());
        return;
    }
    // Starting from the device's last state sends back the fields that the object's packer does
    // not write.
    nv::message page(state);
    if (object && object->getPacker())
        object->getPacker()->pack(page, object);
    nv::message msg;
    msg.setMessage(PAGE_KEY, page);
    msg.setU32(PAGENO_KEY, pageNumbers[pageIndex]);
    // With an empty path nothing is sent, and no state event follows.
    if (path[0] != PATH_END)
        getGlobalHandler()->requestCommand(CMD_SETFORM, path, msg, new SetupReply(link), 0);
}

void SetupManager::onReply(const nv::message& reply)
{
    // A listener told below may release the manager, so it is held until this method returns.
    Reference<ISetupManager> self(this);
    uint32_t code = 0;
    if (isError(reply, &code, nullptr)) {
        string text = reply.getString(ERRSTR_KEY, string());
        if (text.empty())
            text = "failed";
        // A refused page gives done = false and can be sent again; another error code gives done =
        // true. The trail and the state stay as they were in both cases.
        notify(code != PAGE_REFUSED, text);
        return;
    }
    if (reply.getBool(FINISHED_KEY, false)) {
        // reset tells the listener too, so it hears two events: first page 1 to be shown, then the
        // end with its text.
        reset();
        notify(true, reply.getString(DESCR_KEY, string()));
        return;
    }
    // Pages are numbered from 1: an answer naming no page of the wizard is
    // refused, and the wizard stays where it is.
    uint32_t number = reply.getU32(PAGENO_KEY, 0);
    // With a pageCount of 3, page 3 is accepted and page 4 refused; with a pageCount of 0, only
    // page 0 is refused.
    if (number == 0 || (pageCount != 0 && number > pageCount)) {
        logStream << "setup: the device answered page " << number << ", which the wizard does not have" << endl;
        notify(false, string());
        return;
    }
    if (reply.hasField(PAGE_KEY))
        state = reply.getMessage(PAGE_KEY, nv::message());
    if (object && object->getPacker())
        object->getPacker()->unpack(state, object);
    // Cutting the trail at the new index drops later pages from an earlier visit. With 1, 2, 5 at
    // index 1 and the answer 3, the index becomes 2 and the trail 1, 2, 3. pageTexts gets the same
    // length, with an empty text for the first page.
    ++pageIndex;
    pageNumbers.resize(pageIndex, 0);
    pageNumbers.add(number);
    pageTexts.resize(pageIndex, string());
    pageTexts.add(reply.getString(DESCR_KEY, string()));
    notify(false, string());
}

} // namespace

ISetupManager* createSetupManager(IObject* object, const uint32_t* path) { return new SetupManager(object, path); }

ISetupManager* createSetupManager(void* (*creator)(const nv::message&), const uint32_t* path)
{
    // The creator's void pointer must have been made from an IObject pointer, since this cast
    // cannot adjust it from another base.
    return new SetupManager(static_cast<IObject*>(creator(nv::message())), path);
}
