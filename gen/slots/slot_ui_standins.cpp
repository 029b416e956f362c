// The record of what the native trees' stand-in views and columns were made
// with, and the windowless view and column they answer.
#include "gen/slots/slot_ui.h"

#include "kwt/view/aview.h"

namespace {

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

// Keeps a value's place in a form and shows nothing.
class PlaceholderView : public AView {
public:
    explicit PlaceholderView(void* value) : value(value) {}
    void* getValue() override { return value; }
    IWindow* createEditor(IWindow*) override { return nullptr; }
    void load() override {}
    bool isVisible() override { return false; }

private:
    void* value;
};

} // namespace

IView* slotPlaceholderView(void* value) { return new PlaceholderView(value); }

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
