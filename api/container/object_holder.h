#pragma once
// An object holder mirrors one device object that is not part of a table: it
// reads it with CMD_GET, writes it with CMD_SET, follows notifications or
// polls, and tells its listeners when the object changed.
#include <stdint.h>

#include "api/container/command_policies.h"
#include "api/container/container_registry.h"
#include "api/object/object.h"
#include "foundation/message.h"
#include "foundation/type_ids.h"
#include "foundation/vector.h"
#include "kwt/model/object_provider.h"

class IHandler;
class ObjectHolder;

class HolderLink : public IBase {
public:
    explicit HolderLink(ObjectHolder* h) : holder(h) {}
    ObjectHolder* holder;
};

class ObjectHolder : public IObjectOwner, public IObjectProvider {
public:
    enum { TYPE_ID = TYPE_ID_OBJECT_HOLDER };

    ObjectHolder(IObject* object, const uint32_t* path, bool unregistered);
    ~ObjectHolder() override;

    void addListener(IObject* object, EventListener* listener) override;
    void removeListener(IObject* object, EventListener* listener) override;
    void commitChanges(IObject* object, EventListener* result) override;
    void refreshObject(IObject* object, uint32_t flags) override;
    bool isReady() override { return policies.loaded; }
    bool canChange() override { return policies[CommandPolicies::SET].allowed; }
    string getProviderName() override { return providerName; }
    void notifyChanged(IObject* object) override;

    void shutdown();
    void setParent(uint32_t fieldId, uint32_t value);
    uint32_t getParentValue() const { return parentValue; }
    void setPolling(uint32_t periodMs, uint32_t flags);
    IObject* getObject();
    void setGetCommand(uint32_t command, bool supported);
    void setSetCommand(uint32_t command, bool supported);
    void addPolicyListener(EventListener* listener) { policies.addListener(listener); }
    void removePolicyListener(EventListener* listener) { policies.removeListener(listener); }
    bool supportsGet() const { return policies[CommandPolicies::GET_ONE].supported; }
    bool supportsSet() const { return policies[CommandPolicies::SET].supported; }
    bool subscribe();
    bool unsubscribe();
    void refresh(uint32_t flags);
    void commit(EventListener* result);
    void* cast(unsigned int id) override { return id == TYPE_ID ? this : nullptr; }
    void lookup(const string& key, unsigned int id, IObjectConsumer* consumer) override;

    bool isRefreshing() const { return refreshing; }

    // Replies, notifications and the poll timer, through the holder's link.
    void onGetReply(const nv::message& reply);
    void onSetReply(EventListener* result, const nv::message& reply);
    void onNotify(const nv::message& msg);
    void onPolicies(const nv::message& reply);
    void onPollTick();

private:
    // The request's start; false when the parent value is still unknown and
    // nothing may be sent.
    bool startRequest(nv::message& msg);
    void changed();
    void applyLoginPolicy();
    void startPollTimer();
    void stopPollTimer();

    // What a reply reaches first, side by side: a status tick applies one
    // to each of many holders, whose lines would not stay cached.
    Reference<IObject> object;
    vector<EventListener*> listeners; // counted
    bool refreshing;
    CommandPolicies policies;
    uint32_t path[7];
    // Null until the first message sent (ownHandler).
    Reference<IHandler> handler;
    IHandler* ownHandler();
    Reference<EventListener> subscription;
    uint32_t parentField;
    uint32_t parentValue;
    uint32_t pollPeriod;
    uint32_t pollFlags;
    Reference<EventListener> pollTimer;
    bool permissionsRead;
    bool registered;
    bool shutDown;
    string providerName;
    Reference<HolderLink> link;
};

// A new holder (count 0) of the object under the path; unregistered keeps it
// out of the holder registry.
ObjectHolder* createObjectHolder(IObject* object, const uint32_t* path, bool unregistered);
