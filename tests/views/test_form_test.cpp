// A form of every view kind over one record, placed as object forms place
// views, edited by keys, validated and stored through the object view set,
// with a condition that enables a field while another holds text. The
// screenshot shows the titles in their three colours.
#include <gtest/gtest.h>

#include <string>

#include "foundation/predicate.h"
#include "gen/form/add_view_to_pane.h"
#include "gen/form/condition_group.h"
#include "kwt/model/static_enum.h"
#include "kwt/panes/field_pane.h"
#include "kwt/view/convertor_view.h"
#include "kwt/view/enum_view.h"
#include "kwt/view/multi_view.h"
#include "kwt/view/hide_passwords_value.h"
#include "kwt/view/object_views.h"
#include "kwt/view/radio_view.h"
#include "kwt/view/secret_edit_view.h"
#include "kwt/view/small_set_view.h"
#include "kwt/view/string_view.h"
#include "kwt/view/text_edit_view.h"
#include "tests/kwt_edit/send_keys.h"
#include "tests/kwt_widget/widget_board.h"
#include "tests/support/gui_pump.h"
#include "tests/support/screenshot.h"
#include "tests/views/view_fixture.h"
#include "views/accessor.h"
#include "views/number_convertors.h"

namespace {

struct Record {
    string name = "router";
    string comment = "";
    string password = "s3cret";
    string address = "10.0.0.x"; // stored value that does not read
    uint32_t mode = 2;
    uint32_t level = 1;
    uint32_t count = 17;
    NumberPair flags = {1u << 1, 0};
    vector<string> hosts;
    string notes = "first line\nsecond line";
};

// Text views over the elements of a list of texts.
class TextElements : public IElementViewFactory {
public:
    explicit TextElements(IConvertor* convertor) : convertor(convertor) {}
    IView* createElementView(void* element) override { return textView("Host", element, convertor.get(), 16, 1); }
    void* liveList() override { return &live; }
    Reference<IConvertor> convertor;
    vector<string> live;
};

class NotEmpty : public Predicate {
public:
    bool test(const void* value) override { return value && !static_cast<const string*>(value)->empty(); }
};

// The field title of the pane with the text.
IWindow* titleNamed(IWindow* pane, const char* text)
{
    for (IWindow* w = pane->getChild(nullptr); w; w = pane->getChild(w)) {
        if (w->cast(TYPE_ID_FIELD_TITLE) && textOf(w) == text)
            return w;
    }
    ADD_FAILURE() << "no title " << text;
    return pane;
}

TEST(TestFormTest, EditValidateAndStoreAFormOfEveryViewKind)
{
    Reference<Board> board = showBoard();
    Record record;
    Reference<StringConvertor> text(new StringConvertor());
    Reference<IConvertor> numbers(numberConvertor(10, 0, 1000, 0xFFFFFFFFu, 0));
    static const MapEntry modes[] = {{1, "bridge"}, {2, "router"}, {3, "switch"}, {0, nullptr}};
    static const MapEntry levels[] = {{0, "low"}, {1, "medium"}, {2, "high"}, {0, nullptr}};
    Reference<IEnum> modeEnum(createEnum(modes));
    Reference<IEnum> levelEnum(createEnum(levels));
    static const MapEntry flagNames[] = {{0, "ping"}, {1, "telnet"}, {2, "web"}, {3, "api"}, {0, nullptr}};
    Reference<IEnum> flagEnum(createEnum(flagNames));
    record.hosts.add(string("ns1.lan"));
    record.hosts.add(string("ns2.lan"));
    Reference<IAccessor> texts(stringArrayAccessor());
    Reference<TextElements> hostViews(new TextElements(text.get()));

    IFieldPane* pane = createFieldPane(false);
    place(board.get(), pane, Rect(0, 0, 500, 400));

    struct Field {
        const char* name;
        IView* view;
        const char* note;
    };
    Field fields[] = {
        {"name", textView("Name", &record.name, text.get(), 20, 1), ""},
        {"comment", stringView("Comment", &record.comment, text.get(), 20), "optional"},
        {"password", secretEditView("Password", &record.password, text.get(), false, getHidePasswordsValue()), ""},
        {"address", textView("Address", &record.address, text.get(), 20, 1), ""},
        {"mode", enumView("Mode", &record.mode, modeEnum.get(), false, false), ""},
        {"level", radioView("Level", &record.level, levelEnum.get(), false), ""},
        {"flags", smallSetView("Services", &record.flags, flagEnum.get(), false, 3, false), ""},
        {"hosts", setEditorView("Hosts", &record.hosts, texts.get(), hostViews.get(), ~0u, 4, false, nullptr, nullptr),
         ""},
        {"count", numberTextView("Count", &record.count, numbers.get(), 8), ""},
        {"notes", convertorView("", &record.notes, text.get(), 30, 2, false), ""},
    };
    Reference<IObjectViews> set(createObjectViews(nullptr, nullptr));
    for (const Field& f : fields) {
        addViewToPane(pane, f.view, string(f.note));
        set->add(f.name, f.view);
    }
    // The address field is enabled only while the comment holds text.
    NotEmpty notEmpty;
    Reference<ConditionGroup> condition(new ConditionGroup(nullptr, false));
    condition->addView(fields[3].view);
    condition->addCondition(fields[1].view, &notEmpty);
    set->load();
    pane->layout(); // the board keeps its size: no relayout up to it
    pumpPending();

    // The empty comment disables the address, so its invalid text blocks nothing.
    EXPECT_FALSE(fields[3].view->isEnabled());
    string title, message;
    EXPECT_TRUE(set->validate(title, message));

    // Typing a comment enables the address: now it blocks, and reports.
    TextEditView* comment = static_cast<TextEditView*>(fields[1].view);
    bringToFront(board->getHandle());
    comment->getEditor()->requestFocus();
    pumpPending();
    sendKeys({'H', 'I'});
    settleInput();
    EXPECT_EQ("hi", std::string(static_cast<string*>(fields[1].view->getValue())->c_str()));
    EXPECT_TRUE(fields[3].view->isEnabled());
    EXPECT_FALSE(set->validate(title, message));
    EXPECT_EQ("Wrong Address", std::string(title.c_str()));
    EXPECT_EQ("Error in Address - text without x expected!", std::string(message.c_str()));

    // An edit of the name turns its title blue; the address title is red, a
    // disabled field's grey: the screenshot shows all three.
    TextEditView* name = static_cast<TextEditView*>(fields[0].view);
    name->getEditor()->requestFocus();
    pumpPending();
    sendKeys({VK_END, '1'});
    settleInput();
    fields[2].view->disable();
    pumpPending();
    EXPECT_EQ(Color(0, 0, 255), titleNamed(pane, "Name:")->getForeground());
    EXPECT_EQ(Color(255, 0, 0), titleNamed(pane, "Address:")->getForeground());
    EXPECT_EQ(SysColor(COLOR_GRAYTEXT), titleNamed(pane, "Password:")->getForeground());
    EXPECT_EQ(SysColor(COLOR_WINDOWTEXT), titleNamed(pane, "Mode:")->getForeground());
    EXPECT_TRUE(set->isModified());
    board->invalidate(false);
    pumpFor(100);
    bool shot = takeScreenshot(board->getHandle(), "view_test_form.png");
    EXPECT_TRUE(shot);

    // Mending the address lets the form store every field.
    TextEditView* address = static_cast<TextEditView*>(fields[3].view);
    address->getEditor()->requestFocus();
    pumpPending();
    sendKeys({VK_END, VK_BACK, '1'});
    settleInput();
    EXPECT_TRUE(set->validate(title, message));
    set->store();
    EXPECT_EQ("router1", std::string(record.name.c_str()));
    EXPECT_EQ("hi", std::string(record.comment.c_str()));
    EXPECT_EQ("10.0.0.1", std::string(record.address.c_str()));
    EXPECT_EQ(2u, record.mode);
    EXPECT_EQ(1u, record.level);
    EXPECT_EQ(1u << 1, record.flags.first);
    EXPECT_EQ(2u, record.hosts.size());
    EXPECT_EQ((1u << 0) | (1u << 2) | (1u << 3), record.flags.second);
    EXPECT_FALSE(set->isModified());

    clearBoard(board.get());
    pumpPending();
}

} // namespace
