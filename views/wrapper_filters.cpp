// Filters that wrap other filters: optional values, negation, lists and
// alternatives.
#include "views/filter_factories.h"

#include "views/accessor.h"
#include "views/held_member.h"

namespace {

// Answers the inner predicate when the value is present, else what an absent
// value answers for the operator.
class PresencePredicate : public FilterPredicate {
public:
    PresencePredicate(const member& m, unsigned int o, FilterPredicate* p) : flag(m), op(o), inner(p) {}
    bool test(const void* record) override
    {
        // Any non-zero flag byte means present. For an absent value the inner predicate is not
        // run, so its field is not looked at: "is 5" fails and "is not 5" passes.
        return *flag.at<uint8_t>(record) ? inner->test(record) : isNegativeOperator(op);
    }

private:
    HeldMember flag;
    unsigned int op;
    Reference<FilterPredicate> inner;
};

// Puts the presence check around another factory, whose operators and operand names pass through
// unchanged. An operand the inner factory refuses stays refused: null is handed back, not wrapped.
class OptFilterFactory : public FilterFactory {
public:
    OptFilterFactory(const member& m, FilterFactory* f) : flag(m), inner(f) {}
    void listOperators(vector<unsigned int>& codes) override { inner->listOperators(codes); }
    IEnum* operandEnum() override { return inner->operandEnum(); }
    FilterPredicate* makePredicate(unsigned int op, const string& text) override
    {
        FilterPredicate* p = inner->makePredicate(op, text);
        return p ? new PresencePredicate(flag.get(), op, p) : nullptr;
    }

private:
    HeldMember flag;
    Reference<FilterFactory> inner;
};

class ForwardingPredicate : public FilterPredicate {
public:
    explicit ForwardingPredicate(FilterPredicate* p) : inner(p) {}
    bool test(const void* record) override { return inner->test(record); }

private:
    Reference<FilterPredicate> inner;
};

class NotFilterFactory : public FilterFactory {
public:
    explicit NotFilterFactory(FilterFactory* f) : inner(f) {}
    void listOperators(vector<unsigned int>& codes) override { inner->listOperators(codes); }
    IEnum* operandEnum() override { return inner->operandEnum(); }
    FilterPredicate* makePredicate(unsigned int op, const string& text) override
    {
        FilterPredicate* p = inner->makePredicate(op, text);
        return p ? new ForwardingPredicate(p) : nullptr;
    }

private:
    Reference<FilterFactory> inner;
};

// Tests a list by running the element predicate on its items. With FILTER_IS as the element code
// one passing item is enough; with the other codes every item must pass. For the list 1, 5, 9,
// "contains 5" is settled as true at the second item, "contains not 5" as false there, and "less
// than 8" as false at the 9.
class ArrayPredicate : public FilterPredicate {
public:
    ArrayPredicate(const member& m, IAccessor* a, unsigned int o, FilterPredicate* p)
        : list(m), accessor(a), op(o), element(p)
    {
    }
    bool test(const void* record) override
    {
        const void* l = list.at<void>(record);
        unsigned int n = accessor->count(l);
        // Without this return an empty list would pass for every code but FILTER_IS, as the loop
        // would find no failing item.
        if (n == 0)
            return isNegativeOperator(op);
        ScratchElement e(accessor);
        bool any = op == FILTER_IS; // the element code of "contains"
        for (unsigned int i = 0; i < n; ++i) {
            // Each item is fetched into the same scratch element, so the element predicate's
            // member must be relative to an item, not to the record.
            accessor->get(l, i, e.get());
            bool passes = element->test(e.get());
            if (any && passes)
                return true;
            if (!any && !passes)
                return false;
        }
        return !any;
    }

private:
    HeldMember list;
    HeldAccessor accessor;
    unsigned int op; // the element predicate's code
    Reference<FilterPredicate> element;
};

// A list says "contains" where its items say "is". listOperators translates the inner codes
// outwards and makePredicate translates them back, so the two mappings must change together.
class ArrayFilterFactory : public FilterFactory {
public:
    ArrayFilterFactory(const member& m, IAccessor* a, FilterFactory* f) : list(m), accessor(a), inner(f) {}
    void listOperators(vector<unsigned int>& codes) override
    {
        vector<unsigned int> innerCodes;
        inner->listOperators(innerCodes);
        for (uint32_t i = 0; i < innerCodes.size(); ++i) {
            unsigned int c = innerCodes[i];
            // The inner factory's own "contains" codes are dropped, since the list needs them for
            // its items: the four codes of a text factory come out as two, "contains" and
            // "contains not".
            if (c == FILTER_CONTAINS || c == FILTER_CONTAINS_NOT)
                continue;
            codes.add(c == FILTER_IS ? FILTER_CONTAINS : c == FILTER_IS_NOT ? FILTER_CONTAINS_NOT : c);
        }
    }
    IEnum* operandEnum() override { return inner->operandEnum(); }
    FilterPredicate* makePredicate(unsigned int op, const string& text) override
    {
        unsigned int code = op == FILTER_CONTAINS ? FILTER_IS : op == FILTER_CONTAINS_NOT ? FILTER_IS_NOT : op;
        FilterPredicate* p = inner->makePredicate(code, text);
        // The predicate gets the translated code, because its test compares with FILTER_IS.
        return p ? new ArrayPredicate(list.get(), accessor, code, p) : nullptr;
    }

private:
    HeldMember list;
    HeldAccessor accessor;
    Reference<FilterFactory> inner;
};

// Every operator of any inner factory, each once, in the order first met.
void unionOfOperators(const vector<Reference<FilterFactory>>& factories, vector<unsigned int>& codes)
{
    for (uint32_t f = 0; f < factories.size(); ++f) {
        vector<unsigned int> inner;
        factories[f]->listOperators(inner);
        for (uint32_t i = 0; i < inner.size(); ++i) {
            bool seen = false;
            for (uint32_t j = 0; j < codes.size() && !seen; ++j)
                seen = codes[j] == inner[i];
            if (!seen)
                codes.add(inner[i]);
        }
    }
}

// One factory with a hard filter makes the whole group answer true; an empty list answers false.
bool anyHardFilter(const vector<Reference<FilterFactory>>& factories)
{
    for (uint32_t f = 0; f < factories.size(); ++f) {
        if (factories[f]->hasHardFilter())
            return true;
    }
    return false;
}

// Lets the inner predicate decide only for records where the convertor reports a value at this
// position; elsewhere the alternative counts as absent and the operator alone gives the answer.
class AltPredicate : public FilterPredicate {
public:
    AltPredicate(const member& m, IConvertor* c, unsigned int o, FilterPredicate* p)
        : value(m), convertor(c), op(o), inner(p)
    {
    }
    bool test(const void* record) override
    {
        return convertor->hasValue(value.at<void>(record)) ? inner->test(record) : isNegativeOperator(op);
    }

private:
    HeldMember value;
    Reference<IConvertor> convertor;
    unsigned int op;
    Reference<FilterPredicate> inner;
};

// Tries the alternatives in order and builds on the first whose factory accepts the operand; later
// ones are then not asked. With an integer factory before a text factory, "12" goes to the first
// and "abc" to the second. The three vectors run in parallel: index i names one alternative's
// position, factory and convertor.
class AltFilterFactory : public FilterFactory {
public:
    AltFilterFactory(const vector<member>& p, const vector<Reference<FilterFactory>>& f,
                     const vector<Reference<IConvertor>>& c)
        : factories(f), convertors(c)
    {
        for (uint32_t i = 0; i < p.size(); ++i)
            positions.add(HeldMember(p[i]));
    }
    void listOperators(vector<unsigned int>& codes) override { unionOfOperators(factories, codes); }
    bool hasHardFilter() override { return anyHardFilter(factories); }
    FilterPredicate* makePredicate(unsigned int op, const string& text) override
    {
        // The shortest vector sets the bound, so an alternative lacking one of its three parts is
        // left out.
        for (uint32_t i = 0; i < factories.size() && i < positions.size() && i < convertors.size(); ++i) {
            FilterPredicate* p = factories[i]->makePredicate(op, text);
            if (p)
                return new AltPredicate(positions[i].get(), convertors[i], op, p);
        }
        return nullptr;
    }

private:
    vector<HeldMember> positions;
    vector<Reference<FilterFactory>> factories;
    vector<Reference<IConvertor>> convertors;
};

// Chooses the predicate by the number stored in the record. The first equal selector wins, so a
// repeated one has no effect. A number with no selector, or one whose factory refused the operand,
// gets the answer for an absent value.
class SelectorPredicate : public FilterPredicate {
public:
    SelectorPredicate(const member& m, unsigned int o, const vector<unsigned int>& s,
                      const vector<Reference<FilterPredicate>>& p)
        : selector(m), op(o), selectors(s), predicates(p)
    {
    }
    bool test(const void* record) override
    {
        uint32_t stored = *selector.at<uint32_t>(record);
        for (uint32_t i = 0; i < selectors.size() && i < predicates.size(); ++i) {
            if (selectors[i] == stored)
                return predicates[i] ? predicates[i]->test(record) : isNegativeOperator(op);
        }
        return isNegativeOperator(op);
    }

private:
    HeldMember selector;
    unsigned int op;
    vector<unsigned int> selectors;
    vector<Reference<FilterPredicate>> predicates;
};

// Unlike AltFilterFactory, asks every factory for a predicate up front, because which one applies
// is known only when a record is tested.
class SelectorFilterFactory : public FilterFactory {
public:
    SelectorFilterFactory(const member& m, const vector<Reference<FilterFactory>>& f, const vector<unsigned int>& s)
        : selector(m), factories(f), selectors(s)
    {
    }
    void listOperators(vector<unsigned int>& codes) override { unionOfOperators(factories, codes); }
    bool hasHardFilter() override { return anyHardFilter(factories); }
    FilterPredicate* makePredicate(unsigned int op, const string& text) override
    {
        vector<Reference<FilterPredicate>> predicates;
        // Refusals are stored as null entries and not skipped, which keeps predicate i paired with
        // selector i.
        for (uint32_t i = 0; i < factories.size(); ++i)
            predicates.add(Reference<FilterPredicate>(factories[i]->makePredicate(op, text)));
        return new SelectorPredicate(selector.get(), op, selectors, predicates);
    }

private:
    HeldMember selector;
    vector<Reference<FilterFactory>> factories;
    vector<unsigned int> selectors;
};

} // namespace

FilterFactory* optFilterFactory(const member& m, FilterFactory* inner) { return new OptFilterFactory(m, inner); }

FilterFactory* notFilterFactory(const member&, FilterFactory* inner) { return new NotFilterFactory(inner); }

FilterFactory* arrayFilterFactory(const member& m, IAccessor* accessor, FilterFactory* element)
{
    return new ArrayFilterFactory(m, accessor, element);
}

FilterFactory* altFilterFactory(const vector<member>& positions, const vector<Reference<FilterFactory>>& factories,
                                const vector<Reference<IConvertor>>& convertors)
{
    return new AltFilterFactory(positions, factories, convertors);
}

// This overload picks the alternative by a number in the record, the one above by operand and by
// whether the position has a value.
FilterFactory* altFilterFactory(const member& selector, const vector<Reference<FilterFactory>>& factories,
                                const vector<unsigned int>& selectors)
{
    return new SelectorFilterFactory(selector, factories, selectors);
}
