// The older stand-in's object windows and views: each view shows and
// takes its member's value as text, the window records its rows by tab
// with their groups, and a group's rows show while every condition bound
// to it holds (the plug-in's predicate over the view's member). A test
// opens a row's window, types into its views and reads what shows.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "plugins/host_older/older_object_window.h"
#include "plugins/host_older/older_base.h"
#include "tests/plugin_host/older/standin_object_window.h"
#include "tests/plugin_host/older/standin_older_api.h"
#include "tests/plugin_host/older/standin_helpers.h"

// Gives a settings object's members text views: the views keep bare pointers to the members, so a
// typed text that passes its check lands in the member itself and the shown text is read back from
// there. The factory functions make the views, and HostObjectWindow gathers them as rows next to
// tabs, conditions, components and buttons, with counted references that its destructor lets go. A
// text typed by caption goes to the row's view and, once taken, to that view's listeners, while
// conditions are evaluated anew at each recording. showObjectWindow places one window in
// shownForm, and the extern "C" functions work on that one. Components must be added before the
// first finish, which is what builds them.
WAVOR2_BEGIN

namespace {

std::string number(unsigned long long n)
{
    // The largest 64-bit value has 20 digits, so 24 characters hold it with its ending zero.
    char t[24];
    snprintf(t, sizeof t, "%llu", n);
    return t;
}

// Every view of the stand-in: what it is, what it shows, and the text a
// user types into it (false: refused, the value unchanged). Its listeners
// hear each value the user typed and the view took.
class HostView : public Counted<IView> {
public:
    ~HostView() override
    {
        // Gives back the reference addListener took for each listener that has not left by now.
        for (IViewListener* l : listeners)
            l->release();
    }
    // Names the sort of view with the limits and options it was made with; a recording prints it
    // in front of the shown value.
    virtual std::string kind() = 0;
    virtual std::string shown() = 0;
    // Stores the text but tells no listener: HostObjectWindow::type calls changed() after a true
    // result. The parts of a double view therefore take their text without their own listeners
    // hearing of it.
    virtual bool type(const std::string& typed) = 0;
    // The address of the member behind the view. Conditions hand it to the plug-in's predicate,
    // which has to know the member's type, since the pointer carries none.
    virtual const void* place() = 0;
    void addListener(IViewListener* listener) override
    {
        // The list is not checked for duplicates: a listener added twice is held twice and told
        // twice.
        if (listener)
            listeners.push_back(held(listener));
    }
    void removeListener(IViewListener* listener) override
    {
        for (size_t i = 0; i < listeners.size(); ++i)
            if (listeners[i] == listener) {
                // The entry leaves the list before its reference is released, so code run by that
                // release finds the list already consistent. One entry goes per call, so a
                // listener added twice stays once.
                listeners.erase(listeners.begin() + static_cast<std::ptrdiff_t>(i));
                listener->release();
                return;
            }
    }
    size_t listenerCount() const { return listeners.size(); }
    // A listener may leave while it is told.
    void changed()
    {
        // Works on a copy, because a listener that removes itself changes the list while it is
        // being walked. Each listener in the copy gets an extra reference first, so one removed by
        // an earlier call still exists when its turn comes; it is told this last time as well.
        std::vector<IViewListener*> told = listeners;
        for (IViewListener* l : told)
            held(l);
        for (IViewListener* l : told) {
            l->viewChanged(this);
            l->release();
        }
    }

private:
    std::vector<IViewListener*> listeners; // held
};

// An unchecked downcast, valid because the factories in this document return HostView classes. An
// IView implemented elsewhere must not reach a window or a wrapping view, as calls through this
// pointer would then be undefined.
HostView* hostView(IView* view) { return static_cast<HostView*>(view); }

// Writes the values in the order the enumeration gives them, as in {0=disabled,1=enabled}. A null
// enumeration gives {}.
std::string enumNames(IEnum* names)
{
    std::string out;
    vector<unsigned int> values;
    if (names)
        names->getValues(values);
    for (unsigned int i = 0; i < values.size(); ++i) {
        string name;
        names->getName(values[i], name);
        out += (i ? "," : "") + number(values[i]) + "=" + text(name);
    }
    return "{" + out + "}";
}

// Finds the value whose name equals the typed text exactly, case included; of two equal names the
// earlier one wins. On failure the output is left untouched, which lets callers pass the member
// itself.
bool valueNamed(IEnum* names, const std::string& typed, unsigned int& value)
{
    vector<unsigned int> values;
    if (names)
        names->getValues(values);
    for (unsigned int i = 0; i < values.size(); ++i) {
        string name;
        if (names->getName(values[i], name) && text(name) == typed) {
            value = values[i];
            return true;
        }
    }
    return false;
}

// Cuts at commas and keeps empty parts: "a,,b" gives three parts and "a," gives "a" and an empty
// one, which a name lookup then refuses unless a name is empty. An empty text gives no parts at
// all.
std::vector<std::string> split(const std::string& typed)
{
    std::vector<std::string> parts;
    size_t at = 0;
    // The bound includes the size itself, so a comma at the very end still yields its empty last
    // part: for "a," the second round starts at 2, equal to the size.
    while (!typed.empty() && at <= typed.size()) {
        size_t comma = typed.find(',', at);
        if (comma == std::string::npos)
            comma = typed.size();
        parts.push_back(typed.substr(at, comma - at));
        at = comma + 1;
    }
    return parts;
}

// A text member with length limits, counted in bytes; a masked one differs in what it shows, not
// in what it takes.
class StringView : public HostView {
public:
    StringView(string* value, unsigned int minLength, unsigned int maxLength, bool masked)
        : value(value), minLength(minLength), maxLength(maxLength), masked(masked)
    {
    }
    std::string kind() override
    {
        return std::string(masked ? "masked " : "") + "string " + number(minLength) + ".." + number(maxLength);
    }
    std::string shown() override
    {
        std::string t = text(*value);
        // The mask keeps the length, so "abc" shows as three stars and a test can still see how
        // much was stored.
        return masked ? std::string(t.size(), '*') : t;
    }
    bool type(const std::string& typed) override
    {
        if (typed.size() < minLength || typed.size() > maxLength)
            return false;
        *value = string(typed.c_str());
        return true;
    }
    const void* place() override { return value; }

private:
    string* value;
    unsigned int minLength, maxLength;
    bool masked;
};

// Counts the enumeration's events while its view shows it; holds nothing
// of the view.
class EnumWatch : public Counted<IEnumListener> {
public:
    void enumChanged(IBase*) override { ++events; }
    unsigned int events = 0;
};

// A choice listens to its enumeration from its making to its end, as the
// host's choice does while it shows.
class EnumView : public HostView {
public:
    EnumView(unsigned int* value, IEnum* names) : value(value), names(held(names)), watch(held(new EnumWatch))
    {
        // The null test guards the call alone; the watch is made in either case, so kind() can
        // read its count without a test.
        if (names)
            names->addListener(watch);
    }
    ~EnumView() override
    {
        // The watch leaves the enumeration while this view still holds both; letting either go
        // first could leave the call with a dead object.
        if (names)
            names->removeListener(watch);
        let(watch);
        let(names);
    }
    std::string kind() override
    {
        // The count is printed once at least one event has arrived, so a recording stays the same
        // for enumerations that never change.
        return "enum" + enumNames(names) + (watch->events ? " events=" + number(watch->events) : std::string());
    }
    std::string shown() override
    {
        string name;
        // A stored value the enumeration does not name shows as its plain number instead of
        // vanishing.
        return names && names->getName(*value, name) ? text(name) : number(*value);
    }
    // The member can be passed directly because valueNamed writes to it on a match and not
    // otherwise.
    bool type(const std::string& typed) override { return valueNamed(names, typed, *value); }
    const void* place() override { return value; }

private:
    unsigned int* value;
    IEnum* names;
    EnumWatch* watch;
};

// A 32-bit mask shown as a list of names. The enumeration names bit positions, not mask values:
// the name of value 2 stands for the bit worth 4. The flag is recorded in kind() and changes
// nothing else in the view.
class SetView : public HostView {
public:
    SetView(unsigned int* value, IEnum* names, const char* none, unsigned int flag)
        : value(value), names(held(names)), none(none ? none : ""), flag(flag)
    {
    }
    ~SetView() override { let(names); }
    std::string kind() override { return "set" + enumNames(names) + " none=\"" + none + "\" flag=" + number(flag); }
    std::string shown() override
    {
        std::string out;
        // Goes from the lowest bit up, so the names come out in bit order, whatever order they
        // were typed in. A set bit without a name shows as its position.
        for (unsigned int bit = 0; bit < 32; ++bit) {
            if (!(*value & (1u << bit)))
                continue;
            string name;
            out += (out.empty() ? "" : ",") + (names && names->getName(bit, name) ? text(name) : number(bit));
        }
        return out.empty() ? none : out;
    }
    bool type(const std::string& typed) override
    {
        // Collected apart from the member, so one bad name refuses the whole text and leaves the
        // mask as it was. Names for 0 and 2 give 1 | 4 = 5; a repeated name sets the same bit
        // again and does no harm.
        unsigned int bits = 0;
        // The text for the empty set is compared whole before any split, so it may itself contain
        // commas and needs no entry in the enumeration.
        if (typed != none)
            for (const std::string& part : split(typed)) {
                unsigned int bit;
                // Positions above 31 are refused, since shifting a 32-bit one that far is
                // undefined.
                if (!valueNamed(names, part, bit) || bit > 31)
                    return false;
                bits |= 1u << bit;
            }
        *value = bits;
        return true;
    }
    const void* place() override { return value; }

private:
    unsigned int* value;
    IEnum* names;
    std::string none;
    unsigned int flag;
};

// Whole seconds within inclusive limits. They show with a trailing "s", and that shown form can be
// typed back.
class IntervalView : public HostView {
public:
    IntervalView(unsigned int* value, unsigned int minSeconds, unsigned int maxSeconds)
        : value(value), minSeconds(minSeconds), maxSeconds(maxSeconds)
    {
    }
    std::string kind() override { return "interval " + number(minSeconds) + ".." + number(maxSeconds); }
    std::string shown() override { return number(*value) + "s"; }
    bool type(const std::string& typed) override
    {
        char* end = nullptr;
        // After the digits nothing or exactly "s" may follow: "90" and "90s" both store 90, while
        // "90 s" and "90sec" are refused. The comparison runs in 64 bits, so a number too large
        // for the member fails the upper limit before the cast can cut it.
        unsigned long long seconds = strtoull(typed.c_str(), &end, 10);
        if (typed.empty() || end == typed.c_str() || (*end && strcmp(end, "s") != 0) || seconds < minSeconds ||
            seconds > maxSeconds)
            return false;
        *value = static_cast<unsigned int>(seconds);
        return true;
    }
    const void* place() override { return value; }

private:
    unsigned int* value;
    unsigned int minSeconds, maxSeconds;
};

// One byte holds the choice: any nonzero value shows as "yes", and typing stores exactly 1 or 0.
class BooleanView : public HostView {
public:
    explicit BooleanView(unsigned char* value) : value(value) {}
    std::string kind() override { return "boolean"; }
    std::string shown() override { return *value ? "yes" : "no"; }
    bool type(const std::string& typed) override
    {
        if (typed != "yes" && typed != "no")
            return false;
        *value = typed == "yes";
        return true;
    }
    const void* place() override { return value; }

private:
    unsigned char* value;
};

// Leaves both directions to a convertor, which gets the bare pointer and must know what lies
// behind it. Without a convertor the view shows an empty text and refuses typing. The width
// appears in kind() alone.
class TextView : public HostView {
public:
    TextView(void* value, IConvertor* convertor, unsigned int width, bool masked)
        : value(value), convertor(held(convertor)), width(width), masked(masked)
    {
    }
    ~TextView() override { let(convertor); }
    std::string kind() override
    {
        return std::string(masked ? "masked " : "") + "text " + (convertor ? convertor->name() : "none") +
               " width=" + number(width);
    }
    std::string shown() override
    {
        std::string t = convertor ? text(convertor->format(value)) : std::string();
        return masked ? std::string(t.size(), '*') : t;
    }
    bool type(const std::string& typed) override
    {
        string s(typed.c_str());
        // validate runs before parse, so a text the convertor rejects does not reach the step that
        // writes the object.
        return convertor && convertor->validate(s) && convertor->parse(s, value);
    }
    const void* place() override { return value; }

private:
    void* value;
    IConvertor* convertor;
    unsigned int width;
    bool masked;
};

// Two views in one row, joined by a separator that is both shown and required when typing. Either
// part may be null: it then shows as "none", and typing is refused.
class DoubleView : public HostView {
public:
    DoubleView(IView* first, const char* between, IView* second)
        : first(held(first)), second(held(second)), between(between ? between : "")
    {
    }
    ~DoubleView() override
    {
        let(first);
        let(second);
    }
    std::string kind() override
    {
        return "double(" + part(first, &HostView::kind) + " \"" + between + "\" " + part(second, &HostView::kind) + ")";
    }
    std::string shown() override { return part(first, &HostView::shown) + between + part(second, &HostView::shown); }
    // "<first><between><second>": each part goes to its view; both are
    // taken or neither.
    bool type(const std::string& typed) override
    {
        // Cuts at the first separator: with "/" the text "10/20" is cut at 2, the first view gets
        // "10" and the second gets "20". The first part can therefore not contain the separator,
        // and an empty separator leaves no place to cut.
        size_t at = between.empty() ? std::string::npos : typed.find(between);
        if (at == std::string::npos || !first || !second)
            return false;
        HostView* a = hostView(first);
        HostView* b = hostView(second);
        std::string before = a->shown();
        if (!a->type(typed.substr(0, at)))
            return false;
        if (!b->type(typed.substr(at + between.size()))) {
            a->type(before);
            return false;
        }
        return true;
    }
    // A condition bound to a double view sees the first part's member.
    const void* place() override { return first ? hostView(first)->place() : nullptr; }

private:
    // Takes kind or shown as a member pointer, so both texts share one null check.
    static std::string part(IView* v, std::string (HostView::*what)())
    {
        return v ? (hostView(v)->*what)() : std::string("none");
    }
    IView* first;
    IView* second;
    std::string between;
};

// A list of enumeration values that keeps the typed order and has an inclusive limit on its
// length.
class MultiEnumView : public HostView {
public:
    MultiEnumView(vector<unsigned int>* values, IEnum* names, unsigned int minCount, unsigned int maxCount)
        : values(values), names(held(names)), minCount(minCount), maxCount(maxCount)
    {
    }
    ~MultiEnumView() override { let(names); }
    std::string kind() override
    {
        return "multi-enum" + enumNames(names) + " " + number(minCount) + ".." + number(maxCount);
    }
    std::string shown() override
    {
        std::string out;
        for (unsigned int i = 0; i < values->size(); ++i) {
            string name;
            unsigned int v = (*values)[i];
            out += (i ? "," : "") + (names && names->getName(v, name) ? text(name) : number(v));
        }
        return out;
    }
    bool type(const std::string& typed) override
    {
        // Filled apart from the member, which is replaced once every name is known and the count
        // fits. An empty text means no values, so it passes when minCount is 0. A name typed twice
        // is stored and counted twice.
        vector<unsigned int> chosen;
        for (const std::string& part : split(typed)) {
            unsigned int v;
            if (!valueNamed(names, part, v))
                return false;
            chosen.push_back(v);
        }
        if (chosen.size() < minCount || chosen.size() > maxCount)
            return false;
        *values = chosen;
        return true;
    }
    const void* place() override { return values; }

private:
    vector<unsigned int>* values;
    IEnum* names;
    unsigned int minCount, maxCount;
};

// Six bytes typed as colon-separated hex pairs, shown through macAddress2string.
class MacView : public HostView {
public:
    MacView(byte_vector* value, bool optional) : value(value), optional(optional) {}
    std::string kind() override { return optional ? "optional mac" : "mac"; }
    std::string shown() override { return text(macAddress2string(*value)); }
    bool type(const std::string& typed) override
    {
        // The optional form stores "not set" as an empty vector, not as six zero bytes.
        if (typed.empty() && optional) {
            value->clear();
            return true;
        }
        unsigned int b[6];
        char end;
        // The length refuses short forms such as 1:2:3:4:5:6, which the scan alone would accept.
        // The trailing %c catches a character left after the sixth byte: sscanf then returns 7
        // instead of 6.
        if (typed.size() != 17 ||
            sscanf(typed.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &end) != 6)
            return false;
        byte_vector bytes;
        for (unsigned int x : b)
            bytes.push_back(static_cast<unsigned char>(x));
        *value = bytes;
        return true;
    }
    const void* place() override { return value; }

private:
    byte_vector* value;
    bool optional;
};

// An unsigned number in base 16 or 10; another radix asked for falls back to 10. The radix governs
// the typed and shown value, while kind() prints the limits in decimal.
class NumberView : public HostView {
public:
    NumberView(unsigned int* value, unsigned int radix, unsigned int minValue, unsigned int maxValue, const char* unit,
               bool optional)
        : value(value), radix(radix == 16 ? 16 : 10), minValue(minValue), maxValue(maxValue), unit(unit ? unit : ""),
          optional(optional)
    {
    }
    std::string kind() override
    {
        return std::string(optional ? "optional " : "") + "number/" + number(radix) + " " + number(minValue) + ".." +
               number(maxValue) + " \"" + unit + "\"";
    }
    std::string shown() override
    {
        // In the optional form 0 stands for "not set" and shows as empty, even where 0 lies within
        // the limits.
        if (optional && *value == 0)
            return std::string();
        char t[24];
        snprintf(t, sizeof t, radix == 16 ? "%x" : "%u", *value);
        return t + (unit.empty() ? std::string() : " " + unit);
    }
    bool type(const std::string& typed) override
    {
        // An empty text stores 0 without looking at the limits, so "not set" is possible even with
        // a minimum of 1.
        if (typed.empty() && optional) {
            *value = 0;
            return true;
        }
        char* end = nullptr;
        unsigned long long n = strtoull(typed.c_str(), &end, static_cast<int>(radix));
        // strtoull accepts a minus sign and wraps the value, so a leading one is refused by hand.
        // Text after the digits is refused too, which means the unit is shown but not typed. In
        // base 16, "ff" stores 255.
        if (typed.empty() || typed[0] == '-' || *end || n < minValue || n > maxValue)
            return false;
        *value = static_cast<unsigned int>(n);
        return true;
    }
    const void* place() override { return value; }

private:
    unsigned int* value;
    unsigned int radix, minValue, maxValue;
    std::string unit;
    bool optional;
};

// A signed number kept in an unsigned member: -1 is stored as 0xFFFFFFFF and cast back to int for
// display. The optional form has a value to store for an empty text, which is the minimum unless
// the caller names another.
class IntegerView : public HostView {
public:
    IntegerView(unsigned int* value, int minValue, int maxValue, const char* unit = "", bool optional = true)
        : value(value), minValue(minValue), maxValue(maxValue), unit(unit ? unit : ""), optional(optional),
          unset(static_cast<unsigned int>(minValue))
    {
    }
    // Optional with its own "not set" value, which shows empty.
    IntegerView(unsigned int* value, int minValue, int maxValue, unsigned int unset)
        : IntegerView(value, minValue, maxValue, "", true)
    {
        // Set after the delegated constructor has put the minimum there. The parameter hides the
        // member of the same name, hence this->.
        this->unset = unset;
        unsetShowsEmpty = true;
    }
    std::string kind() override
    {
        return std::string(optional ? "optional " : "") + "integer " + std::to_string(minValue) + ".." +
               std::to_string(maxValue) + " \"" + unit + "\"" +
               (unsetShowsEmpty ? " unset=" + number(unset) : std::string());
    }
    std::string shown() override
    {
        // Blank display needs the caller's own unset value. With the default one, an emptied field
        // shows the minimum: for a minimum of -5 it reads "-5".
        if (unsetShowsEmpty && *value == unset)
            return std::string();
        return std::to_string(static_cast<int>(*value)) + (unit.empty() ? std::string() : " " + unit);
    }
    bool type(const std::string& typed) override
    {
        // The unset value is stored without a range check, so it may lie outside the limits, where
        // no typed number can collide with it.
        if (typed.empty() && optional) {
            *value = unset;
            return true;
        }
        if (typed.empty())
            return false;
        char* end = nullptr;
        long long n = strtoll(typed.c_str(), &end, 10);
        // Compared as a 64-bit number before narrowing, so 4294967296 is refused and cannot wrap
        // to 0.
        if (*end || n < minValue || n > maxValue)
            return false;
        *value = static_cast<unsigned int>(static_cast<int>(n));
        return true;
    }
    const void* place() override { return value; }

private:
    unsigned int* value;
    int minValue, maxValue;
    std::string unit;
    bool optional;
    unsigned int unset;
    bool unsetShowsEmpty = false;
};

// A number in its range, or one of the values the enumeration names,
// shown and typed by that name.
class SpecialNumberView : public HostView {
public:
    SpecialNumberView(unsigned int* value, IEnum* specials, NumberView* numbers)
        : value(value), specials(held(specials)), numbers(held(numbers))
    {
    }
    ~SpecialNumberView() override
    {
        let(numbers);
        let(specials);
    }
    std::string kind() override { return numbers->kind() + " or enum" + enumNames(specials); }
    std::string shown() override
    {
        string name;
        // The names come first, so a value that is both special and in range shows by its name.
        return specials && specials->getName(*value, name) ? text(name) : numbers->shown();
    }
    // Both views write to the same member, and a failed name lookup leaves it alone, so the number
    // view gets its try on an unchanged value. A special value need not lie within the number's
    // limits.
    bool type(const std::string& typed) override { return valueNamed(specials, typed, *value) || numbers->type(typed); }
    const void* place() override { return value; }

private:
    unsigned int* value;
    IEnum* specials;
    NumberView* numbers;
};

// The interfaces of the host's table that pass a filter.
class FilteredInterfaces : public Counted<IEnum> {
public:
    FilteredInterfaces(IEnum* all, ObjectFilter filter) : all(held(all)), filter(filter) {}
    ~FilteredInterfaces() override { let(all); }
    void getValues(vector<unsigned int>& values) override
    {
        // Read into a second list because the output is cleared and then filled with the values
        // that pass. The filter runs at each call, so the result follows the interfaces' present
        // state.
        vector<unsigned int> every;
        all->getValues(every);
        values.clear();
        for (unsigned int i = 0; i < every.size(); ++i)
            if (passes(every[i]))
                values.push_back(every[i]);
    }
    // A value the filter rejects has no name either, so a view cannot show or accept by name what
    // the list leaves out.
    bool getName(unsigned int value, string& name) override { return passes(value) && all->getName(value, name); }
    string getDescription(unsigned int value) override
    {
        string name;
        getName(value, name);
        return name;
    }
    void addListener(IEnumListener*) override {}
    void removeListener(IEnumListener*) override {}

private:
    bool passes(unsigned int id)
    {
        // An id without an object in the interface map does not pass, even when there is no
        // filter; a null filter lets through whatever the map knows.
        IObject* row = getInterfaceMap()->objectById(id);
        return row && (!filter || filter(row));
    }
    IEnum* all;
    ObjectFilter filter;
};

// Two neighbouring numbers, low then high, so the pointer must lead to at least two elements.
// place() gives the address of the low one.
class RangeView : public HostView {
public:
    RangeView(unsigned int* values, unsigned int radix, unsigned int minValue, unsigned int maxValue)
        : values(values), radix(radix == 16 ? 16 : 10), minValue(minValue), maxValue(maxValue)
    {
    }
    std::string kind() override { return "range/" + number(radix) + " " + number(minValue) + ".." + number(maxValue); }
    std::string shown() override { return number(values[0]) + "-" + number(values[1]); }
    bool type(const std::string& typed) override
    {
        size_t dash = typed.find('-');
        unsigned long long low, high;
        // Both ends are read into locals and compared before either is stored, so a refused text
        // leaves the pair whole. Equal ends are accepted: "5-5" is a range of one.
        if (dash == std::string::npos || !read(typed.substr(0, dash), low) || !read(typed.substr(dash + 1), high) ||
            low > high)
            return false;
        values[0] = static_cast<unsigned int>(low);
        values[1] = static_cast<unsigned int>(high);
        return true;
    }
    const void* place() override { return values; }

private:
    bool read(const std::string& t, unsigned long long& n) const
    {
        char* end = nullptr;
        n = strtoull(t.c_str(), &end, static_cast<int>(radix));
        // Each end must lie within the limits by itself, and an empty side, as in "5-", is
        // refused.
        return !t.empty() && t[0] != '-' && !*end && n >= minValue && n <= maxValue;
    }
    unsigned int* values;
    unsigned int radix, minValue, maxValue;
};

// Any view, shown only.
class ReadOnlyView : public HostView {
public:
    // The inner view is required: the methods below use it without a null test. Its place() is
    // passed through, so a condition can still depend on a member that cannot be typed into.
    explicit ReadOnlyView(IView* inner) : inner(held(inner)) {}
    ~ReadOnlyView() override { let(inner); }
    std::string kind() override { return "read-only " + hostView(inner)->kind(); }
    std::string shown() override { return hostView(inner)->shown(); }
    bool type(const std::string&) override { return false; }
    const void* place() override { return hostView(inner)->place(); }

private:
    IView* inner;
};

// Units of 1/scale second, shown in seconds with as many decimals as the
// scale (a power of ten) has; typed the same, the unit optional. A fixed
// point number is the same view under its own label.
class ScaledIntervalView : public HostView {
public:
    ScaledIntervalView(unsigned int* value, unsigned int scale, unsigned int minValue, unsigned int maxValue,
                       const char* unit, const char* label = "scaled-interval")
        : value(value), scale(scale ? scale : 1), decimals(0), minValue(minValue), maxValue(maxValue),
          unit(unit ? unit : ""), label(label)
    {
        // Counts the powers of ten below the scale: for 1000 it passes 1, 10 and 100 and ends at 3
        // decimals. It reads the member, not the parameter, because the member has had a scale of
        // 0 replaced by 1.
        for (unsigned long long p = 1; p < this->scale; p *= 10)
            ++decimals;
    }
    std::string kind() override
    {
        return label + " /" + number(scale) + " " + number(minValue) + ".." + number(maxValue) + " \"" + unit + "\"";
    }
    std::string shown() override
    {
        std::string t = number(*value / scale);
        std::string fraction = number(*value % scale);
        // Puts back the leading zeros the remainder lost. With a scale of 1000, a value of 1050
        // splits into 1 and "50", which is padded to "050" and trimmed to "05", giving 1.05;
        // unpadded it would read 1.5.
        fraction = std::string(decimals - (fraction.size() < decimals ? fraction.size() : decimals), '0') + fraction;
        // Trailing zeros go, and a fraction of nothing but zeros goes entirely, so 2000 at a scale
        // of 1000 shows as "2" without a point.
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
        if (!fraction.empty())
            t += "." + fraction;
        return t + (unit.empty() ? std::string() : " " + unit);
    }
    bool type(const std::string& typed) override
    {
        std::string t = typed;
        // The unit comes off first and then the spaces in front of it, so "1.5 s" and "1.5s" read
        // alike.
        if (!unit.empty() && t.size() >= unit.size() && t.compare(t.size() - unit.size(), unit.size(), unit) == 0)
            t.erase(t.size() - unit.size());
        while (!t.empty() && t.back() == ' ')
            t.pop_back();
        size_t dot = t.find('.');
        std::string whole = t.substr(0, dot), fraction = dot == std::string::npos ? "" : t.substr(dot + 1);
        // Digits are needed on both sides of a point, so ".5" and "1." are refused, as are more
        // decimals than the scale can store; nothing is rounded. Ten whole digits times a scale of
        // 10^9 still fit in 64 bits, which keeps the product below from overflowing.
        if (whole.empty() || whole.size() > 10 || fraction.size() > decimals ||
            (dot != std::string::npos && fraction.empty()) || !digitsOnly(whole) || !digitsOnly(fraction))
            return false;
        // Padding on the right turns the decimals into units: at a scale of 1000 the "5" of "1.5"
        // becomes "500", and 1 * 1000 + 500 gives 1500.
        fraction += std::string(decimals - fraction.size(), '0');
        unsigned long long units = strtoull(whole.c_str(), nullptr, 10) * scale +
                                   (fraction.empty() ? 0 : strtoull(fraction.c_str(), nullptr, 10));
        if (units < minValue || units > maxValue)
            return false;
        *value = static_cast<unsigned int>(units);
        return true;
    }
    const void* place() override { return value; }

private:
    static bool digitsOnly(const std::string& t)
    {
        for (char c : t)
            if (c < '0' || c > '9')
                return false;
        return true;
    }
    unsigned int* value;
    unsigned int scale;
    size_t decimals;
    unsigned int minValue, maxValue;
    std::string unit, label;
};

// An IPv4 address stored in network byte order: the first octet is the
// lowest byte of the u32.
class IpAddressView : public HostView {
public:
    IpAddressView(unsigned int* value, bool optional) : value(value), optional(optional) {}
    std::string kind() override { return optional ? "optional ip-address" : "ip-address"; }
    std::string shown() override
    {
        if (optional && *value == 0)
            return std::string();
        return number(*value & 0xFF) + "." + number(*value >> 8 & 0xFF) + "." + number(*value >> 16 & 0xFF) + "." +
               number(*value >> 24);
    }
    bool type(const std::string& typed) override
    {
        if (typed.empty()) {
            if (optional)
                *value = 0;
            return optional;
        }
        unsigned int address = 0, octets = 0;
        size_t at = 0;
        while (octets < 4) {
            size_t end = at;
            while (end < typed.size() && typed[end] >= '0' && typed[end] <= '9')
                ++end;
            // One to three digits without a leading zero: "0" passes and "01" does not. This
            // leaves no doubt about octal forms.
            if (end == at || end - at > 3 || (end - at > 1 && typed[at] == '0'))
                return false;
            unsigned int octet = static_cast<unsigned int>(strtoul(typed.substr(at, end - at).c_str(), nullptr, 10));
            if (octet > 255)
                return false;
            // The count goes up within this line, so the tests below see how many octets are
            // complete: a dot must follow the first three, and the text must end after the fourth.
            address |= octet << (8 * octets++);
            if (octets < 4 && (end >= typed.size() || typed[end] != '.'))
                return false;
            at = end + 1;
            if (octets == 4 && end != typed.size())
                return false;
        }
        *value = address;
        return true;
    }
    const void* place() override { return value; }

private:
    unsigned int* value;
    bool optional;
};

// The entry with a null name closes the table. Its 0 could not do so by itself, since 0 is already
// the first mode.
const MapEntry ARP_MODES[] = {
    {0, "disabled"}, {1, "enabled"}, {2, "proxy-arp"}, {3, "reply-only"}, {0, nullptr},
};

// Turns a string member into text and back unchanged, with limits on its length in between.
// reset() empties the string even where the minimum is above 0.
class LengthConvertor : public CountedConvertor {
public:
    LengthConvertor(unsigned int minLength, unsigned int maxLength)
        : CountedConvertor(member{0, nullptr}), minLength(minLength), maxLength(maxLength)
    {
    }
    string format(const void* object) override { return at<string>(object); }
    bool parse(const string& t, void* object) override
    {
        // Checks by itself, so a caller that skips validate still cannot store a text outside the
        // limits.
        if (!validate(t))
            return false;
        at<string>(object) = t;
        return true;
    }
    bool validate(const string& t) override { return t.length() >= minLength && t.length() <= maxLength; }
    bool isSet(const void* object) override { return at<string>(object).length() != 0; }
    void reset(void* object) override { at<string>(object) = string(); }
    const char* name() override { return "string"; }

private:
    unsigned int minLength, maxLength;
};

// One line of the window's layout. The fields that are set tell which sort it is: tabStart for a
// tab, component for a component, frameColumns for a frame, view for a view, and none of them for
// a break.
struct Row {
    std::string tab;
    std::string caption; // a break has none
    IView* view;         // none: a break, or where a tab begins
    unsigned int group;
    bool tabStart;
    IWindowComponent* component = nullptr; // held, with the slot it builds in
    ComponentSlot* slot = nullptr;
    unsigned int frameColumns = 0; // a frame's row: its caption and columns
};

// One predicate bound to a group. Several may name the same group, and all of them must hold for
// it to show.
struct Condition {
    unsigned int group;
    IView* view;
    ViewCondition holds;
};

// A button of a window: the host's own (Start, Stop, a doit's send) or
// one the plug-in added with its listener.
enum HostButton { PLUGIN_BUTTON, HOST_START, HOST_STOP, HOST_DOIT };

struct Button {
    std::string caption;
    HostButton kind;
    IEventListener* listener; // held; a plug-in button's
};

// Object windows, and the action and doit windows, which are object
// windows with the host's buttons (and the plug-in's, for an action).
class HostObjectWindow : public Counted<IActionWindow> {
public:
    // The flag is recorded and steers nothing in the window.
    HostObjectWindow(IObject* object, bool flag) : object(held(object)), flag(flag) {}
    // An action's window over its request.
    HostObjectWindow(IObjectAction* action, bool flag, bool second)
        : object(held(action ? action->request() : nullptr)), flag(flag), title("action-window"), action(held(action))
    {
        // The Start and Stop buttons come first, so a plug-in button added later under the same
        // caption cannot be reached by press(), which takes the first match.
        header = " second=" + number(second);
        buttons.push_back(Button{"Start", HOST_START, nullptr});
        buttons.push_back(Button{"Stop", HOST_STOP, nullptr});
    }
    // A doit's window over its request.
    HostObjectWindow(IObject* request, const char* caption, bool flag, const char* text)
        : object(held(request)), flag(flag), title("doit-window")
    {
        header = " text=\"" + std::string(text ? text : "") + "\"";
        buttons.push_back(Button{caption ? caption : "", HOST_DOIT, nullptr});
    }
    ~HostObjectWindow() override
    {
        // Releases what the window took. The object goes last, because the views let go before it
        // carry bare pointers into its members, and the kept records likewise outlast the views
        // that read them.
        for (Button& b : buttons)
            let(b.listener);
        let(shownObject);
        let(action);
        for (Row& r : rows) {
            let(r.view);
            let(r.component);
            let(r.slot);
        }
        for (Condition& c : conditions)
            let(c.view);
        for (IBase* other : kept)
            let(other);
        let(object);
    }
    // The pointer leaves as void*, so a caller must cast it back to HostObjectWindow and to no
    // other base; with several bases in play the address could differ.
    void* cast(unsigned int id) override { return id == OBJECT_WINDOW_CAST ? this : nullptr; }
    // Counts up before returning, so the first group is 1 and 0 is left to mean no group.
    unsigned int addConditionGroup() override { return ++groups; }
    void addTab(const char* name) override
    {
        tab = name ? name : "";
        // Later rows copy the current tab name, and this row marks where the tab begins. A tab
        // without rows is thus still recorded.
        rows.push_back(Row{tab, std::string(), nullptr, NO_GROUP, true});
    }
    void addView(const char* caption, IView* view, unsigned int group) override
    {
        rows.push_back(Row{tab, caption ? caption : "", held(view), group, false});
    }
    void addCondition(unsigned int group, IView* view, ViewCondition condition) override
    {
        conditions.push_back(Condition{group, held(view), condition});
    }
    void addBreak() override { rows.push_back(Row{tab, std::string(), nullptr, NO_GROUP, false}); }
    // The host builds the window's components when the window is built.
    void finish() override
    {
        // Builds at the first call only. Later calls raise the count, which the recording prints,
        // so a repeated finish shows up there without components being built twice.
        if (++finished == 1)
            for (Row& r : rows)
                if (r.component)
                    r.component->build(r.slot);
    }
    void addComponent(IWindowComponent* component) override
    {
        if (!component)
            return;
        // Carries no caption and no group, so conditions do not hide a component's row.
        Row row{tab, std::string(), nullptr, NO_GROUP, false};
        row.component = held(component);
        row.slot = held(new ComponentSlot);
        rows.push_back(row);
    }
    void setShown(IObject* shown) override
    {
        // The new object is held before the old one is let go; in the other order, showing the
        // same object again could destroy it in between.
        held(shown);
        let(shownObject);
        shownObject = shown;
    }
    void addButton(const char* caption, IEventListener* listener) override
    {
        buttons.push_back(Button{caption ? caption : "", PLUGIN_BUTTON, held(listener)});
    }
    void addObject(IObject* other) override
    {
        if (other)
            keep(other);
    }
    void addFrame(const char* caption, unsigned int columns, unsigned int group) override
    {
        Row row{tab, caption ? caption : "", nullptr, group, false};
        // At least 1, because a count of 0 marks a row that is not a frame: it would be recorded
        // as a break.
        row.frameColumns = columns ? columns : 1;
        rows.push_back(row);
    }
    // -1: no button with that caption; 0: it did nothing; 1: pressed.
    int press(const std::string& caption)
    {
        for (Button& b : buttons) {
            if (b.caption != caption)
                continue;
            // The host's buttons run the action or the request and report whether that did
            // something. A plug-in's button leaves the switch and goes on to its listener.
            switch (b.kind) {
            case HOST_START: return runAction(action, true) ? 1 : 0;
            case HOST_STOP: return runAction(action, false) ? 1 : 0;
            case HOST_DOIT: return runDoit(object) ? 1 : 0;
            case PLUGIN_BUTTON: break;
            }
            if (!b.listener)
                return 0;
            // Held on its own, since the event may lead to the window's end and with it the
            // button's reference. After the window's release below, neither the button nor a
            // member may be touched, just the locals.
            IEventListener* listener = held(b.listener);
            acquire(); // a button may close the window
            listener->onEvent(nullptr);
            release();
            let(listener);
            return 1;
        }
        return -1;
    }
    // Objects the form's views read besides its own (a status record).
    void keep(IBase* other) { kept.push_back(held(other)); }

    bool shows(unsigned int group)
    {
        // Reads each member as it stands now, so a typed value counts at the next recording with
        // no notice needed. A condition without a view, or without a predicate, hides its group; a
        // group without conditions shows.
        for (Condition& c : conditions)
            if (c.group == group && !(c.view && c.holds && c.holds(hostView(c.view)->place())))
                return false;
        return true;
    }
    std::string recording()
    {
        std::string out = title + " \"" + (object ? text(object->getName()) : std::string("null")) +
                          "\" flag=" + number(flag) + header + " groups=" + number(groups) +
                          " finished=" + number(finished) + "\n";
        if (action)
            out += "shows \"" + (shownObject ? text(shownObject->getName()) : std::string("nothing")) + "\"\n";
        for (Row& r : rows) {
            // The tests go from the most specific mark to the least: tabs, components and frames
            // have no view either, so each must be handled before a missing view can mean a break.
            if (r.tabStart) {
                out += "tab \"" + r.tab + "\"\n";
                continue;
            }
            if (r.component) {
                // What it shows now: it fills itself first.
                r.component->fill();
                out += "  component\n";
                for (IBase* pane : r.slot->panes)
                    out += describePane(pane, "    ");
                continue;
            }
            if (r.frameColumns) {
                out += std::string("  ") + (shows(r.group) ? "" : "(hidden) ") +
                       (r.group ? "[G" + number(r.group) + "] " : std::string()) + "frame \"" + r.caption +
                       "\" columns=" + number(r.frameColumns) + "\n";
                continue;
            }
            if (!r.view) {
                out += "  break\n";
                continue;
            }
            HostView* v = hostView(r.view);
            out += std::string("  ") + (shows(r.group) ? "" : "(hidden) ") +
                   (r.group ? "[G" + number(r.group) + "] " : std::string()) + "\"" + r.caption + "\" " + v->kind() +
                   " = " + v->shown() + "\n";
        }
        // Listed apart from the rows, so the recording shows which view a group depends on even
        // while the group is shown.
        for (Condition& c : conditions)
            out += "condition G" + number(c.group) + " on \"" + captionOf(c.view) + "\"\n";
        for (Button& b : buttons)
            out += "button \"" + b.caption + "\"" + (b.kind == PLUGIN_BUTTON ? "" : " (host)") + "\n";
        return out;
    }
    // -1: no view with that caption; 0: refused; 1: taken.
    int type(const std::string& caption, const std::string& typed)
    {
        // The first view with the caption is taken, whatever its tab. The group is not asked, so a
        // hidden row can be typed into. Frames share the caption field but have no view, so they
        // are passed over.
        for (Row& r : rows)
            if (r.view && r.caption == caption) {
                HostView* v = hostView(r.view);
                if (!v->type(typed))
                    return 0;
                // Told after the member holds the new value, so listeners read the new one; a
                // refused text does not get this far.
                v->changed();
                return 1;
            }
        return -1;
    }

private:
    std::string captionOf(IView* view)
    {
        // Looks for the very same view among the rows. A condition on a view without a row of its
        // own, such as one part of a double view, gives "?".
        for (Row& r : rows)
            if (r.view == view)
                return r.caption;
        return "?";
    }
    IObject* object;
    bool flag;
    std::string title = "object-window";
    std::string header; // the host's settings of an action's or doit's window
    IObjectAction* action = nullptr;
    IObject* shownObject = nullptr;
    std::vector<Button> buttons;
    unsigned int groups = 0;
    unsigned int finished = 0;
    std::string tab;
    std::vector<Row> rows;
    std::vector<Condition> conditions;
    std::vector<IBase*> kept;
};

// The one window the test functions work on. It owns a reference, which showObjectWindow and the
// close function give back.
HostObjectWindow* shownForm = nullptr;

} // namespace

// The first argument has no use here; the same holds for the other two window factories.
IObjectWindow* createObjectWindow(IBase*, IObject* object, bool flag) { return new HostObjectWindow(object, flag); }
IActionWindow* createActionWindow(IBase*, IObjectAction* action, bool flag, bool second)
{
    return new HostObjectWindow(action, flag, second);
}
IObjectWindow* createDoitWindow(IBase*, IObject* request, const char* caption, bool flag, const char* text)
{
    return new HostObjectWindow(request, caption, flag, text);
}

IView* stringView(string* value, unsigned int minLength, unsigned int maxLength)
{
    return new StringView(value, minLength, maxLength, false);
}
IView* maskedStringView(string* value, unsigned int minLength, unsigned int maxLength)
{
    return new StringView(value, minLength, maxLength, true);
}
IView* enumView(unsigned int* value, IEnum* names) { return new EnumView(value, names); }
IView* setView(unsigned int* value, IEnum* names, const char* none, unsigned int flag)
{
    return new SetView(value, names, none, flag);
}
IView* intervalView(unsigned int* value, unsigned int minSeconds, unsigned int maxSeconds)
{
    return new IntervalView(value, minSeconds, maxSeconds);
}
IView* booleanView(unsigned char* value) { return new BooleanView(value); }
IView* textView(void* value, IConvertor* convertor, unsigned int width, bool masked)
{
    return new TextView(value, convertor, width, masked);
}
IView* compactDoubleView(IView* first, const char* between, IView* second)
{
    return new DoubleView(first, between, second);
}
IView* multiEnumView(vector<unsigned int>* values, IEnum* names, unsigned int minCount, unsigned int maxCount)
{
    return new MultiEnumView(values, names, minCount, maxCount);
}
IView* macAddressView(byte_vector* value, bool optional) { return new MacView(value, optional); }
IView* numberView(unsigned int* value, unsigned int radix, unsigned int minValue, unsigned int maxValue,
                  const char* unit, bool optional)
{
    return new NumberView(value, radix, minValue, maxValue, unit, optional);
}
IView* integerView(unsigned int* value, int minValue, int maxValue)
{
    // Passes false because the constructor is optional by default; without it, an empty text would
    // be accepted and would store the minimum.
    return new IntegerView(value, minValue, maxValue, "", false);
}
IView* optIntegerView(unsigned int* value, int minValue, int maxValue)
{
    return new IntegerView(value, minValue, maxValue);
}
// An optional text may always be empty.
IView* optStringView(string* value, unsigned int, unsigned int maxLength)
{
    return new StringView(value, 0, maxLength, false);
}
IView* doubleView(IView* first, IView* second, const char* between) { return new DoubleView(first, between, second); }
IView* rangeView(unsigned int* values, unsigned int radix, unsigned int minValue, unsigned int maxValue)
{
    return new RangeView(values, radix, minValue, maxValue);
}
IView* optIntegerDefaultView(unsigned int* value, int minValue, int maxValue, unsigned int unset)
{
    // The unsigned fourth argument selects the constructor with its own unset value; a text there
    // would be taken as the unit.
    return new IntegerView(value, minValue, maxValue, unset);
}
IView* integerUnitView(unsigned int* value, int minValue, int maxValue, const char* unit)
{
    return new IntegerView(value, minValue, maxValue, unit, false);
}
IView* specialNumberView(unsigned int* value, IEnum* specials, unsigned int radix, unsigned int minValue,
                         unsigned int maxValue, const char* unit)
{
    // The inner number view gets the same member pointer and is not optional, so an empty text is
    // refused unless a special value has an empty name.
    return new SpecialNumberView(value, specials, new NumberView(value, radix, minValue, maxValue, unit, false));
}
IView* roIntegerView(unsigned int* value, const char* unit)
{
    // The limits span the whole int range. The lowest is written as a subtraction because
    // 2147483648 does not fit an int, so its negation would not be one either. The constructor's
    // default leaves the inner view optional, which its kind() records.
    return new ReadOnlyView(new IntegerView(value, -2147483647 - 1, 2147483647, unit));
}
IView* readOnlyView(IView* view) { return new ReadOnlyView(view); }
IView* roOptMACAddressView(byte_vector* value) { return new ReadOnlyView(macAddressView(value, true)); }
IView* scaledIntervalView(unsigned int* value, unsigned int scale, unsigned int minValue, unsigned int maxValue,
                          const char* unit)
{
    return new ScaledIntervalView(value, scale, minValue, maxValue, unit);
}
IView* fixedPointView(unsigned int* value, unsigned int scale, const char* unit)
{
    // The range is the full 32 bits, so it does not narrow what the scale and the decimals allow.
    return new ScaledIntervalView(value, scale, 0, 0xFFFFFFFFu, unit, "fixed-point");
}
IView* ipAddressView(unsigned int* value, bool optional) { return new IpAddressView(value, optional); }
IView* roTextView(void* value, IConvertor* convertor, unsigned int width, unsigned int)
{
    // Made unmasked, and the last argument is not used.
    return new ReadOnlyView(new TextView(value, convertor, width, false));
}
IView* roNumberView(unsigned int* value, unsigned int radix, const char* suffix)
{
    return new ReadOnlyView(numberView(value, radix, 0, 0xFFFFFFFFu, suffix, false));
}

void createGeneralTab(IObjectWindow* window, Interface* object, bool flag)
{
    window->addTab(flag ? "General (host flag)" : "General");
    // The views point into the interface itself, so it must live as long as the window. The name
    // needs at least one character; its upper limit is the largest 32-bit value.
    window->addView("Name", stringView(&object->name, 1, 0xFFFFFFFFu), NO_GROUP);
    window->addView("Type", new ReadOnlyView(stringView(&object->typeText, 0, 0xFFFFFFFFu)), NO_GROUP);
    window->addView("MTU", numberView(&object->mtu, 10, 0, 0xFFFFu, "", false), NO_GROUP);
}

// Stands in for the tab with its heading alone; the interface is not read.
void createTrafficTab(IObjectWindow* window, Interface*) { window->addTab("Traffic (host)"); }

void createStatusTab(IObjectWindow* window, IObject* record)
{
    // Keeps the record alive with the window, since views added to this tab later may point into
    // it. The cast is tried first because the window arrives as an interface; without a match the
    // tab is still added.
    if (void* form = window->cast(OBJECT_WINDOW_CAST))
        static_cast<HostObjectWindow*>(form)->keep(record);
    window->addTab(("Status (host) " + (record ? text(record->getName()) : std::string("null"))).c_str());
}

unsigned int interfaceFlagWord(IObject* object)
{
    const Interface* i = static_cast<Interface*>(object);
    // Joins three bytes with the lowest first: 1, 2 and 3 give 0x030201. A missing object gives 0
    // and is not read.
    return object ? i->flagBytes[0] | i->flagBytes[1] << 8 | i->flagBytes[2] << 16 : 0;
}

IEnum* createArpsEnum() { return createEnum(ARP_MODES); }

IEnum* createFilteredInterfaceEnum(ObjectFilter filter)
{
    // The complete list is handed to the filter object, which holds it and lets it go at its own
    // end.
    return new FilteredInterfaces(createInterfaceEnum(), filter);
}

IConvertor* stringConvertor(unsigned int minLength, unsigned int maxLength)
{
    return new LengthConvertor(minLength, maxLength);
}

bool showObjectWindow(IBase* window)
{
    // Asks the object through cast(), so something that is not an object window is turned away,
    // and the window shown before stays in place.
    void* form = window ? window->cast(OBJECT_WINDOW_CAST) : nullptr;
    if (!form)
        return false;
    // Takes the new reference before giving back the old one, so showing the window that is
    // already shown does not destroy it.
    HostObjectWindow* shown = held(static_cast<HostObjectWindow*>(form));
    let(shownForm);
    shownForm = shown;
    return true;
}

extern "C" {

unsigned int quenlib_older_test_form_dump(char* out, unsigned int capacity)
{
    // With no window shown, an empty text is copied, so the output buffer is handled the same way
    // in both cases.
    return copyText(shownForm ? shownForm->recording() : std::string(), out, capacity);
}

int quenlib_older_test_form_type(const char* caption, const char* typed)
{
    // A missing window or a null argument gives -1, the same answer as an unknown caption.
    return shownForm && caption && typed ? shownForm->type(caption, typed) : -1;
}

int quenlib_older_test_form_press(const char* caption)
{
    if (!shownForm || !caption)
        return -1;
    // Holds the window for the whole press. press() guards itself around a plug-in listener alone,
    // while an action or a doit run by the host's buttons may also close or replace the shown
    // window.
    HostObjectWindow* form = held(shownForm);
    int pressed = form->press(caption);
    let(form);
    return pressed;
}

void quenlib_older_test_form_close(void)
{
    // Clears the global before the release, so code that runs during the window's destruction
    // finds no window shown instead of one half gone. Closing twice is harmless, provided let
    // accepts null.
    HostObjectWindow* w = shownForm;
    shownForm = nullptr;
    let(w);
}

} // extern "C"

WAVOR2_END
