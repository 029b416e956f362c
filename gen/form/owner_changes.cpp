/*
 * Ties a new view set to its object's owner, when there is one.
 */
#include "gen/form/owner_changes.h"

IObjectViews* createOwnedViews(IObject* object)
{
    IObjectOwner* owner = object->getOwner();
    Reference<IObjectChanges> changes(owner ? new OwnerChanges(owner, object) : nullptr);
    return createObjectViews(object, changes.get());
}
