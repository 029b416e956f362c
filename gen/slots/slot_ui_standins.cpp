// Recording stand-ins for the combo and optional read-only views, which the
// form layer does not offer for every value a slot holds: each object is
// logged with the call that made it and the convertor it shows through.
#include "gen/slots/slot_ui.h"

#include "kwt/view/aview.h"

namespace {

string withNumber(const char* text, uint32_t n)
{
    string s(text);
    s += string(n);
    return s;
}

// A view without a window: it keeps nothing and is always valid.
class RecordedView : public AView {
public:
    IWindow* createEditor(IWindow*) override { return nullptr; }
    void load() override {}
    bool isVisible() override { return true; }
};

// A column that shows nothing: it exists to be added and counted.
class RecordedColumn : public IColumnData {
public:
    explicit RecordedColumn(IBase* held) : held(held) {}
    int paint(IDC*, IObject*, const Rect&, const Color&, const string&, bool) override { return 0; }
    IWindow* createTooltip(IDC*, IObject*, const Rect&) override { return nullptr; }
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

IView* recordedView() { return new RecordedView(); }

vector<MadeWith>& standInLog()
{
    static vector<MadeWith> log;
    return log;
}

void recordMade(const string& recipe, IConvertor* convertor)
{
    MadeWith made;
    made.recipe = recipe;
    made.convertor = convertor;
    standInLog().add(made);
}

IColumnData* recordedColumn(IBase* held) { return new RecordedColumn(held); }

IView* slotComboView(const string& label, void*, IConvertor* convertor, IEnum* values, bool sorted, unsigned int width,
                     bool)
{
    string text("comboView label=");
    text += label;
    text += withNumber(" width=", width);
    text += withNumber(" sorted=", sorted ? 1 : 0);
    text += values ? " values" : " novalues";
    recordMade(text, convertor);
    return new RecordedView();
}

IView* slotOptView(const string& label, void*, void*, IConvertor* convertor)
{
    string text("optView label=");
    text += label;
    recordMade(text, convertor);
    return new RecordedView();
}
