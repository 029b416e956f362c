#pragma once
// How a view set hears of its object's changes: through the object's owner,
// an object map or a holder alike (both tell listeners per object).
#include "api/object/object.h"
#include "api/object/object_owner.h"
#include "kwt/view/object_views.h"

class OwnerChanges : public IObjectChanges {
public:
    // The object must outlive the adapter (the view set holds both).
    OwnerChanges(IObjectOwner* owner, IObject* object) : owner(owner), object(object) {}
    void addObjectListener(IBase*, EventListener* listener) override { owner->addListener(object, listener); }
    void removeObjectListener(IBase*, EventListener* listener) override { owner->removeListener(object, listener); }

private:
    Reference<IObjectOwner> owner;
    IObject* object;
};

// A view set of the object that follows it through its owner (none: a set
// that hears of no change).
IObjectViews* createOwnedViews(IObject* object);
