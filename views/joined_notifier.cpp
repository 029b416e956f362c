/*
 * Lets a listener subscribe to two notifiers through one object. The joined notifier keeps no
 * listener list of its own: it hands the same listener to both, so a removal must name the
 * listener that was added.
 */
#include "views/joined_notifier.h"

namespace {

class JoinedNotifier : public IListener {
public:
    JoinedNotifier(IListener* a, IListener* b) : first(a), second(b) {}
    ~JoinedNotifier() override
    {
        second = nullptr;
        first = nullptr;
    }
    void* cast(unsigned int) override { return nullptr; }
    void addListener(EventListener* listener) override
    {
        first->addListener(listener);
        second->addListener(listener);
    }
    void removeListener(EventListener* listener) override
    {
        first->removeListener(listener);
        second->removeListener(listener);
    }

private:
    Reference<IListener> first;
    Reference<IListener> second;
};

} // namespace

IListener* joinNotifiers(IListener* first, IListener* second)
{
    // With both null the result is null too.
    if (!first)
        return second;
    if (!second)
        return first;
    return new JoinedNotifier(first, second);
}
