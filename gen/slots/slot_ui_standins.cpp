// Recording stand-ins for the views, columns and convertors that the table
// and view layers will provide: each object remembers the call that made it.
#include "foundation/jsnode.h"
#include "gen/slots/slot_ui.h"

namespace {

string describeConvertor(IConvertor* convertor)
{
    return convertor ? convertor->describe() : string("none");
}

class RecordedView : public IView {
public:
    explicit RecordedView(string const& text) : text(text) {}
    string recipe() override { return text; }

private:
    string text;
};

class RecordedColumn : public IColumnData {
public:
    RecordedColumn(string const& text, IBase* held) : text(text), held(held) {}
    string recipe() override { return text; }

private:
    string text;
    Reference<IBase> held;
};

class PostfixConvertor : public IConvertor {
public:
    PostfixConvertor(IConvertor* inner, string const& postfix) : inner(inner), postfix(postfix) {}
    string format(void const* value) override
    {
        string text = inner->format(value);
        text += postfix;
        return text;
    }
    void parse(void* value, string const& text) override { inner->parse(value, text); }
    bool validate(string const& text) override { return inner->validate(text); }
    bool hasValue(void const* value) override { return inner->hasValue(value); }
    void setDefault(void* value) override { inner->setDefault(value); }
    string describe() override
    {
        string text("postfix(");
        text += inner->describe();
        text += ",\"";
        text += postfix;
        text += "\")";
        return text;
    }
    IListener* notifier() override { return inner->notifier(); }
    bool less(void const* a, void const* b) override { return inner->less(a, b); }

private:
    Reference<IConvertor> inner;
    string postfix;
};

class RecordedEnum : public CEnum {
public:
    IEnum* getEnum(void*) override { return nullptr; }
};

string withNumber(char const* text, uint32_t n)
{
    string s(text);
    s += string(n);
    return s;
}

} // namespace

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

CEnum* createEnum(JSNode const* node)
{
    return node ? new RecordedEnum() : nullptr;
}

IView* textView(string const& label, void*, IConvertor* convertor, unsigned int width, unsigned int lines)
{
    string text("textView label=");
    text += label;
    text += withNumber(" width=", width);
    text += withNumber(" lines=", lines);
    text += " conv=";
    text += describeConvertor(convertor);
    return new RecordedView(text);
}

IView* comboView(string const& label, void*, IConvertor* convertor, IEnum*, bool sorted, unsigned int width, bool)
{
    string text("comboView label=");
    text += label;
    text += withNumber(" width=", width);
    text += withNumber(" sorted=", sorted ? 1 : 0);
    text += " conv=";
    text += describeConvertor(convertor);
    return new RecordedView(text);
}

IView* wrappedView(string const& label, void*, IConvertor*, IView* inner)
{
    Reference<IView> held(inner);
    string text("wrappedView label=");
    text += label;
    text += " inner=[";
    text += inner ? inner->recipe() : string("none");
    text += "]";
    return new RecordedView(text);
}

IView* convertorView(string const& label, void*, IConvertor* convertor, unsigned int width, unsigned int lines, bool)
{
    string text("convertorView label=");
    text += label;
    text += withNumber(" width=", width);
    text += withNumber(" lines=", lines);
    text += " conv=";
    text += describeConvertor(convertor);
    return new RecordedView(text);
}

IView* optView(string const& label, void*, void*, IConvertor* convertor)
{
    string text("optView label=");
    text += label;
    text += " conv=";
    text += describeConvertor(convertor);
    return new RecordedView(text);
}

IConvertor* postfixConvertor(IConvertor* inner, string const& postfix)
{
    return new PostfixConvertor(inner, postfix);
}

IColumnData* colText(member const& m, IConvertor* convertor, bool leftAligned)
{
    string text("colText");
    text += withNumber(" offset=", m.offset);
    text += withNumber(" left=", leftAligned ? 1 : 0);
    text += " conv=";
    text += describeConvertor(convertor);
    return new RecordedColumn(text, convertor);
}

IColumnData* optColText(member const& m, IConvertor* convertor, bool leftAligned)
{
    string text("optColText");
    text += withNumber(" offset=", m.offset);
    text += withNumber(" left=", leftAligned ? 1 : 0);
    text += " conv=";
    text += describeConvertor(convertor);
    return new RecordedColumn(text, convertor);
}

IColumnData* conditionalColumn(IColumnData* inner, SlotCondition*, bool optional, member const&)
{
    string text("conditional");
    text += withNumber(" opt=", optional ? 1 : 0);
    text += " inner=[";
    text += inner->recipe();
    text += "]";
    return new RecordedColumn(text, inner);
}
