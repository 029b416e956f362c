#include "tests/views/view_fixture.h"

#include "kwt/model/empty_event.h"

StringConvertor::StringConvertor(bool withNotifier)
{
    if (withNotifier)
        changes = createEventSource();
}

bool StringConvertor::validate(const string& text)
{
    std::string t(text.data(), text.length());
    return t.find_first_of(rejected) == std::string::npos;
}

void StringConvertor::announce()
{
    Reference<IEvent> e(createEmptyEvent());
    changes->fire(e.get());
}

std::string textOf(IWindow* w)
{
    string t = w->getText();
    return std::string(t.data(), t.length());
}
