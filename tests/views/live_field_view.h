#pragma once
// A test form's field: a live u32 value (or none) that tells its listeners
// when the test sets it.
#include <stdint.h>

#include <vector>

#include "foundation/event.h"
#include "kwt/view/iview.h"

class FieldView : public IView {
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
    IWindow* createTitle() override { return nullptr; }
    IWindow* createEditor(IWindow*) override { return nullptr; }
    void load() override {}
    void store() override {}
    bool isModified() override { return false; }
    void enable() override {}
    void disable() override {}
    bool isEnabled() override { return true; }
    bool isVisible() override { return true; }
    bool isValid() override { return true; }
    void reportError(string&, string&) override {}
    void set(uint32_t v)
    {
        value = v;
        std::vector<Reference<EventListener>> now = listeners;
        for (auto& l : now)
            l->onEvent(nullptr);
    }
    uint32_t value;
    bool live;
    std::vector<Reference<EventListener>> listeners;
};
