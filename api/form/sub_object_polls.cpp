/*
 * Gives each sub-object a holder that reads it under the main object's id. add() sets the holder
 * up and starts its first read. If the main object sits in an object source but has no id yet, one
 * listener waits for its added event, then keys and refreshes the holders. end() undoes all this,
 * and the destructor calls it.
 */
#include "api/form/sub_object_polls.h"

#include "api/container/map_event.h"
#include "api/container/object_holder.h"
#include "api/container/object_map.h"
#include "api/object/object.h"
#include "api/object/object_owner.h"
#include "foundation/event.h"
#include "foundation/message_fields.h"

SubObjectPolls::SubObjectPolls(IObject* o) : main(o) {}

SubObjectPolls::~SubObjectPolls() { end(); }

ObjectHolder* SubObjectPolls::add(IObject* sub, const uint32_t* path, uint32_t getCommand, uint32_t periodMs)
{
    if (!sub || !path)
        return nullptr;
    Reference<ObjectHolder> holder(createObjectHolder(sub, path, false));
    IObjectOwner* owner = main ? main->getOwner() : nullptr;
    bool inMap = owner && owner->cast(TYPE_ID_OBJECT_SOURCE);
    // Keyed by the main object's id: a holder whose parent value is still
    // unknown sends nothing.
    if (inMap)
        holder->setParent(STD_ID, main->getID());
    holder->setGetCommand(getCommand, true);
    if (periodMs)
        holder->setPolling(periodMs, 0);
    holders.add(holder);
    holder->refresh(0);
    // One listener serves the whole list, so further sub-objects do not add another.
    if (inMap && !main->hasID() && !addedListener) {
        addedListener = createListener<SubObjectPolls>(this, &SubObjectPolls::onMainObjectEvent);
        owner->addListener(main.get(), addedListener.get());
    }
    return holder.get();
}

void SubObjectPolls::onMainObjectEvent(IEvent* event)
{
    if (static_cast<MapEvent*>(event)->kind() != MAP_ADDED || !main->hasID())
        return;
    // Detached while addedListener still points to it, since the owner needs that pointer.
    if (IObjectOwner* owner = main->getOwner())
        owner->removeListener(main.get(), addedListener.get());
    addedListener = nullptr;
    // The sub-objects can be read now that their key is known.
    for (Reference<ObjectHolder>& holder : holders) {
        holder->setParent(STD_ID, main->getID());
        holder->refresh(0);
    }
}

void SubObjectPolls::end()
{
    for (Reference<ObjectHolder>& holder : holders)
        holder->shutdown();
    holders.clear();
    // A listener exists only if main was not null, so main needs no test here.
    if (addedListener) {
        if (IObjectOwner* owner = main->getOwner())
            owner->removeListener(main.get(), addedListener.get());
        addedListener = nullptr;
    }
}
