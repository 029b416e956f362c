/*
 * Drives a set of views as one and collects their asynchronous validations into a single answer. A
 * caller runs validate first, which counts the views still working, then isValidating to leave a
 * listener that is told when the count reaches zero. Each pass has its own listener object and
 * number, so late answers cannot disturb a newer count. Change events for the object lead to
 * update, except for its removal.
 */
#include "kwt/view/object_views.h"

#include "foundation/event.h"
#include "kwt/model/empty_event.h"
#include "kwt/model/enum_event.h"

#include <string.h>

namespace {

class ObjectViews;

// One validation pass's listener: a view that ends its validation after a
// newer pass began tells a listener whose pass is over, which counts
// nothing down.
class PassListener : public EventListener {
public:
    PassListener(ObjectViews* owner, uint32_t pass) : owner(owner), pass(pass) {}
    void onEvent(IEvent*) override;
    ObjectViews* owner; // cleared when the set goes
    uint32_t pass;
};

class ObjectViews : public IObjectViews {
public:
    ObjectViews(IBase* object, IObjectChanges* changes)
        : object(object), changes(changes),
          objectListener(createListener<ObjectViews>(this, &ObjectViews::objectChanged)), pass(0), pending(0)
    {
        if (changes)
            changes->addObjectListener(object, objectListener.get());
    }

    // Views may still hold the pass listener after the set is gone, so its back pointer is cleared
    // rather than left dangling.
    ~ObjectViews() override
    {
        if (changes)
            changes->removeObjectListener(object.get(), objectListener.get());
        if (passListener)
            passListener->owner = nullptr;
    }

    void add(const char* name, IView* view) override
    {
        names.add(name);
        views.add(Reference<IView>(view));
    }

    IView* find(const char* name) override
    {
        if (!name)
            return nullptr;
        for (uint32_t i = 0; i < views.size(); ++i) {
            if (names[i] && strcmp(names[i], name) == 0)
                return views[i].get();
        }
        return nullptr;
    }

    IBase* getObject() override { return object.get(); }

    bool validate(string& title, string& text) override
    {
        // The old pass is cut off before the new one starts counting, and its waiting listener is
        // dropped without being told.
        if (passListener)
            passListener->owner = nullptr;
        passListener = new PassListener(this, ++pass);
        waiting = nullptr;
        pending = 0;
        IView* first = nullptr;
        for (uint32_t i = 0; i < views.size(); ++i) {
            IView* v = views[i].get();
            if (!v->isEnabled() || !v->isVisible() || v->isValid())
                continue;
            if (!first)
                first = v;
            // A view still validating counts as invalid here, so validate returns false for it
            // too; the caller tells the cases apart through isValidating.
            if (v->isValidating(passListener.get()))
                ++pending;
        }
        if (!first)
            return true;
        first->reportError(title, text);
        return false;
    }

    bool isValidating(EventListener* listener) override
    {
        if (pending == 0)
            return false;
        // Only one listener is kept: a later call replaces the earlier one.
        waiting = listener;
        return true;
    }

    void cancelValidation() override
    {
        if (pending == 0)
            return;
        // Cleared first, so that views ending their validation during the loop lower the count
        // without telling anyone.
        waiting = nullptr;
        for (uint32_t i = 0; i < views.size(); ++i)
            views[i]->cancelValidation();
    }

    bool isModified() override
    {
        for (uint32_t i = 0; i < views.size(); ++i) {
            if (views[i]->isModified())
                return true;
        }
        return false;
    }

    void load() override
    {
        for (uint32_t i = 0; i < views.size(); ++i)
            views[i]->load();
    }

    void store() override
    {
        for (uint32_t i = 0; i < views.size(); ++i)
            views[i]->store();
    }

    void update() override
    {
        for (uint32_t i = 0; i < views.size(); ++i)
            views[i]->update();
    }

    void validationEnded(uint32_t endedPass)
    {
        // The zero test also keeps the unsigned count from wrapping when more ends arrive than
        // were counted.
        if (endedPass != pass || pending == 0)
            return;
        if (--pending == 0 && waiting) {
            // The listener is moved to a local before the call: it stays alive throughout, and may
            // start another validation whose own waiting listener is not wiped afterwards.
            Reference<EventListener> told(waiting);
            waiting = nullptr;
            Reference<IEvent> e(createEmptyEvent());
            told->onEvent(e.get());
        }
    }

private:
    void objectChanged(IEvent* event)
    {
        // Change events of the map are enumeration events typed by kind.
        if (static_cast<IEnumEvent*>(event)->getType() != OBJECT_REMOVED_KIND)
            update();
    }

    Reference<IBase> object;
    Reference<IObjectChanges> changes;
    Reference<EventListener> objectListener;
    vector<Reference<IView>> views;
    // Runs parallel to views: the same index names the same view.
    vector<const char*> names;
    Reference<EventListener> waiting;
    Reference<PassListener> passListener;
    uint32_t pass;
    uint32_t pending;
};

void PassListener::onEvent(IEvent*)
{
    if (owner)
        owner->validationEnded(pass);
}

} // namespace

IObjectViews* createObjectViews(IBase* object, IObjectChanges* changes) { return new ObjectViews(object, changes); }
