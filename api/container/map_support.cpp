// The small pieces of the containers: map events, edit outcomes, the command
// policies and the function object factory.
#include "api/container/command_policies.h"
#include "api/container/map_event.h"
#include "api/packer/ipacker.h"
#include "api/container/object_factory.h"
#include "api/container/object_map.h"
#include "api/object/object.h"
#include "kwt/model/empty_event.h"

MapEvent::MapEvent(IGenericMap* map, uint32_t kind, uint32_t index, bool more)
    : source(map), sender(map), eventKind(kind), eventIndex(index), moreFollow(more)
{
    // The event may be kept after its sender has let go of the map, so it counts the map itself;
    // the destructor gives that back.
    if (source)
        source->addRef();
}

MapEvent::~MapEvent()
{
    if (source)
        source->release();
}

MapAppendedEvent::MapAppendedEvent(IGenericMap* map, const vector<uint32_t>& appended)
    : MapEvent(map, MAP_RESET, 0xFFFFFFFFu, false), ids(appended)
{
}

void* MapAppendedEvent::cast(unsigned int id)
{
    // The cast to IAppendedRows comes before the change to void*, because that base lies at
    // another address than the event.
    return id == IAppendedRows::TYPE_ID ? static_cast<IAppendedRows*>(this) : MapEvent::cast(id);
}

ObjectResultEvent::ObjectResultEvent(IObject* object, bool failed) : target(object), didFail(failed)
{
    if (target)
        target->addRef();
}

ObjectResultEvent::~ObjectResultEvent()
{
    if (target)
        target->release();
}

void answerResult(EventListener* result, IObject* object, bool failed)
{
    if (!result)
        return;
    // The listener may drop its last outside reference while it handles the outcome, so it is held
    // until onEvent() returns.
    Reference<EventListener> hold(result);
    Reference<IEvent> event(new ObjectResultEvent(object, failed));
    result->onEvent(event);
}

CommandPolicies::CommandPolicies(bool addRemove) : loaded(false)
{
    // Nothing is allowed at first: an entry can be supported and still stay closed until
    // setPolicy() opens it. MOVE has no command until setCommand() gives it one.
    entries[GET_ALL] = CommandEntry{CMD_GETALL, true, false};
    entries[GET_ONE] = CommandEntry{CMD_GETOBJ, true, false};
    entries[SET] = CommandEntry{CMD_SETOBJ, true, false};
    entries[ADD] = CommandEntry{CMD_ADDOBJ, addRemove, false};
    entries[REMOVE] = CommandEntry{CMD_REMOVEOBJ, addRemove, false};
    entries[MOVE] = CommandEntry{NO_COMMAND, false, false};
    entries[CREDIT] = CommandEntry{CMD_CREDIT, true, false};
}

CommandPolicies::~CommandPolicies()
{
    for (uint32_t i = 0; i < listeners.size(); ++i)
        listeners[i]->release();
}

void CommandPolicies::setCommand(Entry e, uint32_t command, bool supported)
{
    entries[e].command = command;
    // An entry without a command cannot be supported, whatever the caller passes.
    entries[e].supported = command != NO_COMMAND && supported;
}

bool CommandPolicies::setPolicy(uint32_t command, bool allowed)
{
    bool known = false;
    for (uint32_t i = 0; i < ENTRIES; ++i) {
        // The walk does not stop at the first hit, since several entries may share one command and
        // all of them must follow the policy.
        if (entries[i].command != command)
            continue;
        // Known even when the entry is not supported: the answer tells whether the command belongs
        // to this map, not whether anything changed.
        known = true;
        if (entries[i].supported)
            entries[i].allowed = allowed;
    }
    return known;
}

void CommandPolicies::addListener(EventListener* listener)
{
    listener->addRef();
    listeners.add(listener);
}

void CommandPolicies::removeListener(EventListener* listener)
{
    // Removes every entry of the listener. The index stays put after an erase, because the next
    // entry has moved into that place.
    for (uint32_t i = 0; i < listeners.size();) {
        if (listeners[i] == listener) {
            listeners[i]->release();
            listeners.erase(listeners.begin() + i);
        } else {
            ++i;
        }
    }
}

void CommandPolicies::announce()
{
    // A listener may remove itself while it hears the news.
    vector<EventListener*> now = listeners;
    // All are counted before the first is told, so a listener that another one removes is still
    // there when its turn comes. Each count is given back right after its call.
    for (uint32_t i = 0; i < now.size(); ++i)
        now[i]->addRef();
    for (uint32_t i = 0; i < now.size(); ++i) {
        Reference<IEvent> event(createEmptyEvent());
        now[i]->onEvent(event);
        now[i]->release();
    }
}

namespace {

class FunctionObjectFactory : public IObjectFactory {
public:
    FunctionObjectFactory(ObjectCreator c, uint32_t field) : creator(c), typeField(field) {}
    void setCreator(ObjectCreator c) override { creator = c; }
    IPacker* getPacker() override
    {
        // The packer is learned from a sample object made of an empty message, once, and then
        // kept. If the creator makes no object, the answer is null and the next call tries again.
        if (!kind) {
            IObject* sample = create(nv::message());
            if (sample) {
                // Counting the sample up and down frees it when nobody else holds it; `kind` has
                // its own reference to the packer by then.
                sample->addRef();
                kind = sample->getPacker();
                sample->release();
            }
        }
        return kind;
    }
    // The creator of the message's type, or the one creator.
    IObject* create(const nv::message& msg) override
    {
        ObjectCreator chosen = creator;
        // The field key is built from the U32 type bits and the low 27 bits of typeField. A
        // message without that field, or with a value that no type was added for, falls back to
        // the general creator.
        if (typeField != NO_OBJECT_ID && msg.hasU32(nv::FIELD_U32 | (typeField & 0x07FFFFFFu))) {
            uint64_t value = msg.getU32(nv::FIELD_U32 | (typeField & 0x07FFFFFFu), 0);
            for (uint32_t i = 0; i < types.size(); ++i) {
                if (types[i].typeValue == value) {
                    chosen = types[i].creator;
                    // The first type added for a value wins; a later one with the same value is
                    // not reached.
                    break;
                }
            }
        }
        IObject* object = chosen ? static_cast<IObject*>(chosen(msg)) : nullptr;
        // The new object starts without an id, whatever the creator set; the caller gives it one.
        if (object)
            object->setID(NO_OBJECT_ID);
        return object;
    }
    IObject* createByType(uint64_t typeValue) override
    {
        nv::message typed;
        // Builds a message that holds just the type, so that create() makes the choice. Without a
        // type field the message stays empty and the general creator is used for every value.
        if (typeField != NO_OBJECT_ID)
            typed.setU32(nv::FIELD_U32 | (typeField & 0x07FFFFFFu), static_cast<uint32_t>(typeValue));
        return create(typed);
    }
    void addType(uint64_t typeValue, const string& name, ObjectCreator c, bool listed) override
    {
        types.add(Type{typeValue, name, c, listed});
    }
    void listTypes(vector<Listed>& kinds) override
    {
        // Types added with `listed` false are left out here, though create() still makes objects
        // of them.
        for (uint32_t i = 0; i < types.size(); ++i)
            if (types[i].listed)
                kinds.add(Listed{types[i].name, types[i].typeValue});
    }

private:
    struct Type {
        uint64_t typeValue;
        string name;
        ObjectCreator creator;
        bool listed;
    };
    ObjectCreator creator;
    uint32_t typeField;
    vector<Type> types;
    Reference<IPacker> kind;
};

} // namespace

IObjectFactory* createFunctionFactory(ObjectCreator creator, uint32_t typeField)
{
    return new FunctionObjectFactory(creator, typeField);
}
