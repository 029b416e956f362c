// Columns over inner columns: a pair, a postfix and the optional columns
// that show their inner column only for some rows.
#include <string.h>

#include "foundation/base.h"
#include "foundation/member.h"
#include "foundation/stream.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"
#include "kwt/table/acolumn_data.h"
#include "kwt/widget/tooltip.h"
#include "views/convertor.h"
#include "views/joined_notifier.h"
#include "views/optional_column.h"
#include "views/table_columns.h"

namespace {

const uint32_t NO_CATEGORY = 0xFFFFFFFFu;

// Shows two columns as one. The parts are held by reference and asked anew for each row; only the
// joined notifier is kept between calls.
class PairColumn : public AColumnData {
public:
    PairColumn(IColumnData* first, IColumnData* second, const string& separator)
        : AColumnData(true), first(first), second(second), separator(separator)
    {
    }

    // Builds the tip in up to two pieces: the whole pair text when the cell cuts it off, then the
    // parts' own tooltips. With neither, the result is null and no tooltip window is created.
    IWindow* createTooltip(IDC* dc, IObject* row, const Rect& cell) override
    {
        string text = getText(row);
        string tip;
        if (!text.empty() && isCut(dc, row, text, cell))
            tip = text;
        string firstText, firstTip, secondText, secondTip;
        describe(first, row, firstText, firstTip);
        describe(second, row, secondText, secondTip);
        // One part with a tooltip is enough to bring in both, the other standing with its plain
        // text: a first text "A" without a tooltip and a second tooltip "B" give the lines "A" and
        // "B". A part without a convertor leaves its strings empty and adds no line.
        if (!firstTip.empty() || !secondTip.empty()) {
            const string& one = firstTip.empty() ? firstText : firstTip;
            const string& two = secondTip.empty() ? secondText : secondTip;
            if (!tip.empty())
                tip += '\n';
            tip += one;
            if (!one.empty() && !two.empty())
                tip += '\n';
            tip += two;
        }
        return tip.empty() ? nullptr : ::createTooltip(tip);
    }
    bool alwaysHasValue() override { return first->alwaysHasValue() || second->alwaysHasValue(); }
    bool hasValue(IObject* row) override { return first->hasValue(row) || second->hasValue(row); }
    string getText(IObject* row) override
    {
        string one = first->getText(row);
        string two = second->getText(row);
        // The separator appears only between two non-empty texts: "a" and "b" with "/" give "a/b",
        // while either one alone stays bare.
        if (one.empty())
            return two;
        if (!two.empty()) {
            one += separator;
            one += two;
        }
        return one;
    }
    bool less(IObject* a, IObject* b) override
    {
        if (first->less(a, b))
            return true;
        // The reverse test tells a tie from a larger first part. Without it, a row with a larger
        // first part could still sort ahead through its second.
        if (first->less(b, a))
            return false;
        return second->less(a, b);
    }
    IListener* notifier() override
    {
        // Joined once, so that the table hears one source for the column.
        if (!joinAsked) {
            // The flag, not the pointer, records that the join was made, so a null result is
            // remembered too.
            joinAsked = true;
            joined = joinNotifiers(first->notifier(), second->notifier());
        }
        return joined;
    }
    uint32_t getCategory(IObject*) override { return NO_CATEGORY; }
    string getCategoryName(IObject*) override { return string(); }

private:
    // A part with a convertor gives its text and the convertor's tooltip of it.
    static void describe(IColumnData* part, IObject* row, string& text, string& tip)
    {
        // Both strings are written only when there is a convertor, so the caller must pass them in
        // empty.
        if (IConvertor* convertor = part->getConvertor()) {
            text = part->getText(row);
            tip = convertor->getTooltip(text);
        }
    }

    Reference<IColumnData> first;
    Reference<IColumnData> second;
    string separator;
    Reference<IListener> joined;
    bool joinAsked = false;
};

// Changes just the row text and the category name. Order and category number stay the inner
// column's, so the postfix moves no row and splits no group.
class PostfixColumn : public AColumnData {
public:
    PostfixColumn(IColumnData* inner, const string& postfix) : AColumnData(true), inner(inner), postfix(postfix) {}

    bool alwaysHasValue() override { return inner->alwaysHasValue(); }
    bool hasValue(IObject* row) override { return inner->hasValue(row); }
    string getText(IObject* row) override { return withPostfix(inner->getText(row)); }
    bool less(IObject* a, IObject* b) override { return inner->less(a, b); }
    IListener* notifier() override { return inner->notifier(); }
    uint32_t getCategory(IObject* row) override { return inner->getCategory(row); }
    string getCategoryName(IObject* row) override { return withPostfix(inner->getCategoryName(row)); }
    IFont* getFont(IObject* row) override { return inner->getFont(row); }

private:
    string withPostfix(string text)
    {
        if (!text.empty())
            text += postfix;
        return text;
    }

    Reference<IColumnData> inner;
    string postfix;
};

class StateColumn : public OptionalColumn {
public:
    StateColumn(const member& field, IColumnData* inner) : OptionalColumn(inner) { init(this->field, field); }
    ~StateColumn() override { destroy(field); }

protected:
    // The byte goes out unchanged, so values from 0 to 255 reach the base class, not just 0 and 1.
    // One byte is read whatever the member's type, which is why checkPaintable insists on size 1.
    uint32_t state(IObject* row) override { return *(reinterpret_cast<const unsigned char*>(row) + field.offset); }
    // The caller's mistake, found where it shows.
    void checkPaintable() override
    {
        if (!field.type || field.type->size != 1) {
            logStream << "ASSERT: optCol state member is not one byte" << endl;
            fatalStop("optCol state member is not one byte");
        }
    }

private:
    member field;
};

class ValueColumn : public OptionalColumn {
public:
    ValueColumn(const member& field, uint32_t value, IColumnData* inner) : OptionalColumn(inner), wanted(value)
    {
        init(this->field, field);
    }
    ~ValueColumn() override { destroy(field); }

protected:
    uint32_t state(IObject* row) override
    {
        uint32_t v;
        // Copies four bytes, so the field needs no particular alignment but must be at least four
        // bytes wide. With wanted 3, a stored 3 gives state 1 and other values give 0.
        memcpy(&v, reinterpret_cast<const char*>(row) + field.offset, sizeof v);
        return v == wanted ? 1 : 0;
    }

private:
    member field;
    uint32_t wanted;
};

class TestColumn : public OptionalColumn {
public:
    // test must be a valid function: it is called anew each time the state is asked for, so the
    // answer follows the row's present contents.
    TestColumn(bool (*test)(IObject*), IColumnData* inner) : OptionalColumn(inner), test(test) {}

protected:
    uint32_t state(IObject* row) override { return test(row) ? 1 : 0; }

private:
    bool (*test)(IObject*);
};

} // namespace

IColumnData* colPair(IColumnData* first, IColumnData* second, const string& separator)
{
    return new PairColumn(first, second, separator);
}

IColumnData* colPostfix(IColumnData* inner, const string& postfix) { return new PostfixColumn(inner, postfix); }

IColumnData* optCol(const member& state, IColumnData* inner) { return new StateColumn(state, inner); }

IColumnData* optColIf(const member& field, uint32_t value, IColumnData* inner)
{
    return new ValueColumn(field, value, inner);
}

IColumnData* optCol(bool (*test)(IObject* row), IColumnData* inner) { return new TestColumn(test, inner); }
