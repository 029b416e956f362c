/*
 * Adds absence to an inner view: the convertor tells whether the record has a value, supplies a
 * default and clears it. The notifier is kept from construction, so the destructor detaches from
 * the same object.
 */
#include "kwt/view/wrapped_view.h"

#include "foundation/event.h"

WrappedView::WrappedView(const string& title, void* value, IConvertor* convertor, IView* inner)
    : OptEditView(title, inner, string(), nullptr, nullptr), value(value), convertor(convertor),
      notifier(convertor->notifier()),
      notifierListener(createListener<WrappedView>(this, &WrappedView::convertorChanged))
{
    if (notifier)
        notifier->addListener(notifierListener.get());
}

WrappedView::~WrappedView()
{
    if (notifier)
        notifier->removeListener(notifierListener.get());
}

void WrappedView::storeProvided(bool p)
{
    if (!p)
        convertor->clear(value);
}

void WrappedView::setProvided(bool provide)
{
    if (provide) {
        // A value already present is kept; only an absent one gets the default.
        if (!convertor->hasValue(value))
            convertor->setDefault(value);
        return;
    }
    // Clears the inner view's live value only; the record waits for storeProvided.
    if (void* live = inner->getValue())
        convertor->clear(live);
}

void WrappedView::convertorChanged(IEvent*)
{
    if (!isModified() && !provided)
        load();
}

IView* wrappedView(const string& title, void* value, IConvertor* convertor, IView* inner)
{
    return new WrappedView(title, value, convertor, inner);
}
