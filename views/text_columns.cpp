// Text, optional text and password columns: one field through a convertor.
#include "foundation/member.h"
#include "kwt/gdi/font.h"
#include "kwt/model/event_source.h"
#include "kwt/table/acolumn_data.h"
#include "kwt/widget/tooltip.h"
#include "views/converted_field.h"
#include "views/convertor.h"
#include "views/hide_passwords.h"
#include "views/table_columns.h"

namespace {

// Category of each row while passwords are hidden, so groups cannot show which rows share a
// password.
const uint32_t NO_CATEGORY = 0xFFFFFFFFu;

// Joins one record field to one convertor and passes text, order, grouping and font questions on
// to that pair. The subclasses change single answers and reuse the rest.
class TextColumn : public AColumnData {
public:
    TextColumn(const member& field, IConvertor* convertor, bool leftAligned)
        : AColumnData(leftAligned), field(field, convertor)
    {
    }

    IWindow* createTooltip(IDC* dc, IObject* row, const Rect& cell) override
    {
        // getText is virtual, so a masked column passes its mask, not the stored text, to the cut
        // test and to the convertor's tooltip.
        string text = getText(row);
        string tip;
        if (!text.empty() && isCut(dc, row, text, cell))
            tip = text;
        string described = field.getConvertor()->getTooltip(text);
        if (!described.empty()) {
            if (!tip.empty())
                tip += '\n';
            tip += described;
        }
        // The global qualifier is needed because this method's own name hides the free function.
        // With neither a cut text nor a description there is no window at all.
        return tip.empty() ? nullptr : ::createTooltip(tip);
    }
    bool alwaysHasValue() override { return true; }
    bool hasValue(IObject*) override { return true; }
    string getText(IObject* row) override { return field.text(row); }
    bool less(IObject* a, IObject* b) override { return field.less(a, b); }
    IListener* notifier() override { return field.getConvertor()->notifier(); }
    uint32_t getCategory(IObject* row) override { return field.category(row); }
    string getCategoryName(IObject* row) override { return field.categoryName(row); }
    IFont* getFont(IObject* row) override
    {
        switch (field.fontStyle(row)) {
        case 1: return getDefaultBoldFont();
        case 2: return getDefaultItalicFont();
        default: return getDefaultGUIFont();
        }
    }
    IConvertor* getConvertor() override { return field.getConvertor(); }

protected:
    ConvertedField field;
};

// Asks the field about presence row by row. An absent row paints nothing, gives an empty text and
// takes the default font, but order and grouping still come from TextColumn and use the stored
// value.
class OptionalTextColumn : public TextColumn {
public:
    using TextColumn::TextColumn;

    int paint(IDC* dc, IObject* row, const Rect& cell, const Color& highlight, const string& findText,
              bool detail) override
    {
        return present(row) ? TextColumn::paint(dc, row, cell, highlight, findText, detail) : 0;
    }
    bool alwaysHasValue() override { return false; }
    bool hasValue(IObject* row) override { return present(row); }
    string getText(IObject* row) override { return present(row) ? TextColumn::getText(row) : string(); }
    IFont* getFont(IObject* row) override { return present(row) ? TextColumn::getFont(row) : getDefaultGUIFont(); }

private:
    bool present(IObject* row) { return field.hasValue(row); }
};

// While the switch is on, each text is the same five stars, so not even the length shows. The
// switch is read on each call, not cached.
class PasswordColumn : public TextColumn {
public:
    PasswordColumn(const member& field, IConvertor* convertor)
        : TextColumn(field, convertor, true), hidePasswords(getHidePasswordsNotifier())
    {
    }

    string getText(IObject* row) override { return getHidePasswords() ? string("*****") : TextColumn::getText(row); }
    string getCategoryName(IObject* row) override
    {
        return getHidePasswords() ? string("*****") : TextColumn::getCategoryName(row);
    }
    // While hidden, neither of two rows is less than the other, so they all rank equal and sorting
    // gives no hint of the passwords.
    bool less(IObject* a, IObject* b) override { return !getHidePasswords() && TextColumn::less(a, b); }
    uint32_t getCategory(IObject* row) override
    {
        return getHidePasswords() ? NO_CATEGORY : TextColumn::getCategory(row);
    }
    // Replaces the convertor's notifier with the switch's, since a flip of the switch changes
    // text, order and groups at once.
    IListener* notifier() override { return hidePasswords.get(); }

private:
    Reference<EventSource> hidePasswords;
};

} // namespace

IColumnData* colText(const member& field, IConvertor* convertor, bool leftAligned)
{
    return new TextColumn(field, convertor, leftAligned);
}

IColumnData* optColText(const member& field, IConvertor* convertor, bool leftAligned)
{
    return new OptionalTextColumn(field, convertor, leftAligned);
}

IColumnData* colPassword(const member& field, IConvertor* convertor) { return new PasswordColumn(field, convertor); }
