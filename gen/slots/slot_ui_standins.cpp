// Recording stand-ins for the views, columns and skins that the form and
// table layers will provide: each object is logged with the call that made
// it and the convertor it shows through.
#include "gen/slots/slot_ui.h"

namespace {

void record(string const& recipe, IConvertor* convertor)
{
    MadeWith made;
    made.recipe = recipe;
    made.convertor = convertor;
    standInLog().add(made);
}

string withNumber(char const* text, uint32_t n)
{
    string s(text);
    s += string(n);
    return s;
}

class RecordedView : public IView {
};

// A column that shows nothing: it exists to be added and counted.
class RecordedColumn : public IColumnData {
public:
    explicit RecordedColumn(IBase* held) : held(held) {}
    int paint(IDC*, IObject*, Rect const&, Color const&, string const&, bool) override { return 0; }
    IWindow* createTooltip(IDC*, IObject*, Rect const&) override { return nullptr; }
    bool alwaysHasValue() override { return false; }
    bool hasValue(IObject*) override { return false; }
    string getText(IObject*) override { return string(); }
    bool less(IObject*, IObject*) override { return false; }
    IListener* notifier() override { return nullptr; }
    uint32_t getCategory(IObject*) override { return 0xFFFFFFFFu; }
    string getCategoryName(IObject*) override { return string(); }
    IFont* getFont(IObject*) override { return nullptr; }

private:
    Reference<IBase> held;
};

} // namespace

vector<MadeWith>& standInLog()
{
    static vector<MadeWith> log;
    return log;
}

Skin::Skin() : readOnly(false), show(false), hidden(false) {}

Skin::~Skin()
{
    for (uint32_t i = 0; i < children.size(); ++i)
        delete children[i].entry;
}

Skin* Skin::lookup(string const& key)
{
    static Skin defaultEntry;
    for (uint32_t i = 0; i < children.size(); ++i)
        if (children[i].name == key)
            return children[i].entry;
    return &defaultEntry;
}

Skin* Skin::addChild(string const& key)
{
    Skin* entry = new Skin();
    children.add(Child{key, entry});
    return entry;
}

Skin* getSkin()
{
    static Skin global;
    return &global;
}

IView* textView(string const& label, void*, IConvertor* convertor, unsigned int width, unsigned int lines)
{
    string text("textView label=");
    text += label;
    text += withNumber(" width=", width);
    text += withNumber(" lines=", lines);
    record(text, convertor);
    return new RecordedView();
}

IView* comboView(string const& label, void*, IConvertor* convertor, IEnum* values, bool sorted, unsigned int width,
                 bool)
{
    string text("comboView label=");
    text += label;
    text += withNumber(" width=", width);
    text += withNumber(" sorted=", sorted ? 1 : 0);
    text += values ? " values" : " novalues";
    record(text, convertor);
    return new RecordedView();
}

IView* wrappedView(string const& label, void*, IConvertor* convertor, IView* inner)
{
    Reference<IView> held(inner);
    string text("wrappedView label=");
    text += label;
    record(text, convertor);
    return new RecordedView();
}

IView* convertorView(string const& label, void*, IConvertor* convertor, unsigned int width, unsigned int lines, bool)
{
    string text("convertorView label=");
    text += label;
    text += withNumber(" width=", width);
    text += withNumber(" lines=", lines);
    record(text, convertor);
    return new RecordedView();
}

IView* optView(string const& label, void*, void*, IConvertor* convertor)
{
    string text("optView label=");
    text += label;
    record(text, convertor);
    return new RecordedView();
}

IColumnData* colText(member const& m, IConvertor* convertor, bool leftAligned)
{
    string text("colText");
    text += withNumber(" offset=", m.offset);
    text += withNumber(" left=", leftAligned ? 1 : 0);
    record(text, convertor);
    return new RecordedColumn(convertor);
}

IColumnData* optColText(member const& m, IConvertor* convertor, bool leftAligned)
{
    string text("optColText");
    text += withNumber(" offset=", m.offset);
    text += withNumber(" left=", leftAligned ? 1 : 0);
    record(text, convertor);
    return new RecordedColumn(convertor);
}

IColumnData* conditionalColumn(IColumnData* inner, SlotCondition*, bool optional, member const&)
{
    record(withNumber("conditional opt=", optional ? 1 : 0), nullptr);
    return new RecordedColumn(inner);
}
