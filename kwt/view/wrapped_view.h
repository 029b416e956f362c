#pragma once
// An optional value that the record marks absent through its convertor:
// not provided shows the default, storing it clears the value.
#include "kwt/view/opt_edit_view.h"

class WrappedView : public OptEditView {
public:
    WrappedView(const string& title, void* value, IConvertor* convertor, IView* inner);
    ~WrappedView() override;

    void* getValue() override { return inner->getValue(); }
    bool hasStoredValue() override { return convertor->hasValue(value); }
    void storeProvided(bool p) override;
    void setProvided(bool provide) override;

private:
    void convertorChanged(IEvent*);

    void* value;
    Reference<IConvertor> convertor;
    Reference<IListener> notifier;
    Reference<EventListener> notifierListener;
};

IView* wrappedView(const string& title, void* value, IConvertor* convertor, IView* inner);
