/*
 * Builds convertors that wrap other convertors and add a rule of their own: a presence byte, an
 * optional text, a separator, a choice between shapes, a negation mark or fixed affixes. A call
 * brings a pointer to the composite's value; held members turn it into pointers to inner values
 * where these lie elsewhere, and the inner convertors do the actual work. validate and parse have
 * to take a text apart by the same rule, since parse relies on the earlier check. Change notices
 * come from the inner convertors, joined where there are several.
 */
#include "views/composite_convertors.h"

#include "views/held_member.h"
#include "views/joined_notifier.h"

namespace {

// Keeps presence outside the inner value: the byte at the start alone decides whether there is a
// value, and the inner hasValue is not consulted. A present value with an empty inner text
// therefore still counts as filled.
class OptConvertor : public IConvertor {
public:
    OptConvertor(const member& m, IConvertor* c, bool flag) : inner(m), convertor(c), emptyMeansAbsent(flag) {}
    string format(const void* value) override
    {
        return present(value) ? convertor->format(inner.at<void>(value)) : string();
    }
    void parse(void* value, const string& text) override
    {
        *static_cast<uint8_t*>(value) = emptyMeansAbsent && text.empty() ? 0 : 1;
        convertor->parse(inner.at<void>(value), text);
    }
    bool validate(const string& text) override
    {
        return (emptyMeansAbsent && text.empty()) || convertor->validate(text);
    }
    bool hasValue(const void* value) override { return present(value); }
    bool isBlank(const void* value) override { return !present(value); }
    void setDefault(void* value) override
    {
        *static_cast<uint8_t*>(value) = emptyMeansAbsent ? 0 : 1;
        convertor->setDefault(inner.at<void>(value));
    }
    string describe() override { return convertor->describe(); }
    IListener* notifier() override { return convertor->notifier(); }
    bool less(const void* a, const void* b) override
    {
        // Absent values sort before present ones and tie with each other, so the inner order is
        // asked only about two present values.
        if (!present(a) || !present(b))
            return !present(a) && present(b);
        return convertor->less(inner.at<void>(a), inner.at<void>(b));
    }

private:
    static bool present(const void* value) { return *static_cast<const uint8_t*>(value) != 0; }
    HeldMember inner;
    Reference<IConvertor> convertor;
    bool emptyMeansAbsent;
};

// Needs no storage of its own: the inner convertor reads the same pointer, and its hasValue
// decides what shows as empty.
class OptionalConvertor : public IConvertor {
public:
    explicit OptionalConvertor(IConvertor* c) : convertor(c) {}
    string format(const void* value) override
    {
        return convertor->hasValue(value) ? convertor->format(value) : string();
    }
    void parse(void* value, const string& text) override
    {
        // validate lets the empty text through without asking the inner convertor, so parse must
        // not hand it on as if it had been accepted there.
        if (text.empty())
            convertor->setDefault(value);
        else
            convertor->parse(value, text);
    }
    bool validate(const string& text) override { return text.empty() || convertor->validate(text); }
    bool hasValue(const void* value) override { return convertor->hasValue(value); }
    bool isBlank(const void* value) override { return !convertor->hasValue(value); }
    void setDefault(void* value) override { convertor->setDefault(value); }
    string describe() override { return convertor->describe(); }
    IListener* notifier() override { return convertor->notifier(); }
    bool less(const void* a, const void* b) override { return convertor->less(a, b); }

private:
    Reference<IConvertor> convertor;
};

class DoubleConvertor : public IConvertor {
public:
    // Both convertors must be non-null, since their notifiers are fetched here; the joined result
    // then serves for the object's whole life.
    DoubleConvertor(const member& a, IConvertor* ca, const member& b, IConvertor* cb, const string& sep)
        : first(a), firstConvertor(ca), second(b), secondConvertor(cb), separator(sep),
          changes(joinNotifiers(ca->notifier(), cb->notifier()))
    {
    }
    string format(const void* value) override
    {
        string x = firstConvertor->format(first.at<void>(value));
        string y = secondConvertor->format(second.at<void>(value));
        // The separator stands only between two non-empty texts: "4" and "7" with ":" give "4:7",
        // but "4" and an empty text give just "4".
        if (!x.empty() && !y.empty())
            x += separator;
        return x + y;
    }
    void parse(void* value, const string& text) override
    {
        string x, y;
        split(text, x, y);
        firstConvertor->parse(first.at<void>(value), x);
        secondConvertor->parse(second.at<void>(value), y);
    }
    bool validate(const string& text) override
    {
        string x, y;
        split(text, x, y);
        // Both halves must pass. A text without the separator has an empty second half, so it is
        // accepted only if the second convertor accepts an empty text.
        return firstConvertor->validate(x) && secondConvertor->validate(y);
    }
    bool hasValue(const void* value) override
    {
        return firstConvertor->hasValue(first.at<void>(value)) || secondConvertor->hasValue(second.at<void>(value));
    }
    void setDefault(void* value) override
    {
        firstConvertor->setDefault(first.at<void>(value));
        secondConvertor->setDefault(second.at<void>(value));
    }
    string describe() override { return string("double field"); }
    IListener* notifier() override { return changes; }
    bool less(const void* a, const void* b) override
    {
        const void* a1 = first.at<void>(a);
        const void* b1 = first.at<void>(b);
        if (firstConvertor->less(a1, b1))
            return true;
        if (firstConvertor->less(b1, a1))
            return false;
        return secondConvertor->less(second.at<void>(a), second.at<void>(b));
    }

private:
    void split(const string& text, string& x, string& y)
    {
        // The first separator found is the cut: with ":" the text "1:2:3" gives "1" and "2:3".
        // With an empty separator, or none in the text, everything goes to the first part. parse
        // and validate share this, so the halves checked are the halves stored.
        uint32_t at = separator.empty() ? string::npos : text.find(separator);
        if (at == string::npos) {
            x = text;
            y.clear();
            return;
        }
        x = text.substr(0, at);
        y = text.substr(at + separator.length());
    }
    HeldMember first;
    Reference<IConvertor> firstConvertor;
    HeldMember second;
    Reference<IConvertor> secondConvertor;
    string separator;
    Reference<IListener> changes;
};

class AltConvertor : public IConvertor {
public:
    AltConvertor(const vector<member>& p, const vector<Reference<IConvertor>>& c) : convertors(c)
    {
        for (uint32_t i = 0; i < p.size() && i < c.size(); ++i)
            positions.add(HeldMember(p[i]));
        // Index i must be valid in both lists, so the longer one is cut to the shorter: one
        // position with three convertors leaves one of each. This has to come before the notifiers
        // are joined, or dropped convertors would be listened to as well.
        while (convertors.size() > positions.size())
            convertors.pop_back();
        // Left to right; each new join holds the one before.
        for (uint32_t i = 0; i < convertors.size(); ++i)
            changes = joinNotifiers(changes, convertors[i]->notifier());
    }
    string format(const void* value) override
    {
        for (uint32_t i = 0; i < count(); ++i) {
            if (convertors[i]->hasValue(part(i, value)))
                return convertors[i]->format(part(i, value));
        }
        // With no value in any alternative the first one still supplies the text, so its wording
        // for an unset value is what shows.
        return count() ? convertors[0]->format(part(0, value)) : string();
    }
    void parse(void* value, const string& text) override
    {
        // count() stands for no match. The search ends at the first convertor that accepts the
        // text, so the list order ranks the alternatives.
        uint32_t found = count();
        for (uint32_t i = 0; i < count() && found == count(); ++i) {
            if (convertors[i]->validate(text))
                found = i;
        }
        for (uint32_t i = 0; i < count(); ++i) {
            if (i == found)
                convertors[i]->parse(part(i, value), text);
            else if (i < found || found == count() || positions[i].offset() != positions[found].offset())
                convertors[i]->setDefault(part(i, value));
        }
    }
    bool validate(const string& text) override
    {
        for (uint32_t i = 0; i < count(); ++i) {
            if (convertors[i]->validate(text))
                return true;
        }
        return false;
    }
    bool hasValue(const void* value) override
    {
        for (uint32_t i = 0; i < count(); ++i) {
            if (convertors[i]->hasValue(part(i, value)))
                return true;
        }
        return false;
    }
    bool isBlank(const void* value) override { return !hasValue(value); }
    void setDefault(void* value) override
    {
        for (uint32_t i = 0; i < count(); ++i)
            convertors[i]->setDefault(part(i, value));
    }
    string describe() override
    {
        string s;
        for (uint32_t i = 0; i < count(); ++i) {
            if (i)
                s += " or ";
            s += convertors[i]->describe();
        }
        return s;
    }
    IListener* notifier() override { return changes; }
    bool less(const void* a, const void* b) override
    {
        for (uint32_t i = 0; i < count(); ++i) {
            if (!convertors[i]->hasValue(part(i, a)))
                continue;
            if (convertors[i]->hasValue(part(i, b)))
                return convertors[i]->less(part(i, a), part(i, b));
            break;
        }
        return format(a) < format(b);
    }

protected:
    uint32_t count() const { return convertors.size(); }
    void* part(uint32_t i, void* value) { return positions[i].at<void>(value); }
    const void* part(uint32_t i, const void* value) { return positions[i].at<void>(value); }
    vector<HeldMember> positions;
    vector<Reference<IConvertor>> convertors;
    Reference<IListener> changes;
};

// The stored selector, not the first hasValue, picks the alternative here. matched reports an
// unknown selector as count(), which hasValue takes as no value, while current falls back to index
// 0 so that format still has something to show.
class SelectorAltConvertor : public AltConvertor {
public:
    SelectorAltConvertor(const member& s, const vector<member>& p, const vector<Reference<IConvertor>>& c,
                         const vector<unsigned int>& values)
        : AltConvertor(p, c), selector(s), selectorValues(values)
    {
    }
    string format(const void* value) override
    {
        uint32_t i = current(value);
        return i < count() ? convertors[i]->format(part(i, value)) : string();
    }
    void setDefault(void* value) override
    {
        uint32_t i = current(value);
        if (i < count())
            convertors[i]->setDefault(part(i, value));
    }
    void parse(void* value, const string& text) override
    {
        for (uint32_t i = 0; i < count(); ++i) {
            // The first alternative that accepts the text is written, and the others are left
            // untouched. With selector values 5 and 9 and a text only the second accepts, the
            // selector becomes 9. A text that none accepts changes nothing.
            if (convertors[i]->validate(text)) {
                convertors[i]->parse(part(i, value), text);
                if (i < selectorValues.size())
                    *selector.at<uint32_t>(value) = selectorValues[i];
                return;
            }
        }
    }
    bool hasValue(const void* value) override
    {
        uint32_t i = matched(value);
        return i < count() && !convertors[i]->isBlank(part(i, value));
    }
    bool isBlank(const void* value) override { return !hasValue(value); }
    bool less(const void* a, const void* b) override
    {
        uint32_t i = current(a);
        if (i < count() && i == current(b))
            return convertors[i]->less(part(i, a), part(i, b));
        return format(a) < format(b);
    }

private:
    // The alternative whose selector value is stored, or count() for none.
    uint32_t matched(const void* value)
    {
        uint32_t stored = *selector.at<uint32_t>(value);
        for (uint32_t i = 0; i < count() && i < selectorValues.size(); ++i) {
            if (selectorValues[i] == stored)
                return i;
        }
        return count();
    }
    // The matched alternative, else the first.
    uint32_t current(const void* value)
    {
        uint32_t i = matched(value);
        // With no alternatives this gives 0, which equals count(), so callers must still check the
        // index before using it.
        return i < count() ? i : 0;
    }
    HeldMember selector;
    vector<unsigned int> selectorValues;
};

// The negation byte is read four bytes after the start of the inner value, so the caller's storage
// has to extend past the inner 32 bits.
class TristateConvertor : public IConvertor {
public:
    explicit TristateConvertor(IConvertor* c) : convertor(c) {}
    string format(const void* value) override
    {
        string s = convertor->format(value);
        return negated(value) ? "!" + s : s;
    }
    // The text it shows reads back (a tuple holding one is edited as
    // text): a leading "!" negates, the rest is the inner value.
    void parse(void* value, const string& text) override
    {
        const bool no = !text.empty() && text[0] == '!';
        convertor->parse(value, no ? text.substr(1) : text);
        static_cast<uint32_t*>(value)[1] = no ? 1 : 0;
    }
    bool validate(const string& text) override
    {
        // Takes off one "!" just as parse does, so "!7" is checked as "7" and "!!7" as "!7". A
        // lone "!" leaves the empty text for the inner convertor to judge.
        const bool no = !text.empty() && text[0] == '!';
        return convertor->validate(no ? text.substr(1) : text);
    }
    bool hasValue(const void* value) override { return negated(value) || convertor->hasValue(value); }
    void setDefault(void*) override {}
    string describe() override { return convertor->describe(); }
    IListener* notifier() override { return convertor->notifier(); }
    bool less(const void* a, const void* b) override
    {
        if (negated(a) != negated(b))
            return !negated(a);
        return convertor->less(a, b);
    }

private:
    static bool negated(const void* value) { return static_cast<const uint8_t*>(value)[4] != 0; }
    Reference<IConvertor> convertor;
};

class AffixConvertor : public IConvertor {
public:
    // m may be null, and it is read only here, so a factory can pass the address of its own
    // parameter.
    AffixConvertor(const member* m, IConvertor* c, const string& p, const string& s, bool onlySet)
        : convertor(c), prefix(p), suffix(s), onlyWhenSet(onlySet)
    {
        if (m)
            inner = HeldMember(*m);
    }
    string format(const void* value) override
    {
        const void* v = inner.at<void>(value);
        // With onlyWhenSet an unset value shows nothing at all; otherwise the affixes surround
        // whatever text the inner convertor gives, even an empty one.
        if (onlyWhenSet && !convertor->hasValue(v))
            return string();
        return prefix + convertor->format(v) + suffix;
    }
    // The text it shows reads back (a tuple holding one is edited as
    // text): the prefix and suffix are taken off when present, and an
    // empty text is the unset value where only a set value is shown.
    void parse(void* value, const string& text) override
    {
        const string bare = strip(text);
        // A text of nothing but affixes counts as empty too: with prefix "#" and onlyWhenSet, both
        // "#" and an empty text reset the value. validate uses the same condition, so such texts
        // skip the inner check.
        if (bare.empty() && onlyWhenSet)
            convertor->setDefault(inner.at<void>(value));
        else
            convertor->parse(inner.at<void>(value), bare);
    }
    bool validate(const string& text) override
    {
        const string bare = strip(text);
        return (bare.empty() && onlyWhenSet) || convertor->validate(bare);
    }
    bool hasValue(const void* value) override { return convertor->hasValue(inner.at<void>(value)); }
    void setDefault(void* value) override { convertor->setDefault(inner.at<void>(value)); }
    string describe() override { return convertor->describe(); }
    IListener* notifier() override { return convertor->notifier(); }
    bool less(const void* a, const void* b) override { return convertor->less(inner.at<void>(a), inner.at<void>(b)); }

private:
    string strip(const string& text) const
    {
        uint32_t from = 0, to = text.length();
        if (!prefix.empty() && text.length() >= prefix.length() && text.substr(0, prefix.length()) == prefix)
            from = prefix.length();
        // Measures what is left after the prefix, so that the two cuts can't overlap. With prefix
        // "ab" and suffix "bc", the text "abc" loses "ab"; one character remains, the suffix does
        // not fit, and the result is "c". Without the test, to would fall below from and the
        // length would wrap.
        if (!suffix.empty() && to - from >= suffix.length() &&
            text.substr(to - suffix.length(), suffix.length()) == suffix)
            to -= suffix.length();
        return text.substr(from, to - from);
    }
    HeldMember inner;
    Reference<IConvertor> convertor;
    string prefix;
    string suffix;
    bool onlyWhenSet;
};

} // namespace

IConvertor* optConvertor(const member& inner, IConvertor* convertor, bool emptyMeansAbsent)
{
    return new OptConvertor(inner, convertor, emptyMeansAbsent);
}

IConvertor* optionalConvertor(IConvertor* convertor) { return new OptionalConvertor(convertor); }

IConvertor* doubleConvertor(const member& first, IConvertor* firstConvertor, const member& second,
                            IConvertor* secondConvertor, const string& separator)
{
    return new DoubleConvertor(first, firstConvertor, second, secondConvertor, separator);
}

IConvertor* altConvertor(const vector<member>& positions, const vector<Reference<IConvertor>>& convertors)
{
    return new AltConvertor(positions, convertors);
}

IConvertor* altConvertor(const member& selector, const vector<member>& positions,
                         const vector<Reference<IConvertor>>& convertors, const vector<unsigned int>& selectors)
{
    return new SelectorAltConvertor(selector, positions, convertors, selectors);
}

IConvertor* tristateConvertor(IConvertor* convertor) { return new TristateConvertor(convertor); }

IConvertor* prefixConvertor(IConvertor* convertor, const string& prefix)
{
    return new AffixConvertor(nullptr, convertor, prefix, string(), false);
}

IConvertor* prefixConvertor(const member& inner, IConvertor* convertor, const string& prefix, bool onlyWhenSet)
{
    return new AffixConvertor(&inner, convertor, prefix, string(), onlyWhenSet);
}

IConvertor* postfixConvertor(IConvertor* convertor, const string& suffix)
{
    return new AffixConvertor(nullptr, convertor, string(), suffix, false);
}
