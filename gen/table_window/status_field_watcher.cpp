/*
 * Keeps one status text in step with one field of an object. The constructor subscribes at the
 * object's owner and shows the value; each change notice runs refresh() again until detach().
 */
#include "gen/table_window/status_field_watcher.h"

#include "api/object/object.h"
#include "api/object/object_owner.h"
#include "kwt/status_bar/status_text.h"
#include "views/convertor.h"

StatusFieldWatcher::StatusFieldWatcher(IObject* watched, const member& m, IConvertor* c, bool blank, IStatusText* t)
    : object(watched), convertor(c), blankWhenUnset(blank), text(t)
{
    // The member is initialized from the caller's here and must be paired with destroy() in the
    // destructor.
    init(field, m);
    owner = watched ? watched->getOwner() : nullptr;
    listener = createListener<StatusFieldWatcher>(this, &StatusFieldWatcher::onChange);
    if (owner)
        owner->addListener(object, listener);
    refresh();
}

StatusFieldWatcher::~StatusFieldWatcher()
{
    detach();
    destroy(field);
}

void StatusFieldWatcher::detach()
{
    if (owner && listener)
        owner->removeListener(object, listener);
    // Clearing the owner makes a second detach(), such as the destructor's after the pane's, do
    // nothing.
    owner = nullptr;
}

void StatusFieldWatcher::refresh()
{
    if (!text)
        return;
    if (!object || !convertor || !field.type) {
        text->setText(string());
        return;
    }
    // The field's offset counts from the IObject part, hence the cast before the byte arithmetic.
    const void* value = reinterpret_cast<const unsigned char*>(static_cast<IObject*>(object.get())) + field.offset;
    if (blankWhenUnset && !convertor->hasValue(value))
        text->setText(string());
    else
        text->setText(convertor->format(value));
}

void StatusFieldWatcher::onChange(IEvent*) { refresh(); }
