/*
 * Combines enumerations without copying their values: each call goes to the inner lists, so the
 * answers follow them as they change. Inner lists are held by reference and may be null, which
 * counts as empty. Change listeners are attached to the inner notifiers, joined where there are
 * two.
 */
#include "views/enum_adapters.h"

#include "views/joined_notifier.h"

namespace {

IListener* notifierOf(IEnum* e) { return e ? e->notifier() : nullptr; }

class JoinedEnum : public IEnum {
public:
    JoinedEnum(IEnum* a, IEnum* b) : first(a), second(b), changes(joinNotifiers(notifierOf(a), notifierOf(b))) {}
    void values(vector<unsigned int>& list) override
    {
        if (first)
            first->values(list);
        if (second)
            second->values(list);
    }
    bool name(unsigned int value, string* text) override
    {
        if (first && first->name(value, text))
            return true;
        return second && second->name(value, text);
    }
    // Text and style come from the list that names the value, so a value found in both looks as it
    // does in the first.
    string getText(unsigned int value) override
    {
        IEnum* owner = ownerOf(value);
        return owner ? owner->getText(value) : string();
    }
    unsigned int getFontStyle(unsigned int value) override
    {
        IEnum* owner = ownerOf(value);
        return owner ? owner->getFontStyle(value) : 0;
    }
    IListener* notifier() override { return changes; }

private:
    IEnum* ownerOf(unsigned int value)
    {
        // Null asks only whether the value is named.
        if (first && first->name(value, nullptr))
            return first;
        // Also the answer when neither list names the value, and it may be null, which the callers
        // check.
        return second;
    }
    Reference<IEnum> first;
    Reference<IEnum> second;
    Reference<IListener> changes;
};

class DefaultEnum : public IEnum {
public:
    // A null name is kept as an empty text.
    DefaultEnum(IEnum* e, unsigned int v, const char* n) : inner(e), extra(v), extraName(n ? n : "") {}
    void values(vector<unsigned int>& list) override
    {
        list.add(extra);
        if (inner)
            inner->values(list);
    }
    bool name(unsigned int value, string* text) override
    {
        // The extra value is tested first, so its fixed name wins even where the inner list names
        // the same number.
        if (value == extra) {
            if (text)
                *text = extraName;
            return true;
        }
        return inner && inner->name(value, text);
    }
    string getText(unsigned int value) override { return value != extra && inner ? inner->getText(value) : string(); }
    IListener* notifier() override { return notifierOf(inner); }

private:
    Reference<IEnum> inner;
    unsigned int extra;
    string extraName;
};

} // namespace

IEnum* joinEnums(IEnum* first, IEnum* second) { return new JoinedEnum(first, second); }

IEnum* createDefaultEnum(IEnum* inner, unsigned int value, const char* name)
{
    return new DefaultEnum(inner, value, name);
}
