/*
 * Turns field values into text and back with the help of enumerations. Most convertors here take
 * the value as a pointer to a uint32_t; the selection one hands it to a text convertor, and the
 * set one reads a NumberPair. Those with an inner convertor try the enumeration and the inner one
 * in an order that differs between showing and reading. Each passes on the notifiers of what it is
 * built from, so that shown texts can be refreshed when names change.
 */
#include "views/enum_convertors.h"

#include "foundation/member_type.h"
#include "kwt/model/ienum.h"
#include "views/enum_lookup.h"
#include "views/joined_notifier.h"
#include "views/text_convertors.h"
#include "views/text_order.h"

namespace {

uint32_t u32At(const void* value) { return *static_cast<const uint32_t*>(value); }

// Being listed is stricter than having a name, since an enumeration may name values that it does
// not list. It builds the whole list on each call, and the enumeration must not be null.
bool isListed(IEnum* e, uint32_t value)
{
    vector<unsigned int> values;
    e->values(values);
    for (uint32_t i = 0; i < values.size(); ++i) {
        if (values[i] == value)
            return true;
    }
    return false;
}

class EnumConvertor : public IConvertor {
public:
    EnumConvertor(IEnum* e, uint32_t def, bool numeric) : names(e), defaultValue(def), numericOrder(numeric) {}
    void* cast(unsigned int id) override
    {
        if (id == IConvertor::TYPE_ID)
            return static_cast<IConvertor*>(this);
        // A request for the enumeration is answered with the names themselves, not with this
        // object, and with null when there are none.
        return id == IEnum::TYPE_ID ? static_cast<IEnum*>(names.get()) : nullptr;
    }
    string format(const void* value) override { return enum2string(u32At(value), names); }
    void parse(void* value, const string& text) override
    {
        // This is what gets stored if the lookup fails and leaves v alone.
        unsigned int v = 0xFFFFFFFFu;
        string2enum(text, names, &v);
        *static_cast<uint32_t*>(value) = v;
    }
    bool validate(const string& text) override
    {
        unsigned int v = 0;
        return string2enum(text, names, &v);
    }
    // A value that has a name but is not in the list counts as no value.
    bool hasValue(const void* value) override { return names && isListed(names, u32At(value)); }
    void setDefault(void* value) override { *static_cast<uint32_t*>(value) = defaultValue; }
    string describe() override { return string("selection"); }
    IListener* notifier() override { return names ? names->notifier() : nullptr; }
    bool less(const void* a, const void* b) override
    {
        if (numericOrder)
            return u32At(a) < u32At(b);
        string x, y;
        bool namedA = names && names->name(u32At(a), &x);
        bool namedB = names && names->name(u32At(b), &y);
        // Unnamed values sort before named ones. With 7 unnamed and 3 named, less(7, 3) is true
        // and less(3, 7) false; two unnamed values are equal, which keeps the order consistent for
        // sorting.
        if (!namedA || !namedB)
            return !namedA && namedB;
        return naturalLess(x, y);
    }
    uint32_t getCategory(void* value) override { return u32At(value); }
    // A value outside the list gets an empty category name, although getCategory still returns its
    // number.
    string getCategoryName(void* value) override { return hasValue(value) ? format(value) : string(); }
    uint32_t getFontStyle(const void* value) override { return names ? names->getFontStyle(u32At(value)) : 0; }

private:
    Reference<IEnum> names;
    uint32_t defaultValue;
    bool numericOrder;
};

// For fields that hold the text itself, not a number: the text convertor stores, shows and
// compares it, while the enumeration decides only which texts are accepted.
class SelectionConvertor : public IConvertor {
public:
    explicit SelectionConvertor(IEnum* e) : names(e), text(textConvertor(0, 0xFFFFFFFFu, true)) {}
    string format(const void* value) override { return text->format(value); }
    void parse(void* value, const string& t) override { text->parse(value, t); }
    bool validate(const string& t) override
    {
        // The number found is thrown away; only whether the lookup succeeds matters.
        unsigned int v = 0;
        return string2enum(t, names, &v);
    }
    bool hasValue(const void* value) override { return text->hasValue(value); }
    void setDefault(void* value) override { text->setDefault(value); }
    string describe() override { return string("selection"); }
    IListener* notifier() override { return names ? names->notifier() : nullptr; }
    bool less(const void* a, const void* b) override { return text->less(a, b); }
    uint32_t getCategory(void* value) override { return text->getCategory(value); }
    string getCategoryName(void* value) override { return text->getCategoryName(value); }

private:
    Reference<IEnum> names;
    Reference<IConvertor> text;
};

// Shows a number with its name behind it and offers the same texts as an enumeration. One notifier
// serves both interfaces. The inner convertor must not be null; the names may be.
class NamedNumberConvertor : public IConvertor, public IEnum {
public:
    NamedNumberConvertor(IEnum* e, IConvertor* i)
        : names(e), inner(i), changes(joinNotifiers(e ? e->notifier() : nullptr, i->notifier()))
    {
    }
    void* cast(unsigned int id) override
    {
        if (id == IConvertor::TYPE_ID)
            return static_cast<IConvertor*>(this);
        return id == IEnum::TYPE_ID ? static_cast<IEnum*>(this) : nullptr;
    }
    // IEnum
    void values(vector<unsigned int>& list) override
    {
        if (names)
            names->values(list);
    }
    bool name(unsigned int value, string* out) override
    {
        // The inner convertor's text is put through its own validate. If it passes, the name is
        // added in brackets: 80 named "web" gives "80 (web)", and without a name just "80". If it
        // fails, the value is known by its enumeration name alone, or not at all.
        string shown = inner->format(&value);
        if (!inner->validate(shown))
            return names && names->name(value, out);
        string enumName;
        if (names && names->name(value, &enumName))
            shown += " (" + enumName + ")";
        if (out)
            *out = shown;
        return true;
    }
    unsigned int getFontStyle(unsigned int) override { return 0; }
    IListener* notifier() override { return changes; }
    // IConvertor
    string format(const void* value) override
    {
        string shown;
        name(u32At(value), &shown);
        // Reached with an empty text when neither the inner convertor nor the names can show the
        // value.
        return shown.empty() ? string("unknown") : shown;
    }
    void parse(void* value, const string& text) override
    {
        uint32_t open = text.find('(');
        if (open != string::npos) {
            inner->parse(value, text.substr(0, open));
            return;
        }
        // Names are tried before the inner convertor, so a text that is both a name and a number
        // gives the named value.
        unsigned int v = 0;
        if (string2enum(text, names, &v))
            *static_cast<uint32_t*>(value) = v;
        else
            inner->parse(value, text);
    }
    bool validate(const string& text) override
    {
        // Only the part before the bracket is checked: "80 (web)" is judged as "80", and the name
        // in the brackets is not compared with the enumeration.
        uint32_t open = text.find(" (");
        if (open != string::npos)
            return inner->validate(text.substr(0, open));
        unsigned int v = 0;
        return string2enum(text, names, &v) || inner->validate(text);
    }
    bool hasValue(const void* value) override { return inner->hasValue(value); }
    void setDefault(void* value) override { inner->setDefault(value); }
    string describe() override { return inner->describe(); }
    bool less(const void* a, const void* b) override { return inner->less(a, b); }
    // The same category for all values, so they are not grouped by number.
    uint32_t getCategory(void*) override { return 0xFFFFFFFFu; }
    string getCategoryName(void* value) override { return format(value); }
    uint32_t getFontStyle(const void*) override { return 0; }

private:
    Reference<IEnum> names;
    Reference<IConvertor> inner;
    Reference<IListener> changes;
};

// Shows either the name or the inner convertor's text, never both. Order, default and description
// come from the inner convertor, so sorting goes by its rules even for values shown by name.
class EnumOrValueConvertor : public IConvertor {
public:
    EnumOrValueConvertor(IEnum* e, IConvertor* i)
        : names(e), inner(i), changes(joinNotifiers(e ? e->notifier() : nullptr, i->notifier()))
    {
    }
    string format(const void* value) override
    {
        // Only listed values are shown by name; one that is merely named goes to the inner
        // convertor.
        if (names && isListed(names, u32At(value)))
            return enum2string(u32At(value), names);
        return inner->format(value);
    }
    void parse(void* value, const string& text) override
    {
        unsigned int v = 0;
        // On a failed lookup the inner convertor writes the value, so the field is set by one of
        // the two and not by both.
        if (string2enum(text, names, &v))
            *static_cast<uint32_t*>(value) = v;
        else
            inner->parse(value, text);
    }
    bool validate(const string& text) override
    {
        unsigned int v = 0;
        return string2enum(text, names, &v) || inner->validate(text);
    }
    bool hasValue(const void* value) override
    {
        // A name is enough here, even for a value that the inner convertor takes as none.
        return inner->hasValue(value) || (names && names->name(u32At(value), nullptr));
    }
    void setDefault(void* value) override { inner->setDefault(value); }
    string describe() override { return inner->describe(); }
    IListener* notifier() override { return changes; }
    bool less(const void* a, const void* b) override { return inner->less(a, b); }

private:
    Reference<IEnum> names;
    Reference<IConvertor> inner;
    Reference<IListener> changes;
};

// Shows a bit mask as the names of its set bits, in the order of the enumeration and parted by
// spaces. It is for display only: validate refuses any text, and parse and setDefault leave the
// value alone.
class SetConvertor : public IConvertor {
public:
    explicit SetConvertor(IEnum* e) : names(e) {}
    string format(const void* value) override
    {
        string s;
        if (!names)
            return s;
        uint32_t on = static_cast<const NumberPair*>(value)->first;
        vector<unsigned int> values;
        names->values(values);
        for (uint32_t i = 0; i < values.size(); ++i) {
            // The enumeration's values are bit numbers. A mask of 5 shows the names of 0 and 2.
            // The remainder keeps the shift below 32, so a value of 33 tests bit 1.
            if (!(on & (1u << (values[i] % 32))))
                continue;
            if (!s.empty())
                s += ' ';
            s += enum2string(values[i], names);
        }
        return s;
    }
    void parse(void*, const string&) override {}
    bool validate(const string&) override { return false; }
    bool hasValue(const void*) override { return true; }
    void setDefault(void*) override {}
    string describe() override { return string("set"); }
    IListener* notifier() override { return names ? names->notifier() : nullptr; }
    bool less(const void* a, const void* b) override
    {
        const NumberPair* x = static_cast<const NumberPair*>(a);
        const NumberPair* y = static_cast<const NumberPair*>(b);
        // Orders by the bits of the first number that are not set in the second: 7 with 2 compares
        // as 5, and so comes after 4 with 0.
        return (x->first & ~x->second) < (y->first & ~y->second);
    }

private:
    Reference<IEnum> names;
};

} // namespace

IConvertor* enumConvertor(IEnum* e, unsigned int defaultValue, bool numericOrder)
{
    return new EnumConvertor(e, defaultValue, numericOrder);
}

IConvertor* selectionConvertor(IEnum* e) { return new SelectionConvertor(e); }

IConvertor* namedNumberConvertor(IEnum* e, IConvertor* inner) { return new NamedNumberConvertor(e, inner); }

IConvertor* enumOrValueConvertor(IEnum* e, IConvertor* inner) { return new EnumOrValueConvertor(e, inner); }

IConvertor* setConvertor(IEnum* e) { return new SetConvertor(e); }
