#include "kwt/view/hide_passwords_value.h"

#include "kwt/model/event_source.h"
#include "views/hide_passwords.h"

namespace {

// Reads the switch at every ask, so it follows whichever switch is
// installed; listeners go to that switch's notifier.
class HidePasswordsValue : public IValue {
public:
    void* getValue() override
    {
        hidden = getHidePasswords();
        return &hidden;
    }
    void addValueListener(EventListener* listener) override
    {
        if (EventSource* source = getHidePasswordsNotifier())
            source->addListener(listener);
    }
    void removeValueListener(EventListener* listener) override
    {
        if (EventSource* source = getHidePasswordsNotifier())
            source->removeListener(listener);
    }

private:
    bool hidden = true;
};

} // namespace

IValue* getHidePasswordsValue()
{
    static Reference<IValue> value(new HidePasswordsValue());
    return value.get();
}
