/*
 * Shows a multi-value field as one text by running an element convertor over what the accessor
 * fetches. Each element is copied into a scratch element first, and sorting and categories take
 * the same path. Parsing does nothing and validation refuses every text, so the field is display
 * only.
 */
#include "views/array_convertor.h"

#include "views/accessor.h"

namespace {

class ArrayConvertor : public IConvertor {
public:
    ArrayConvertor(IAccessor* a, IConvertor* e, bool skip) : accessor(a), element(e), skipEmpty(skip) {}
    string format(const void* value) override
    {
        string s;
        ScratchElement e(accessor);
        bool first = true;
        for (unsigned int i = 0, n = accessor->count(value); i < n; ++i) {
            accessor->get(value, i, e.get());
            if (skipEmpty && !element->hasValue(e.get()))
                continue;
            if (!first)
                s += ", ";
            s += element->format(e.get());
            // Cleared only after an element is written, so skipped ones leave no stray separator.
            first = false;
        }
        return s;
    }
    void parse(void*, const string&) override {}
    bool validate(const string&) override { return false; }
    // Counts skipped elements too, so a field can have a value and still format as empty text.
    bool hasValue(const void* value) override { return accessor->count(value) != 0; }
    void setDefault(void*) override {}
    string describe() override { return element->describe(); }
    IListener* notifier() override { return element->notifier(); }
    bool less(const void* a, const void* b) override
    {
        unsigned int na = accessor->count(a);
        unsigned int nb = accessor->count(b);
        ScratchElement x(accessor);
        ScratchElement y(accessor);
        // The first differing element decides; two elements are equal when neither is less.
        for (unsigned int i = 0; i < na && i < nb; ++i) {
            accessor->get(a, i, x.get());
            accessor->get(b, i, y.get());
            if (element->less(x.get(), y.get()))
                return true;
            if (element->less(y.get(), x.get()))
                return false;
        }
        // With a common start the shorter field sorts first: 1, 2 comes before 1, 2, 0.
        return na < nb;
    }
    uint32_t getCategory(void* value) override
    {
        // The first element decides the category, so an empty field needs its own.
        if (accessor->count(value) == 0)
            return 0xFFFFFFFFu;
        ScratchElement e(accessor);
        accessor->get(value, 0, e.get());
        return element->getCategory(e.get());
    }
    string getCategoryName(void* value) override
    {
        if (accessor->count(value) == 0)
            return string();
        ScratchElement e(accessor);
        accessor->get(value, 0, e.get());
        return element->getCategoryName(e.get());
    }

private:
    HeldAccessor accessor;
    Reference<IConvertor> element;
    bool skipEmpty;
};

} // namespace

IConvertor* arrayConvertor(IAccessor* accessor, IConvertor* element, bool skipEmpty)
{
    return new ArrayConvertor(accessor, element, skipEmpty);
}
