#pragma once
// One field of a pane's status bar that shows a value of an object: it
// listens to the object's owner and formats the value with a convertor at
// once and after every change of that object.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/event.h"
#include "foundation/member.h"

class IConvertor;
class IObject;
class IObjectOwner;
class IStatusText;

class StatusFieldWatcher : public IBase {
public:
    StatusFieldWatcher(IObject* object, const member& field, IConvertor* convertor, bool blankWhenUnset,
                       IStatusText* text);
    ~StatusFieldWatcher() override;
    // Shows the value as it is now.
    void refresh();
    // Stops listening (the status bar went away).
    void detach();

private:
    void onChange(IEvent* event);

    Reference<IObject> object;
    Reference<IObjectOwner> owner;
    member field;
    Reference<IConvertor> convertor;
    bool blankWhenUnset;
    Reference<IStatusText> text;
    Reference<EventListener> listener;
};
