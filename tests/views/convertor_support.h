#pragma once
// Helpers shared by the convertor tests.
#include "foundation/event.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "kwt/model/ienum.h"
#include "views/convertor.h"

#include <string>
#include <vector>

inline std::string str(const string& s) { return std::string(s.data(), s.length()); }

inline string text(const std::string& s) { return string(s.data(), static_cast<uint32_t>(s.size())); }

// The values an enum lists, in its order.
inline std::vector<unsigned int> valuesOf(IEnum* e)
{
    vector<unsigned int> list;
    e->values(list);
    return std::vector<unsigned int>(list.begin(), list.end());
}

// The text that a value of type T formats to after parsing `input`, starting
// from `start`; answers "-" when validate refused the text and parse left the
// value as it was.
template <class T> std::string parseThenFormat(IConvertor* c, const std::string& input, T start)
{
    T value = start;
    c->parse(&value, text(input));
    return str(c->format(&value));
}

// Counts the events it hears: what a view does when a notifier fires.
class CountingListener : public EventListener {
public:
    void onEvent(IEvent*) override { ++calls; }
    int calls = 0;
};
