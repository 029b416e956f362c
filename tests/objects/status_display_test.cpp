// What the status slots show beside an object: the status-bar fields' texts
// and weights in forms and in table windows, and the red notice lines that
// follow the device's list of notices.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/message.h"
#include "gen/slots/about_slot.h"
#include "gen/slots/notice_lines.h"
#include "gen/form/iobject_window.h"
#include "gen/slots/slot_factory.h"
#include "gen/slots/status_bar_slot.h"
#include "gen/slots/status_field_shape.h"
#include "gen/type/citem.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/generic_packer.h"
#include "tests/objects/recording_table_pane.h"
#include "tests/objects/test_type.h"
#include "tests/support/log_capture.h"
#include "tests/support/std_text.h"
#ifdef _WIN32
#include "gen/form/object_pane.h"
#include "kwt/status_bar/status_bar.h"
#include "kwt/view/object_views.h"
#include "tests/kwt_widget/widget_board.h"
#include "tests/support/gui_pump.h"
#include "tests/support/screenshot.h"
#endif

namespace {

TEST(StatusFieldShape, NameAndUnitAroundTheValueAndTheirWeight)
{
    struct Case {
        StatusFieldPlace place;
        const char* name;
        const char* postfix;
        uint32_t fieldWidth;
        bool withoutTitle;
        const char* prefix;
        const char* shownPostfix;
        uint32_t width;
    } cases[] = {
        // A word unit stands apart in forms; a table's bar writes it close
        // and gives the name more room.
        {STATUS_FIELD_IN_FORM, "Rx", "bps", 10, false, "Rx: ", " bps", 17},
        {STATUS_FIELD_IN_TABLE, "Rx", "bps", 10, false, "Rx: ", "bps", 19},
        // A sign stays close everywhere.
        {STATUS_FIELD_IN_FORM, "CPU", "%", 5, false, "CPU: ", "%", 10},
        {STATUS_FIELD_IN_TABLE, "CPU", "%", 5, false, "CPU: ", "%", 13},
        {STATUS_FIELD_IN_FORM, "Temp", "-C", 5, false, "Temp: ", "-C", 12},
        // Without a title, or without a name, only the unit adds.
        {STATUS_FIELD_IN_FORM, "Rx", "bps", 10, true, "", " bps", 14},
        {STATUS_FIELD_IN_TABLE, "Rx", "bps", 10, true, "", "bps", 13},
        {STATUS_FIELD_IN_FORM, nullptr, "kB", 5, false, "", " kB", 8},
        {STATUS_FIELD_IN_TABLE, "", "kB", 5, false, "", "kB", 7},
        // Without a unit, only the name adds.
        {STATUS_FIELD_IN_FORM, "Uptime", nullptr, 8, false, "Uptime: ", "", 15},
        {STATUS_FIELD_IN_TABLE, "Uptime", "", 8, false, "Uptime: ", "", 18},
        {STATUS_FIELD_IN_FORM, nullptr, nullptr, 5, false, "", "", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place == STATUS_FIELD_IN_FORM ? "form " : "table ") + (c.name ? c.name : "(none)") +
                     (c.withoutTitle ? " without title" : ""));
        StatusFieldShape shape = statusFieldShape(c.place, c.name, c.postfix, c.fieldWidth, c.withoutTitle);
        EXPECT_EQ(c.prefix, text(shape.prefix));
        EXPECT_EQ(c.shownPostfix, text(shape.postfix));
        EXPECT_EQ(c.width, shape.width);
    }
}

// ---- notice lines -------------------------------------------------------------

struct Window;

struct Line : INoticeLine {
    Line(Window* window, int id) : window(window), id(id) {}
    ~Line() override;
    void setText(const string& t) override { shown = text(t); }
    void destroy() override;
    Window* window;
    int id;
    std::string shown;
    bool destroyed = false;
};

// The object window's bottom area: the lines in order, what was made and
// destroyed, and how often it was laid out.
struct Window : INoticeLineHost {
    INoticeLine* makeLine() override
    {
        if (refuseLines)
            return nullptr;
        Line* line = new Line(this, ++made);
        live.push_back(line);
        return line;
    }
    void relayout() override { ++relayouts; }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> t;
        for (Line* l : live)
            t.push_back(l->shown);
        return t;
    }
    std::vector<Line*> live;
    int made = 0;
    int destroyed = 0;
    int freed = 0;
    int relayouts = 0;
    bool refuseLines = false;
};

Line::~Line() { ++window->freed; }

void Line::destroy()
{
    EXPECT_FALSE(destroyed);
    destroyed = true;
    ++window->destroyed;
    for (size_t i = 0; i < window->live.size(); ++i)
        if (window->live[i] == this)
            window->live.erase(window->live.begin() + static_cast<long>(i));
}

vector<string> notices(const std::vector<const char*>& list)
{
    vector<string> v;
    for (const char* s : list)
        v.push_back(string(s));
    return v;
}

std::vector<std::string> texts(const vector<string>& v)
{
    std::vector<std::string> t;
    for (const string& s : v)
        t.push_back(text(s));
    return t;
}

// Each load gives the device's list; the list as cleaned, the lines shown
// and the counts of lines made, destroyed and layouts follow.
TEST(NoticeLines, LinesFollowTheNoticesAndLayoutOnlyWhenTheirNumberChanges)
{
    struct Step {
        std::vector<const char*> sent;
        std::vector<std::string> shown;
        int made, destroyed, relayouts;
    } steps[] = {
        {{}, {}, 0, 0, 0},
        {{"", "disk almost full", "", "fan stopped"}, {"disk almost full", "fan stopped"}, 2, 0, 1},
        // The same number of notices with other texts reuses the lines.
        {{"fan stopped", "", "power supply 2 failed"}, {"fan stopped", "power supply 2 failed"}, 2, 0, 1},
        {{"fan stopped"}, {"fan stopped"}, 2, 1, 2},
        {{"a", "b", "c"}, {"a", "b", "c"}, 4, 1, 3},
        {{"", ""}, {}, 4, 4, 4},
        {{""}, {}, 4, 4, 4},
    };
    Window window;
    {
        NoticeLines lines(&window);
        for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
            const Step& s = steps[i];
            SCOPED_TRACE(i);
            vector<string> list = notices(s.sent);
            lines.load(list);
            EXPECT_EQ(s.shown, texts(list)) << "the list loses its empty texts";
            EXPECT_EQ(s.shown, window.texts());
            EXPECT_EQ(s.shown.size(), lines.count());
            EXPECT_EQ(s.made, window.made);
            EXPECT_EQ(s.destroyed, window.destroyed);
            EXPECT_EQ(s.relayouts, window.relayouts);
        }
        vector<string> last = notices({"x", "y"});
        lines.load(last);
    }
    // The view's end releases the lines it still holds (the window destroys
    // them with itself).
    EXPECT_EQ(window.made, window.freed);
    EXPECT_EQ(4, window.destroyed);
}

// A window that cannot make a line shows the notices it has lines for and
// makes the rest at a later load.
TEST(NoticeLines, ALineNotMadeIsMadeAtTheNextLoad)
{
    Window window;
    NoticeLines lines(&window);
    vector<string> list = notices({"one"});
    lines.load(list);
    window.refuseLines = true;
    list = notices({"one", "two", "three"});
    lines.load(list);
    EXPECT_EQ(1u, lines.count());
    EXPECT_EQ(std::vector<std::string>{"one"}, window.texts());
    EXPECT_EQ(1, window.relayouts);
    window.refuseLines = false;
    lines.load(list);
    EXPECT_EQ((std::vector<std::string>{"one", "two", "three"}), window.texts());
    EXPECT_EQ(2, window.relayouts);
}

// ---- the about slot -------------------------------------------------------------

// A form's pane: the views it is given and, when it belongs to an object
// window, that window's notice lines.
struct NoticePane : IObjectPane {
    explicit NoticePane(INoticeLineHost* host) : host(host) {}
    void addView(const char* name, IView* view, const string&) override
    {
        names.push_back(name ? name : "(null)");
        views.push_back(view);
    }
    void addPersistent(void*) override {}
    INoticeLineHost* noticeLines() override { return host; }
    INoticeLineHost* host;
    std::vector<std::string> names;
    std::vector<IView*> views;
};

nv::message noticeMessage(const std::vector<const char*>& list)
{
    nv::message m;
    m.set(nv::string_array_id(NOTICE_LIST_FIELD), notices(list));
    return m;
}

// The device's notice list reaches the record through the type's packer
// (a message without it has no notices), each load of the form shows the
// list's texts as lines, and the list never goes back to the device.
TEST(AboutSlot, NoticesOfTheMessageBecomeLinesOfTheObjectWindow)
{
    Descriptor d("{type:'about', name:'notes'}");
    TestType type;
    Slot* about = type.add(createSlot(d.root(), nullptr));
    ASSERT_NE(nullptr, about);
    type.realize();
    ASSERT_TRUE(type.refused.empty());
    void* record = type.newRecord();
    Window window;
    NoticePane pane(&window);
    Skin skin;
    Views views(static_cast<uint32_t>(type.slots.size()));
    IView* view = about->addView(&skin, &pane, record, false, views);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(std::vector<std::string>{""}, pane.names) << "no caption, no row";
    EXPECT_EQ(view, views.at(about->index));
    EXPECT_EQ(nullptr, view->createTitle());
    EXPECT_EQ(nullptr, view->createEditor(nullptr));

    struct Step {
        bool sent;
        std::vector<const char*> list;
        std::vector<std::string> shown;
        int relayouts;
    } steps[] = {
        {true, {"", "disk almost full", "", "fan stopped"}, {"disk almost full", "fan stopped"}, 1},
        {true, {"fan stopped", "disk almost full"}, {"fan stopped", "disk almost full"}, 1},
        {true, {"fan stopped"}, {"fan stopped"}, 2},
        {false, {}, {}, 3},
        {true, {"power supply 2 failed"}, {"power supply 2 failed"}, 4},
        {true, {}, {}, 5},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.shown.size());
        nv::message m = st.sent ? noticeMessage(st.list) : nv::message();
        type.packer->unpack(m, record);
        view->load();
        EXPECT_EQ(st.shown, window.texts());
        EXPECT_EQ(st.relayouts, window.relayouts);
    }
    type.packer->unpack(noticeMessage({"a", "", "b"}), record);
    view->load();
    nv::message out;
    type.packer->pack(out, record);
    EXPECT_FALSE(out.has(nv::string_array_id(NOTICE_LIST_FIELD)));
    type.freeRecord(record);
}

// A command window or a wizard has no bottom area: the slot is refused with
// one line and the form opens without it.
TEST(AboutSlot, APaneWithoutObjectWindowRefusesItWithOneLine)
{
    Descriptor d("{type:'about'}");
    TestType type;
    Slot* about = type.add(createSlot(d.root(), nullptr));
    type.realize();
    void* record = type.newRecord();
    NoticePane pane(nullptr);
    Skin skin;
    Views views(static_cast<uint32_t>(type.slots.size()));
    unsigned int refusedBefore = refusedDescriptorCount();
    LogCapture log;
    EXPECT_EQ(nullptr, about->addView(&skin, &pane, record, false, views));
    EXPECT_EQ(refusedBefore + 1, refusedDescriptorCount());
    std::string lines = log.text();
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), '\n')) << lines;
    EXPECT_NE(std::string::npos, lines.find("about")) << lines;
    EXPECT_TRUE(pane.names.empty());
    EXPECT_EQ(nullptr, views.at(about->index));
    type.freeRecord(record);
}

// ---- the statusbar slot ---------------------------------------------------------

// An object window that records its status fields: the text each shows of
// the record now, whether it blanks an unset value, and its weight.
struct FieldWindow : IObjectWindow {
    struct Field {
        void* value;
        Reference<IConvertor> convertor;
        bool blank;
        uint32_t weight;
    };
    void addView(const char* name, IView*, const string&) override { rows.push_back(name ? name : ""); }
    void addPersistent(void*) override {}
    void* cast(unsigned int id) override
    {
        return id == TYPE_ID_OBJECT_WINDOW ? static_cast<IObjectWindow*>(this) : nullptr;
    }
    void setHeaderView(const char* name, IView* view, const string& title) override
    {
        headers.push_back(std::string(name ? name : "") + ": " + text(title));
        header = view;
    }
    void addStatusText(string*) override {}
    void addStatusField(void* value, IConvertor* convertor, bool blank, uint32_t weight) override
    {
        fields.push_back(Field{value, Reference<IConvertor>(convertor), blank, weight});
    }
    void addBottom(IWindow*) override {}
    void setButtonText(uint32_t, const string&) override {}
    std::string shown(size_t i) { return text(fields[i].convertor->format(fields[i].value)); }
    std::vector<Field> fields;
    std::vector<std::string> rows;    // addView's names
    std::vector<std::string> headers; // "name: title"
    Reference<IView> header;
};

// Each child becomes a field of the window's bar that shows the record's
// value with the child's name and unit around it; the children are only
// shown, never edited or given rows of their own.
TEST(StatusBarSlot, ChildrenBecomeFieldsOfTheObjectWindowsBar)
{
    Descriptor d("{type:'statusbar', name:'bar', c:[{type:'integer', name:'Rx', id:'u1', postfix:'bps'},"
                 "{type:'integer', name:'CPU', id:'u2', postfix:'%'},"
                 "{type:'integer', name:'Temp', id:'u3', opt:1},"
                 "{type:'string', id:'s4'}]}");
    TestType type;
    Slot* bar = type.add(createSlot(d.root(), nullptr));
    ASSERT_NE(nullptr, bar);
    type.realize();
    ASSERT_TRUE(type.refused.empty());
    EXPECT_STREQ("statusbar", bar->name);
    void* record = type.newRecord();
    nv::message m;
    m.set(nv::u32_id(1), 1200u);
    m.set(nv::u32_id(2), 7u);
    m.set(nv::string_id(4), string("running"));
    type.packer->unpack(m, record);
    FieldWindow window;
    Skin skin;
    Views views(static_cast<uint32_t>(type.slots.size()));
    EXPECT_EQ(nullptr, bar->addView(&skin, &window, record, false, views)) << "no view of its own";

    struct Expect {
        const char* shown;
        bool blank;
        const char* name;
        const char* postfix;
    } expected[] = {
        {"Rx: 1200 bps", false, "Rx", "bps"},
        {"CPU: 7%", false, "CPU", "%"},
        {"", true, "Temp", nullptr},
        // A child without a name of its own has no prefix.
        {"running", false, nullptr, nullptr},
    };
    ASSERT_EQ(sizeof expected / sizeof expected[0], window.fields.size());
    for (size_t i = 0; i < window.fields.size(); ++i) {
        SCOPED_TRACE(i);
        if (!expected[i].blank) {
            EXPECT_EQ(expected[i].shown, window.shown(i));
        }
        EXPECT_EQ(expected[i].blank, window.fields[i].blank);
    }
    // Each child's weight is its field width with the name and the unit.
    for (size_t i = 0; i < window.fields.size(); ++i) {
        Slot* child = type.slots[bar->index + 1 + i];
        ASSERT_NE(nullptr, child);
        EXPECT_TRUE(child->isReadOnly()) << i;
        EXPECT_EQ(bar, child->owner());
        uint32_t width = statusFieldShape(STATUS_FIELD_IN_FORM, expected[i].name, expected[i].postfix,
                                          child->valueSlot()->getFieldWidth(), false)
                             .width;
        EXPECT_EQ(width, window.fields[i].weight) << i;
    }
    // The bar follows the record as the device changes it.
    m.set(nv::u32_id(1), 99u);
    type.packer->unpack(m, record);
    EXPECT_EQ("Rx: 99 bps", window.shown(0));
    type.freeRecord(record);
}

// A selector enum in an object window is the window's header: with fewer
// than two values for the record a fixed text (a hidden view holds the
// value), else its editor; anywhere else, and without "selector", a row.
TEST(EnumSlot, ASelectorIsTheObjectWindowsHeader)
{
    struct Case {
        const char* node;
        bool inWindow;
        const char* header; // "" when it is a row
        bool fixed;         // a fixed text: the header view is hidden
    };
    const Case cases[] = {
        {"{type:'enm', name:'mode', id:'u1', selector:1, postfix:'mode', values:{type:'static', map:{'3':'bridge'}}}",
         true, "mode: bridge mode", true},
        {"{type:'enm', name:'mode', id:'u1', selector:1, values:{type:'static', map:{'3':'bridge'}}}", true,
         "mode: bridge", true},
        {"{type:'enm', name:'mode', id:'u1', selector:1, values:{type:'static', map:{}}}", true, "mode: unknown", true},
        {"{type:'enm', name:'mode', id:'u1', selector:1, postfix:'Mode', values:{type:'static', map:{'1':'ap', "
         "'2':'station'}}}",
         true, "mode: Mode", false},
        {"{type:'enm', name:'mode', title:'Mode', id:'u1', selector:1, values:{type:'static', map:{'1':'ap', "
         "'2':'station'}}}",
         true, "mode: Mode", false},
        {"{type:'enm', name:'mode', id:'u1', selector:1}", true, "mode: mode", false},
        {"{type:'enm', name:'mode', id:'u1', values:{type:'static', map:{'1':'ap', '2':'station'}}}", true, "", false},
        {"{type:'enm', name:'mode', id:'u1', selector:1, values:{type:'static', map:{'1':'ap', '2':'station'}}}", false,
         "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        LogCapture log; // the enum without values says so
        Descriptor d(c.node);
        TestType type;
        Slot* mode = type.add(createSlot(d.root(), nullptr));
        ASSERT_NE(nullptr, mode);
        type.realize();
        ASSERT_TRUE(type.refused.empty());
        void* record = type.newRecord();
        Skin skin;
        Views views(static_cast<uint32_t>(type.slots.size()));
        FieldWindow window;
        NoticePane pane(nullptr);
        IObjectPane* target = c.inWindow ? static_cast<IObjectPane*>(&window) : &pane;
        IView* view = mode->addView(&skin, target, record, false, views);
        ASSERT_NE(nullptr, view);
        EXPECT_EQ(view, views.at(mode->index)) << "the form's views hold it either way";
        if (*c.header) {
            ASSERT_EQ(1u, window.headers.size());
            EXPECT_EQ(c.header, window.headers[0]);
            EXPECT_EQ(view, window.header.get());
            EXPECT_TRUE(window.rows.empty()) << "the header is no row of the form";
            if (c.fixed) {
                EXPECT_FALSE(view->isVisible()) << "a hidden view keeps the value";
            }
        } else {
            EXPECT_TRUE(window.headers.empty());
            const std::vector<std::string>& rows = c.inWindow ? window.rows : pane.names;
            EXPECT_EQ(std::vector<std::string>{"mode"}, rows);
        }
        type.freeRecord(record);
    }
}

// Without an object window (a command window, a wizard) the slot is
// refused with one line; a statusbar with a polled item of its own waits
// for the table windows' bar and is refused when the type realizes.
TEST(StatusBarSlot, RefusedWithOneLineWhereThereIsNoBarForIt)
{
    {
        Descriptor d("{type:'statusbar', c:[{type:'integer', name:'Rx', id:'u1'}]}");
        TestType type;
        Slot* bar = type.add(createSlot(d.root(), nullptr));
        type.realize();
        void* record = type.newRecord();
        NoticePane pane(nullptr);
        Skin skin;
        Views views(static_cast<uint32_t>(type.slots.size()));
        unsigned int before = refusedDescriptorCount();
        LogCapture log;
        EXPECT_EQ(nullptr, bar->addView(&skin, &pane, record, false, views));
        EXPECT_EQ(before + 1, refusedDescriptorCount());
        std::string lines = log.text();
        EXPECT_NE(std::string::npos, lines.find("statusbar")) << lines;
        EXPECT_TRUE(pane.names.empty());
        type.freeRecord(record);
    }
    // A polled item needs a path (the owner type's when it gives none) that
    // a device path can hold.
    struct Unusable {
        const char* node;
        const char* line;
    } unusable[] = {
        {"{type:'statusbar', autorefresh:1000, c:[{type:'integer', name:'Rx', id:'u1'}]}",
         "statusbar <> has no path; left out"},
        {"{type:'statusbar', path:[1,2,3,4,5,6,7], c:[{type:'integer', name:'Rx', id:'u1'}]}",
         "path longer than a map holds"},
    };
    for (const Unusable& c : unusable) {
        const char* node = c.node;
        Descriptor d(node);
        TestType type;
        Slot* bar = type.add(createSlot(d.root(), nullptr));
        unsigned int before = refusedDescriptorCount();
        LogCapture log;
        type.realize();
        EXPECT_EQ(before + 1, refusedDescriptorCount()) << node;
        EXPECT_NE(std::string::npos, log.text().find(c.line)) << log.text();
        EXPECT_EQ(nullptr, static_cast<SStatusBar*>(bar)->polledItem()
                               ? static_cast<SStatusBar*>(bar)->polledItem()->getHolder()
                               : nullptr)
            << node;
    }
}

// A table pane that records its status fields and anything else it is
// handed.
struct StatusFieldPane : RecordingTablePane {
    struct Field {
        Reference<IObject> object;
        member field;
        Reference<IConvertor> convertor;
        bool blank;
        int width;
    };
    ~StatusFieldPane() override
    {
        for (Field& f : fields)
            destroy(f.field);
    }
    void addColumn(IColumnData* column, const string& label, uint32_t, const string&, bool, FilterFactory*,
                   bool) override
    {
        Reference<IColumnData> held(column);
        others.push_back("column " + text(label));
    }
    void addNamedColumn(const string& name, FilterFactory*) override { others.push_back("category " + text(name)); }
    uint32_t addStatusField(IObject* object, const member& m, IConvertor* convertor, bool blank, int width) override
    {
        fields.push_back(Field{Reference<IObject>(object), member(), Reference<IConvertor>(convertor), blank, width});
        init(fields.back().field, m);
        return static_cast<uint32_t>(fields.size() - 1);
    }
    std::string shown(size_t i)
    {
        const Field& f = fields[i];
        const unsigned char* value = reinterpret_cast<const unsigned char*>(f.object.get()) + f.field.offset;
        return text(f.convertor->format(value));
    }
    std::vector<Field> fields;
};

// With a path, a command or a refresh period of its own the bar polls an
// item made of its children, and a table pane of the owner type shows that
// item's values in its status bar (the name and unit closer, more room
// for the name), never as columns.
TEST(StatusBarSlot, APolledItemOfItsOwnFillsTheTablePanesBar)
{
    Descriptor d("{type:'statusbar', name:'load', path:[24,2], autorefresh:1000, cmd:16646159,"
                 " c:[{type:'integer', name:'Rx', id:'u1', postfix:'bps'},"
                 "{type:'integer', name:'CPU', id:'u2', postfix:'%'},"
                 "{type:'integer', name:'Temp', id:'u3', opt:1}]}");
    TestType type;
    Slot* bar = type.add(createSlot(d.root(), nullptr));
    ASSERT_NE(nullptr, bar);
    type.realize();
    ASSERT_TRUE(type.refused.empty());
    EXPECT_STREQ("statusbar", bar->name);
    CItem* item = static_cast<SStatusBar*>(bar)->polledItem();
    ASSERT_NE(nullptr, item);
    ASSERT_NE(nullptr, item->getHolder());
    const uint32_t* path = item->getPath();
    ASSERT_NE(nullptr, path);
    EXPECT_EQ(24u, path[0]);
    EXPECT_EQ(2u, path[1]);
    EXPECT_EQ(PATH_END, path[2]);
    EXPECT_EQ(1000u, item->refreshPeriod());
    EXPECT_EQ(16646159u, item->getCommand());
    EXPECT_EQ(3u, item->getSlots().size()) << "the children are the item's slots";

    StatusFieldPane pane;
    Skin skin;
    bar->addColumn(&skin, &pane);
    EXPECT_TRUE(pane.others.empty());
    ASSERT_EQ(3u, pane.fields.size());
    IObject* object = item->getHolder()->getObject();
    nv::message m;
    m.set(nv::u32_id(1), 1200u);
    m.set(nv::u32_id(2), 7u);
    item->getPacker()->unpack(m, object);
    struct Expect {
        const char* shown;
        bool blank;
        uint32_t extra; // the field width's share of name and unit
    } expected[] = {
        {"Rx: 1200bps", false, 2 + 4 + 3},
        {"CPU: 7%", false, 3 + 4 + 1},
        {nullptr, true, 4 + 4},
    };
    for (size_t i = 0; i < pane.fields.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(object, pane.fields[i].object.get());
        EXPECT_EQ(expected[i].blank, pane.fields[i].blank);
        if (expected[i].shown) {
            EXPECT_EQ(expected[i].shown, pane.shown(i));
        }
        AValueSlot* child = item->getSlots()[i]->valueSlot();
        ASSERT_NE(nullptr, child);
        EXPECT_EQ(static_cast<int>(child->getFieldWidth() + expected[i].extra), pane.fields[i].width);
    }
    // Without its own item the bar's children are the table's columns.
    Descriptor plain("{type:'statusbar', c:[{type:'integer', name:'Rx', id:'u1'}]}");
    TestType formType;
    Slot* formBar = formType.add(createSlot(plain.root(), nullptr));
    formType.realize();
    StatusFieldPane columns;
    formBar->addColumn(&skin, &columns);
    EXPECT_TRUE(columns.fields.empty());
    const std::vector<std::string> onlyRx = {"column Rx"};
    EXPECT_EQ(onlyRx, columns.others);
}

#ifdef _WIN32
// The status bars under a window, top to bottom.
std::vector<IStatusBar*> noticeBars(IWindow* root)
{
    std::vector<IStatusBar*> found;
    std::vector<IWindow*> todo{root};
    while (!todo.empty()) {
        IWindow* at = todo.back();
        todo.pop_back();
        for (IWindow* c = at->getChild(nullptr); c; c = at->getChild(c)) {
            if (IStatusBar* bar = static_cast<IStatusBar*>(c->cast(IStatusBar::TYPE_ID)))
                found.push_back(bar);
            todo.push_back(c);
        }
    }
    std::sort(found.begin(), found.end(),
              [](IStatusBar* a, IStatusBar* b) { return a->getBounds().top < b->getBounds().top; });
    return found;
}

// In an object form the notices stand as red lines at the bottom, below the
// rows, and go as the device withdraws them.
TEST(AboutSlot, FormShowsNoticesAsRedLinesAtItsBottom)
{
    Descriptor d("{type:'about'}");
    TestType type;
    Slot* about = type.add(createSlot(d.root(), nullptr));
    type.realize();
    void* record = type.newRecord();
    Reference<IObjectViews> set(createObjectViews(nullptr, nullptr));
    {
        ObjectPane pane(nullptr, PANE_FORM, true);
        Reference<Board> board = showBoard();
        const Rect area(0, 0, 400, 300);
        place(board.get(), pane.window(), area);
        Skin skin;
        Views views(static_cast<uint32_t>(type.slots.size()));
        IView* view = about->addView(&skin, &pane, record, false, views);
        ASSERT_NE(nullptr, view);
        // A pane without an object keeps no view set: the test loads it.
        set->add(nullptr, view);

        struct Step {
            std::vector<const char*> sent;
            std::vector<std::string> shown;
        } steps[] = {
            {{"disk almost full", "", "fan stopped"}, {"disk almost full", "fan stopped"}},
            {{"fan stopped"}, {"fan stopped"}},
            {{}, {}},
        };
        for (const Step& st : steps) {
            SCOPED_TRACE(st.shown.size());
            type.packer->unpack(noticeMessage(st.sent), record);
            set->load();
            // The form asked its top window for a layout; the board lays
            // out nothing of its own, so the form does it here.
            pane.window()->layout();
            pumpPending();
            std::vector<IStatusBar*> bars = noticeBars(pane.window());
            ASSERT_EQ(st.shown.size(), bars.size());
            for (size_t i = 0; i < bars.size(); ++i) {
                EXPECT_EQ(st.shown[i], text(bars[i]->getFieldText(0)));
                EXPECT_EQ(Color(255, 0, 0).value, bars[i]->getFieldColor(0).value);
                EXPECT_GT(bars[i]->getBounds().height(), 0);
            }
            // The last line ends at the form's bottom.
            if (!bars.empty()) {
                EXPECT_NEAR(area.height(), bars.back()->getBounds().bottom, 2);
            }
            if (st.shown.size() == 2)
                takeScreenshot(board->getHandle(), "form-notices.png");
        }
        clearBoard(board.get());
        pumpPending();
    }
    type.freeRecord(record);
}
#endif

} // namespace
