/*
 * Plays the part of a form field whose number the test changes by hand. A list reads it through
 * getValue and registers a listener. The set method stores the number first and then calls the
 * listeners, so they already read the new value.
 */
#pragma once
// A test form's field: a live u32 value (or none) that tells its listeners
// when the test sets it.
#include <stdint.h>

#include <vector>

#include "foundation/event.h"
#include "kwt/view/aview.h"

class FieldView : public AView {
public:
    explicit FieldView(uint32_t v, bool live = true) : value(v), live(live) {}
    void* getValue() override { return live ? &value : nullptr; }
    void addValueListener(EventListener* l) override { listeners.push_back(l); }
    void removeValueListener(EventListener* l) override
    {
        for (size_t i = 0; i < listeners.size(); ++i)
            if (listeners[i].get() == l) {
                listeners.erase(listeners.begin() + static_cast<long>(i));
                return;
            }
    }
    IWindow* createEditor(IWindow*) override { return nullptr; }
    void load() override {}
    bool isVisible() override { return true; }
    void set(uint32_t v)
    {
        value = v;
        // A copy is walked because a listener may remove itself while being called; its references
        // also keep each listener alive until then.
        std::vector<Reference<EventListener>> now = listeners;
        for (auto& l : now)
            l->onEvent(nullptr);
    }
    uint32_t value;
    bool live;
    std::vector<Reference<EventListener>> listeners;
};
