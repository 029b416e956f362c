/*
 * Gives view tests a text convertor and an enumeration they can change mid-test, each reporting
 * changes through an event source created only on request.
 */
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
    // Matches any single character of rejected, so "xy" refuses "day"; an empty set accepts every
    // text.
    return t.find_first_of(rejected) == std::string::npos;
}

void StringConvertor::announce()
{
    Reference<IEvent> e(createEmptyEvent());
    // Needs changes to be set, as withNotifier does.
    changes->fire(e.get());
}

std::string textOf(IWindow* w)
{
    string t = w->getText();
    return std::string(t.data(), t.length());
}

#include "kwt/model/enum_event.h"

TestEnum::TestEnum(std::map<unsigned int, std::string> e, bool withNotifier) : entries(e)
{
    if (withNotifier)
        changes = createEventSource();
}

void TestEnum::values(vector<unsigned int>& list)
{
    // Ascending by value, the map's order.
    for (const auto& e : entries)
        list.add(e.first);
}

bool TestEnum::name(unsigned int value, string* text)
{
    auto it = entries.find(value);
    if (it == entries.end())
        return false;
    // A null text just asks whether the value exists.
    if (text)
        *text = it->second.c_str();
    return true;
}

void TestEnum::set(std::map<unsigned int, std::string> e)
{
    // Replaced before firing, so listeners reading back see the new entries.
    entries = e;
    if (changes) {
        Reference<IEnumEvent> event(createEnumEvent(4, 0xFFFFFFFFu, false));
        changes->fire(event.get());
    }
}
